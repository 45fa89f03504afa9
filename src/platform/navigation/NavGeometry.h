#pragma once

#include "platform/Math.h"
#include "platform/navigation/NavArea.h"

#include <cstdint>
#include <vector>

// One piece of input to a navigation-mesh build: a triangle soup in world space. Walkable geometry
// becomes mesh where its slope and the head room above it allow an agent to stand; obstacle geometry
// blocks: its footprint (the ground under it, and within a step of its lowest point) is cut out of the
// walkable surface, widened by the agent radius.
struct NavGeometry {
    enum class Kind { Walkable, Obstacle };

    Kind kind = Kind::Walkable;
    // Area id of the walkable surface made from this piece (0 to NavArea::kCount - 1); unused by obstacles.
    int area = NavArea::kWalkable;
    std::vector<Vec3> vertices;
    // Three indices into `vertices` per triangle.
    std::vector<std::uint32_t> indices;

    // An axis-aligned box given by its centre, full size and heading (degrees about +Y), as the
    // greybox world is made of; 12 triangles.
    static NavGeometry Box(Kind kind, const Vec3& centre, const Vec3& size, float headingDegrees = 0.0f);
};
