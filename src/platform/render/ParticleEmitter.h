#pragma once

#include "platform/Math.h"
#include "platform/render/Drawer.h"

// A burst or stream of small particles drawn around its object (sparkles of a collected coin, glow of a
// point). Only data here: the window build draws the particles of a playing emitter. Play restarts it;
// a non-looping emitter stops by itself `duration` seconds of scaled time after it was played.
class ParticleEmitter : public Drawer {
public:
    bool loop = false;
    float duration = 1.0f;
    float radius = 0.5f; // how far from the object the particles fly
    Vec4 color{1.0f, 0.9f, 0.3f, 1.0f};
    bool playOnEnable = false;

    int count = 24;        // particles in flight at once
    float size = 0.08f;    // edge of one spark, metres
    float lifetime = 0.6f; // seconds each spark flies before a new one starts from the centre

    void Play();
    void Stop();
    bool IsPlaying() const;
    // Scaled seconds since Play.
    float age() const;

    // The sphere the particles fill.
    Bounds localBounds() const override;
    void OnEnable() override;

private:
    bool m_playing = false;
    double m_startTime = 0.0;
};
