#pragma once

#include <cstdint>
#include <vector>

#include "platform/Math.h"

// Whether a mesh of triangles closes round its inside, and which way each of its closed pieces is wound,
// so that the renderer can leave out the faces of a custom mesh that are turned away from the eye as it
// does for the closed primitives. A piece is a set of triangles joined by shared corner indices.
struct ClosedMesh {
    // False when some edge is not met by exactly as many edges running the other way (a hole, a loose
    // flap, or neighbours wound against each other): such a mesh stays two-sided.
    bool closed = false;
    // Per triangle, with `closed`: true when its piece is wound inwards (its corners turn about the
    // inward normal), so that turning it round makes the whole mesh wound outwards.
    std::vector<bool> inward;

    static ClosedMesh Of(const std::vector<Vec3>& vertices, const std::vector<std::uint32_t>& indices);
};
