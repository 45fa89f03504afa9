#pragma once

#include <memory>

#include "platform/Runtime.h"

// Runs the game without a window, audio device or wall clock: every frame advances the clock by a fixed
// real step (1/60 s unless told otherwise), so a run is the same every time. Tests and the scripted
// driver drive it; nothing here sleeps.
class HeadlessHost {
public:
    explicit HeadlessHost(float frameStep = 1.0f / 60.0f);
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    Runtime& runtime() { return *m_runtime; }
    float frameStep() const { return m_frameStep; }

    void RunFrame() { m_runtime->RunFrame(m_frameStep); }
    void RunFrames(int count);
    // Frames until at least `seconds` of real time have passed on the manual clock.
    void RunFor(double seconds);
    // Frames until `seconds` of scaled time have passed, giving up (false) after `maxRealSeconds` of real
    // time, so a paused game (time scale 0) cannot hang the caller.
    bool RunForScaled(double seconds, double maxRealSeconds);

private:
    float m_frameStep;
    std::unique_ptr<Runtime> m_runtime;
};
