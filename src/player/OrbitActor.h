#pragma once

#include "player/Actor.h"

// The player's figure as the orbit view sees it: an Actor that leaves the walking controller in charge.
// It takes the body and capsule the figure already has and changes neither, never touches the body on a
// reset and leaves the animation clips to the walking controller; what it adds is the geometry the view
// asks for (eye, waist, radius) and hiding the figure's renderers for the first-person view.
class OrbitActor : public Actor {
public:
    bool InitPhysics() override;
    void Reset() override;
    void OnLateFrame() override;
};
