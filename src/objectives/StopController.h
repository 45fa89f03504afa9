#pragma once

#include "platform/Component.h"

// A road stop marker: a vehicle touching it (a collider named "Body", "Back", "Center", "Front" or
// "Bus") switches the marker's object off for the rest of the level.
class StopController : public Component {
public:
    void OnBodyEnter(Collider& other) override;
};
