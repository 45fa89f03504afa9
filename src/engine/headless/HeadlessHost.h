#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Runtime.h"

// Runs the game without a window, audio device or wall clock: every frame advances the clock by a fixed
// real step (1/60 s unless told otherwise), so a run is the same every time. Tests and the scripted
// driver drive it; nothing here sleeps. Its runtime draws random numbers from `seed` (a fixed one unless
// told otherwise).
class HeadlessHost {
public:
    // A frame step that is not a positive number is replaced by 1/60 s, with a log line.
    explicit HeadlessHost(float frameStep = 1.0f / 60.0f, std::uint32_t seed = RandomGenerator::kDefaultSeed);
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    Runtime& runtime() { return *m_runtime; }
    float frameStep() const { return m_frameStep; }

    void RunFrame();
    void RunFrames(int count);
    // Frames until at least `seconds` of real time have passed on the manual clock.
    void RunFor(double seconds);
    // Frames until `seconds` of scaled time have passed, giving up (false) after `maxRealSeconds` of real
    // time, so a paused game (time scale 0) cannot hang the caller.
    bool RunForScaled(double seconds, double maxRealSeconds);

    // Called around every frame this host runs, on the same thread: `before` just ahead of the runtime's
    // frame, `after` right after it. A window uses them to take its events and show the frame while the
    // manual clock keeps the session the same every time. Either may be empty.
    void SetFrameHooks(std::function<void()> before, std::function<void()> after) {
        m_before = std::move(before);
        m_after = std::move(after);
    }
    // Called at the start of every frame this host runs, before `before`, in the order added: what a
    // player's hands do between two frames (a finger lifted one frame after it went down). Returns an id
    // for RemoveFrameStart.
    int AddFrameStart(std::function<void()> hook);
    void RemoveFrameStart(int id);

private:
    float m_frameStep;
    std::function<void()> m_before;
    std::function<void()> m_after;
    std::vector<std::pair<int, std::function<void()>>> m_frameStarts;
    int m_nextFrameStart = 1;
    std::unique_ptr<Runtime> m_runtime;
};
