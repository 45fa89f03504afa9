#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "automation/LevelReport.h"

class AutoplayBot;
class Hands;
class PlayerHands;
class HeadlessHost;
class PlayerView;

// An autoplay session: from wherever the game stands (a first run's consent panel, usually) through the
// main menu and the level selection into each level of `levels`, `rounds` times over, the result screen
// after each and on to the next, as a player would go, every tap through the same hands. The levels are
// played by an AutoplayBot; the screens between them are pressed through here, with the same taps. It prints
// one line per level as the result screen shows it, then a summary with the seed.
//
// A level the player's store still has locked is opened for the run by writing its lock key through the
// settings store before the level selection is built: a fixture, the one write of a player's progress
// this session makes. After each completed level the store's result is checked against what the screen
// showed (the time left, the stars, the next level open); a difference prints an error line and fails
// the run. A result the store could not make durable (a full disk) is completed but "not saved", and
// fails the run too.
class Autoplay {
public:
    struct Options {
        std::vector<int> levels;
        int rounds = 1;
        // Game seconds a level may take past its countdown before the bot gives it up from the pause
        // panel (a countdown that stopped).
        float patience = 60.0f;
        // Seconds of play in which the bot sees nothing to do before it gives the level up.
        float idleLimit = 30.0f;
        // Seconds a screen between levels may stay without the button the session waits for.
        float screenLimit = 90.0f;
        // The same in frames, whatever the frame step: at a tiny step the game's seconds would take
        // millions of frames to run out.
        long long screenFrames = 100000;
        // Frames a level may take before the bot gives it up (at the shortest frame step a level's longest
        // countdown and the patience after it fit).
        long long levelFrames = 1000000;
    };

    // The bot's hands are `hands` (the window's), or without them hands that feed the host's input.
    Autoplay(HeadlessHost& host, Options options, std::ostream& out, Hands* hands = nullptr);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // Runs frames until every level has been played (or `stop` says so after a frame); true when every
    // level was completed and the store agreed with every line. `afterFrame` runs after each frame (a
    // window shows it and keeps the pace there).
    bool Run(const std::function<bool()>& stop = {}, const std::function<void()>& afterFrame = {});

    const std::vector<LevelReport>& reports() const { return m_reports; }
    // "autoplay: 9 of 10 levels completed, 1 round, 48,211 frames, seed 20240611"
    std::string Summary() const;

private:
    void Between(const PlayerView& view);
    void InLevel(const PlayerView& view);
    void OnResultScreen(const PlayerView& view);
    void Report(LevelReport report);
    void CheckStore(const LevelReport& report);
    // Empty when every write of the store is on disk, else why not, in a few words.
    static std::string Unsaved();
    bool Tap(const PlayerView& view, const std::string& name);
    int Wanted() const;
    bool Done() const { return m_next >= m_queue.size(); }

    HeadlessHost& m_host;
    std::unique_ptr<Hands> m_ownHands;
    std::unique_ptr<PlayerHands> m_hands;
    Options m_options;
    std::ostream& m_out;
    std::vector<int> m_queue;
    std::size_t m_next = 0;
    std::vector<LevelReport> m_reports;
    bool m_storeAgrees = true;
    bool m_stuck = false;
    long long m_totalFrames = 0;

    std::string m_scene;
    long long m_sceneFrames = 0;
    float m_tapWait = 0.0f;
    // The level being played: its bot, frames and whether it is being given up.
    std::unique_ptr<AutoplayBot> m_bot;
    int m_playing = 0;
    long long m_levelFrames = 0;
    std::string m_givingUp;
    bool m_reported = false;
};
