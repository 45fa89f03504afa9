#pragma once

#include "platform/Component.h"

// In levels 1 and 6 only: the player entering opens room 1's outer wall and stops drawing room 2's
// outer wall; in other levels the volume stays and the walls are untouched.
class TransparentWall3 : public Component {
public:
    void OnBodyEnter(Collider& other) override;
};
