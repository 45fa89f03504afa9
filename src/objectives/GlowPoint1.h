#pragma once

#include "platform/Component.h"

// An arrival point: a player body entering its volume completes the level, whatever the level.
class GlowPoint1 : public Component {
public:
    void OnBodyEnter(Collider& other) override;
};
