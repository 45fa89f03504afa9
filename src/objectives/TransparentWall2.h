#pragma once

#include "platform/Component.h"

// Room 1's doorway: the player entering opens both walls of room 1 (see-through, colliders off) for
// the rest of the level.
class TransparentWall2 : public Component {
public:
    void OnBodyEnter(Collider& other) override;
};
