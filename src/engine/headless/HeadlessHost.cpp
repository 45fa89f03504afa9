/*
 * Drives a Runtime frame by frame with a fixed step. RunFrame is the one place where a frame is
 * run, in the order start hooks, m_before, runtime, m_after; the other Run methods repeat it until
 * a count or a clock is reached.
 */
#include "engine/headless/HeadlessHost.h"

#include <cmath>
#include <string>

#include "platform/Log.h"

namespace {
bool UsableStep(float step) {
    return std::isfinite(step) && step > 0.0f;
}
} // namespace

HeadlessHost::HeadlessHost(float frameStep, std::uint32_t seed)
    : m_frameStep(UsableStep(frameStep) ? frameStep : 1.0f / 60.0f),
      m_runtime(std::make_unique<Runtime>(seed)) {
    if (!UsableStep(frameStep)) {
        Log::Error("a headless frame step must be a positive number of seconds, not " +
                   std::to_string(frameStep) + "; frames are 1/60 s");
    }
}

int HeadlessHost::AddFrameStart(std::function<void()> hook) {
    m_frameStarts.emplace_back(m_nextFrameStart, std::move(hook));
    return m_nextFrameStart++;
}

void HeadlessHost::RemoveFrameStart(int id) {
    std::erase_if(m_frameStarts, [id](const auto& entry) { return entry.first == id; });
}

void HeadlessHost::RunFrame() {
    // A hook may add or remove hooks: run a copy.
    const auto starts = m_frameStarts;
    // A hook removed by an earlier one still runs in this frame; one added now waits for the next.
    for (const auto& [id, hook] : starts) {
        if (hook) {
            hook();
        }
    }
    if (m_before) {
        m_before();
    }
    m_runtime->RunFrame(m_frameStep);
    if (m_after) {
        m_after();
    }
}

void HeadlessHost::RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        RunFrame();
    }
}

void HeadlessHost::RunFor(double seconds) {
    // The small allowance keeps rounding in the summed time from costing an extra frame.
    const double end = m_runtime->time().realTime + seconds - 1e-9;
    while (m_runtime->time().realTime < end) {
        RunFrame();
    }
}

// Scaled time stands still at time scale 0, so real time bounds the wait. The target is tested
// first: reaching it in the last allowed frame still returns true.
bool HeadlessHost::RunForScaled(double seconds, double maxRealSeconds) {
    const double scaledEnd = m_runtime->time().time + seconds - 1e-9;
    const double realEnd = m_runtime->time().realTime + maxRealSeconds;
    while (m_runtime->time().time < scaledEnd) {
        if (m_runtime->time().realTime >= realEnd || m_runtime->application().quitRequested) {
            return false;
        }
        RunFrame();
    }
    return true;
}
