#pragma once

#include <array>
#include <cstdint>

// Area ids of the navigation mesh and the masks that select them. Every walkable surface carries one
// area id; a path query or an agent only crosses polygons whose area bit is in its mask. Obstacles have
// no area: their footprint is not part of the mesh at all.
using NavAreaMask = std::uint32_t;

class NavArea {
public:
    // The area of ordinary walkable ground.
    static constexpr int kWalkable = 0;
    // The carriageways of the roads, where a car's route keeps to.
    static constexpr int kRoad = 1;
    // Ids run from 0 to kCount - 1; the mesh keeps one flag bit per area.
    static constexpr int kCount = 16;
    static constexpr NavAreaMask kAllAreas = 0xFFFFFFFFu;

    // The mask of one area; an id out of range gives an empty mask.
    static constexpr NavAreaMask Mask(int area) {
        return area >= 0 && area < kCount ? NavAreaMask{1} << area : NavAreaMask{0};
    }
};

// What a metre across each area costs a route, against the others: a route crosses a dearer area only
// where that saves more than the difference. Every area costs 1 unless told otherwise.
struct NavAreaCosts {
    std::array<float, NavArea::kCount> perMetre;

    NavAreaCosts() { perMetre.fill(1.0f); }
};
