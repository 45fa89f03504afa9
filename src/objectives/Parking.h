#pragma once

#include "platform/Component.h"

// The parking spot (the scene object "ParkingPoint"): CarParked holds while a body tagged "Player" stays
// in its volume (set on every physics step it is there, cleared when it leaves). Level 8's interaction
// point completes the level only then.
class Parking : public Component {
public:
    bool CarParked = false;

    void OnBodyStay(Collider& other) override;
    void OnBodyLeave(Collider& other) override;
};
