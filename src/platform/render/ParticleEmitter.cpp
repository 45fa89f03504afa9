/*
 * Derives an emitter's state from a start time and a flag instead of ticking, so no update call is
 * needed.
 */
#include "platform/render/ParticleEmitter.h"

#include <cmath>

#include "platform/Time.h"

void ParticleEmitter::Play() {
    m_playing = true;
    m_startTime = Time::SinceStart();
}

void ParticleEmitter::Stop() {
    m_playing = false;
}

bool ParticleEmitter::IsPlaying() const {
    if (!m_playing || !IsRunning()) {
        return false;
    }
    // Playing at 10 s with a duration of 1 holds until just before 11; `m_playing` itself stays
    // set afterwards. The clock also runs on while the emitter is disabled.
    return loop || Time::SinceStart() - m_startTime < static_cast<double>(duration);
}

float ParticleEmitter::age() const {
    return static_cast<float>(Time::SinceStart() - m_startTime);
}

Bounds ParticleEmitter::localBounds() const {
    const float r = std::isfinite(radius) ? std::abs(radius) : 0.0f;
    return Bounds::FromCenterSize(Vec3(0.0f), Vec3(2.0f * r));
}

void ParticleEmitter::OnEnable() {
    if (playOnEnable) {
        Play();
    }
}
