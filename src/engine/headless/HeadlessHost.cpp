#include "engine/headless/HeadlessHost.h"

#include <cmath>

HeadlessHost::HeadlessHost(float frameStep)
    : m_frameStep(std::isfinite(frameStep) && frameStep > 0.0f ? frameStep : 1.0f / 60.0f),
      m_runtime(std::make_unique<Runtime>()) {}

void HeadlessHost::RunFrame() {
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
    const double end = m_runtime->time().realTime + seconds - 1e-9;
    while (m_runtime->time().realTime < end) {
        RunFrame();
    }
}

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
