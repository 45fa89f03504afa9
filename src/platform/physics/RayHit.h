#pragma once

#include "platform/Math.h"
#include "platform/physics/PhysicsIds.h"

class Collider;

// One hit of a ray, line or sphere cast: where the cast first touches the collider, the surface normal
// there, and how far along the cast that is (from its origin, in metres).
struct RayHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    ColliderId colliderId;
};
