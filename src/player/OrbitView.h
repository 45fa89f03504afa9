#pragma once

#include "player/User.h"

// The orbit view a player switches to on foot: the orbit view controller turned by the player. A drag
// with a pointer button held (and no finger on the screen) or a drag of two fingers turns the view
// round the player and tilts it; the scroll wheel or a pinch zooms, down to the nearest zoom distance,
// where the figure is hidden and the view is the player's own eyes.
class OrbitView : public User {
public:
    // Degrees of turn per pixel dragged, before the controller's damping spreads it over a few frames.
    static constexpr float kTurnPerPixel = 0.1f;
    // Metres of zoom per notch of the wheel and per pixel a pinch closes.
    static constexpr float kZoomPerNotch = 0.6f;
    static constexpr float kZoomPerPinchPixel = 0.02f;

    OrbitView();
    void OnFrame() override;

private:
    float m_lastPinch = -1.0f;
};
