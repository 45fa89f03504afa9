#pragma once

#include "platform/Component.h"

// Any body entering (tagged or not) opens room 1's outer wall and level 6's wall, then the volume removes
// itself.
class TransWall : public Component {
public:
    void OnBodyEnter(Collider& other) override;
};
