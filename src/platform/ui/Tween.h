#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

// A pulse of its object's local scale: from the resting scale up to `peakScale` times it and back, over
// `duration` seconds, `loops` times per Play (0: until Stop). Draws the eye to a button that just became
// useful (the rate button once a star is chosen).
//
// The resting scale is the object's local scale when Play starts from rest; a Play while pulsing starts
// the pulse over from that same resting scale. The scale is written in OnFrame, so it counts time from the
// frame after Play. Stop, disabling the component or deactivating its object put the resting scale back.
// Real time by default, so a pulse goes on under time scale 0. A duration that is not positive, or values
// that are not finite, end the pulse at once at the resting scale: no NaN reaches the transform.
class Tween : public Component {
public:
    float duration = 0.4f;
    float peakScale = 1.15f;
    int loops = 2;
    bool useRealTime = true;

    void Play();
    void Stop();
    bool IsPlaying() const { return m_playing; }
    // Seconds into the current Play.
    float elapsed() const { return m_elapsed; }

    void OnFrame() override;
    void OnDisable() override;

private:
    void Rest();

    bool m_playing = false;
    float m_elapsed = 0.0f;
    Vec3 m_restScale{1.0f};
};
