#pragma once

#include "platform/Math.h"

#include <vector>

class Collider;

// One point of a contact report, seen from the receiving side: `normal` points from `otherCollider`
// towards `thisCollider` (straight up for a body resting on the ground), `separation` is negative while
// the two interpenetrate.
struct ContactPoint {
    Vec3 point{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// A contact report between two solid colliders, handed to the components of `thisCollider`'s side. It
// lives only for the call that receives it; an ending report has no points.
struct Contact {
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    std::vector<ContactPoint> points;
};
