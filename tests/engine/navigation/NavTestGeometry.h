#pragma once

#include "platform/navigation/NavGeometry.h"

#include <vector>

// Small worlds for the navigation suites: a 40 m square of ground, top at y = 0.
namespace navtest {

inline NavGeometry Ground(float size = 40.0f) {
    return NavGeometry::Box(NavGeometry::Kind::Walkable, {0.0f, -0.5f, 0.0f}, {size, 1.0f, size});
}

// A wall 10 m long on the x axis, 2 m high and 0.5 m thick, across the middle of the ground.
inline NavGeometry Wall() {
    return NavGeometry::Box(NavGeometry::Kind::Obstacle, {0.0f, 1.0f, 0.0f}, {10.0f, 2.0f, 0.5f});
}

// Four walls closing a 6 m square around `centre`: the ground inside is an island no route reaches.
inline std::vector<NavGeometry> Enclosure(const Vec3& centre) {
    std::vector<NavGeometry> walls;
    const float h = 3.25f;
    walls.push_back(
        NavGeometry::Box(NavGeometry::Kind::Obstacle, centre + Vec3{0, 1, h}, {7.0f, 2.0f, 0.5f}));
    walls.push_back(
        NavGeometry::Box(NavGeometry::Kind::Obstacle, centre + Vec3{0, 1, -h}, {7.0f, 2.0f, 0.5f}));
    walls.push_back(
        NavGeometry::Box(NavGeometry::Kind::Obstacle, centre + Vec3{h, 1, 0}, {0.5f, 2.0f, 7.0f}));
    walls.push_back(
        NavGeometry::Box(NavGeometry::Kind::Obstacle, centre + Vec3{-h, 1, 0}, {0.5f, 2.0f, 7.0f}));
    return walls;
}

inline std::vector<NavGeometry> GroundWithWall() {
    return {Ground(), Wall()};
}

// True when the point lies inside the wall's footprint widened by `margin`.
inline bool InsideWall(const Vec3& p, float margin) {
    return std::abs(p.x) < 5.0f + margin && std::abs(p.z) < 0.25f + margin;
}

} // namespace navtest
