#pragma once

#include "platform/Math.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/PhysicsIds.h"

class Collider;

// Everything a world needs to create a collider. With a `body`, `position` and `rotation` are relative
// to the body's origin and the collider moves with the body; without one the collider is static and
// they are world coordinates. `scale` is the collider's world scale, applied to the shape. `owner` is
// handed back in events and query hits and never dereferenced by the world.
struct ColliderSettings {
    ColliderShape shape;
    bool isSensor = false;
    bool enabled = true;
    int layer = 0;
    BodyId body;
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    Collider* owner = nullptr;
};
