#pragma once

#include <cstdint>

// Handles to a physics world's bodies and colliders. A handle names one object for its whole life: when
// the object is destroyed its slot may be reused, but with a new generation, so an old handle never
// reaches the new object (every call on a stale or empty handle is a no-op or reads as "not there").
struct BodyId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;

    bool valid() const { return generation != 0; }
    friend bool operator==(const BodyId&, const BodyId&) = default;
};

struct ColliderId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;

    bool valid() const { return generation != 0; }
    friend bool operator==(const ColliderId&, const ColliderId&) = default;
};

struct VehicleId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;

    bool valid() const { return generation != 0; }
    friend bool operator==(const VehicleId&, const VehicleId&) = default;
};
