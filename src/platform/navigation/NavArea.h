#pragma once

#include <cstdint>

// Area ids of the navigation mesh and the masks that select them. Every walkable surface carries one
// area id; a path query or an agent only crosses polygons whose area bit is in its mask. Obstacles have
// no area: their footprint is not part of the mesh at all.
using NavAreaMask = std::uint32_t;

class NavArea {
public:
    // The area of ordinary walkable ground.
    static constexpr int kWalkable = 0;
    // Ids run from 0 to kCount - 1; the mesh keeps one flag bit per area.
    static constexpr int kCount = 16;
    static constexpr NavAreaMask kAllAreas = 0xFFFFFFFFu;

    // The mask of one area; an id out of range gives an empty mask.
    static constexpr NavAreaMask Mask(int area) {
        return area >= 0 && area < kCount ? NavAreaMask{1} << area : NavAreaMask{0};
    }
};
