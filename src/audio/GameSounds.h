#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipBook.h"

// The game's own sounds and music, written as code for the platform's synthesiser so that the repository
// holds no recorded audio. Every clip is a pure function of its name: the same clip, sample for sample, on
// every run and every call (noise comes from a fixed-seed generator, never from a clock). Each call builds a
// fresh clip; callers that need one clip often keep the shared pointer. Any thread.
//
// Effects are mono float clips at kEffectSampleRate, peaking at kEffectPeak. The two music loops are mono
// 16-bit clips at kMusicSampleRate, peaking at kMusicPeak, a whole number of bars long, with every note
// fading out before the end so that a looping source wraps without a click.
class GameSounds {
public:
    static constexpr std::string_view kClick = "Click";
    static constexpr std::string_view kBite = "Bite";
    static constexpr std::string_view kCompletion = "Completion";
    static constexpr std::string_view kFailure = "Failure";
    static constexpr std::string_view kCoin = "Coin";
    static constexpr std::string_view kTaskDone = "TaskDone";
    static constexpr std::string_view kCookingTimer = "CookingTimer";
    static constexpr std::string_view kTyping = "Typing";
    static constexpr std::string_view kMenuMusic = "MenuMusic";
    static constexpr std::string_view kGameMusic = "GameMusic";
    static constexpr std::string_view kSwing = "Swing";
    static constexpr std::string_view kThud = "Thud";

    static constexpr std::array<std::string_view, 12> kNames = {
        kClick,        kBite,   kCompletion, kFailure,   kCoin,  kTaskDone,
        kCookingTimer, kTyping, kMenuMusic,  kGameMusic, kSwing, kThud};

    static constexpr int kEffectSampleRate = 22050;
    static constexpr int kMusicSampleRate = 22050;
    static constexpr float kEffectPeak = 0.9f;
    static constexpr float kMusicPeak = 0.7f;

    // The clip of one of kNames, named so; any other name logs one line and gives nullptr.
    static std::shared_ptr<const AudioClip> Make(std::string_view name);
    // These clips for the clip cache, keyed by the source they are made from (this file, its .cpp and
    // the synthesiser's), so a changed sound is never read from an old file.
    static const ClipBook& Book();

    // A button press: a 30 ms tick.
    static std::shared_ptr<const AudioClip> Click();
    // Two short crunches.
    static std::shared_ptr<const AudioClip> Bite();
    // Level completed: a rising major arpeggio ending on a held note.
    static std::shared_ptr<const AudioClip> Completion();
    // Level failed: three falling steps and a low, wavering last note.
    static std::shared_ptr<const AudioClip> Failure();
    // A coin: two quick high notes.
    static std::shared_ptr<const AudioClip> Coin();
    // A task step done: a two-note chime.
    static std::shared_ptr<const AudioClip> TaskDone();
    // The cooking timer: six seconds of tick-tock, two ticks a second, loopable.
    static std::shared_ptr<const AudioClip> CookingTimer();
    // Typing: a second and a bit of irregular key clicks, replayed while a text types out.
    static std::shared_ptr<const AudioClip> Typing();
    // Menu music: four calm bars at 100 beats a minute (9.6 s), melody and bass.
    static std::shared_ptr<const AudioClip> MenuMusic();
    // A blow through the air: a quarter second of rushing noise that swells and dies away.
    static std::shared_ptr<const AudioClip> Swing();
    // A blow that lands: a short, dull knock.
    static std::shared_ptr<const AudioClip> Thud();
    // In-game music: eight lively bars at 140 beats a minute (about 13.7 s), melody, bass and off-beat ticks.
    static std::shared_ptr<const AudioClip> GameMusic();
};
