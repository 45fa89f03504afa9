#pragma once

#include "platform/Math.h"
#include "platform/physics/PhysicsIds.h"

#include <cstdint>

// One contact point of a solid pair, as the world reports it: `normal` points from collider b towards
// collider a of its event, `separation` is negative while the shapes interpenetrate.
struct PhysicsContactPoint {
    Vec3 point{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    float separation = 0.0f;
};

// One event of a step. Trigger events concern a pair in which at least one collider is a trigger and
// at least one has a body; contact events a pair of solid colliders of which at least one belongs to a
// dynamic body. Contact events carry their points as the range [firstPoint, firstPoint + pointCount)
// of the world's point list; ending events have none.
struct PhysicsEvent {
    enum class Kind { TriggerEnter, TriggerStay, TriggerLeave, ContactBegin, ContactStay, ContactEnd };

    Kind kind = Kind::TriggerEnter;
    ColliderId a;
    ColliderId b;
    std::uint32_t firstPoint = 0;
    std::uint32_t pointCount = 0;
};
