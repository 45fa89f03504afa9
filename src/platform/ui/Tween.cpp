/*
 * Pulses the object's scale along half a sine wave per loop, measured from the resting scale that
 * Play saves. OnFrame advances the clock and writes the scale; the last loop, Stop, OnDisable and
 * unusable values end in Rest, which restores the saved scale.
 */
#include "platform/ui/Tween.h"

#include <cmath>

#include "platform/Time.h"
#include "platform/Transform.h"

namespace {
constexpr float kPi = 3.14159265358979f;
}

void Tween::Play() {
    if (!m_playing) {
        // Saved only from rest: in mid-pulse the local scale is already altered, and saving it
        // would make repeated plays drift.
        m_restScale = transform().localScale();
    } else {
        transform().SetLocalScale(m_restScale);
    }
    m_playing = true;
    m_elapsed = 0.0f;
}

void Tween::Stop() {
    // Without this check a stop at rest would overwrite the current scale with an old saved one.
    if (m_playing) {
        Rest();
    }
}

void Tween::OnDisable() {
    Stop();
}

void Tween::Rest() {
    m_playing = false;
    transform().SetLocalScale(m_restScale);
}

void Tween::OnFrame() {
    if (!m_playing) {
        return;
    }
    const float step = useRealTime ? Time::RealFrameStep() : Time::FrameStep();
    if (!(duration > 0.0f) || !std::isfinite(duration) || !std::isfinite(peakScale) || !std::isfinite(step)) {
        Rest();
        return;
    }
    m_elapsed += step;
    const float total = duration * static_cast<float>(loops);
    if (loops > 0 && m_elapsed >= total) {
        Rest();
        return;
    }
    // With duration 0.4 and 0.5 elapsed, the phase is 0.25; a peak of 1.15 then gives a factor of
    // about 1.106.
    const float phase = std::fmod(m_elapsed, duration) / duration;
    const float factor = 1.0f + (peakScale - 1.0f) * std::sin(kPi * phase);
    transform().SetLocalScale(m_restScale * factor);
}
