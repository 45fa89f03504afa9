#pragma once

#include "platform/Component.h"

// The water volume (on "WaterProDaytime", with a trigger collider): Swimming is set on every physics step
// in which a body tagged "Player" stays in the volume and cleared when such a body leaves. The walking
// controller reads it to swim.
class WaterTrigger : public Component {
public:
    bool Swimming = false;

    void OnBodyStay(Collider& other) override;
    void OnBodyLeave(Collider& other) override;
};
