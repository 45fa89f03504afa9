#pragma once

#include "platform/physics/PhysicsIds.h"
#include "platform/physics/PhysicsLayers.h"

#include <cstdint>
#include <span>

// What a filtered cast leaves out, decided before the world looks at a shape's geometry: colliders whose
// layer is not in `layerMask`, triggers when `solidOnly`, and every collider in `ignored` (a body's own
// colliders, so that a sweep starting inside them costs nothing). `ignored` must outlive the cast.
struct CastFilter {
    std::uint32_t layerMask = PhysicsLayers::kDefaultCastLayers;
    bool solidOnly = false;
    std::span<const ColliderId> ignored;

    bool Ignores(ColliderId collider) const {
        for (const ColliderId& id : ignored) {
            if (id == collider) {
                return true;
            }
        }
        return false;
    }
};
