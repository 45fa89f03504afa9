#pragma once

#include "player/User.h"

// The orbit view a player switches to on foot: the orbit view controller turned by the player. A drag
// with a pointer button held (and no finger on the screen) or a drag of two fingers turns the view
// round the player and tilts it; the scroll wheel or a pinch zooms, down to the nearest zoom distance,
// where the figure is hidden and the view is the player's own eyes.
//
// `sensitivity` x and y are the degrees the view turns and tilts for a drag across the whole width and
// height of the screen, however the controller's damping spreads the turn over the next frames.
//
// The camera stands in front of the first solid, drawn surface on the line from the player's eyes to
// where the zoom wants it, so a wall behind the player never hides the figure; see-through walls, trigger
// volumes and invisible boundaries do not stop the zoom.
class OrbitView : public User {
public:
    // Metres of zoom per notch of the wheel and per pixel a pinch closes.
    static constexpr float kZoomPerNotch = 0.6f;
    static constexpr float kZoomPerPinchPixel = 0.02f;

    OrbitView();
    void OnFrame() override;
    void OnLateFrame() override;

    // Turns the player to face straight away from the camera, the camera staying where it is: the walking
    // keys then go the way the picture shows as ahead.
    void FaceAwayFromView();

private:
    float m_lastPinch = -1.0f;
};
