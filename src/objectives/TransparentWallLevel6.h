#pragma once

#include "platform/Component.h"

// A level-6 volume whose reaction is deliberately not tied to its entry event: scene data may call
// OpenRoom1Wall with a collider, which for a player opens room 1's outer wall (see-through, collider off).
class TransparentWallLevel6 : public Component {
public:
    void OpenRoom1Wall(Collider& other);
};
