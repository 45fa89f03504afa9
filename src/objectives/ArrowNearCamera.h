#pragma once

#include "platform/Component.h"

// Stops drawing a step arrow (the drawers of its object's children) while the drawing camera is within
// `nearest` metres of it: an arrow at the camera's face fills the picture and hides the player, and the
// step's glow, button and hand cursor lead there anyway. Only the drawing changes: the arrow stays active,
// so what reads the current step from it (the hand cursor) is unaffected. Main thread only.
class ArrowNearCamera : public Component {
public:
    float nearest = 4.0f;

    void OnLateFrame() override;
};
