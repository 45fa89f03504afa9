#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/Math.h"

class Material;
class Runtime;
class SceneObject;

namespace scenes::world {

// What a surface is, so that a player reads it at a glance: each kind has one material of its own.
enum class Surface {
    Grass,
    Road,
    LaneLine,
    Crossing,
    Pavement,
    Kerb,
    Floor,
    Tiles,
    Wall,
    InnerWall,
    Door,
    Building,
    BuildingDark,
    Roof,
    Furniture,
    Stove,
    Bed,
    Trunk,
    Leaves,
    Lamp,
    Metal,
    CarPaint,
    BusPaint,
    Sand,
    Water,
    Rock,
    Marker,
    Count
};

// The layer of the roofs the player walks under (tagged "Ignore"): the volume that rides with the
// player's body meets only this layer, and hides what it meets, so the follow camera sees under them.
inline constexpr int kOverheadLayer = 9;

// How a block takes part in the navigation mesh: the people walk on it, it stands in their way, or
// the mesh ignores it (decals, props too small to matter, surfaces only the car uses).
enum class Nav { None, Walk, Block };

// The compact vocabulary the world's areas are written in: boxes, ramps, walls with door gaps, roads
// with kerbs and lane lines, trees, lamps, benches, parked cars, fences and invisible bounds. Every
// position is in the world's space (the area roots sit at the origin). Solid pieces carry a box
// collider of their drawn size; walkable ones are tagged "ground", as the contact detector expects.
// The materials are shared per surface kind, so the renderer draws each kind as one batch.
class WorldBuilder {
public:
    explicit WorldBuilder(Runtime& runtime);

    Runtime& runtime() { return m_runtime; }
    const std::shared_ptr<Material>& Look(Surface surface) const;

    // An area's root (or any grouping object) under `parent`, at the origin.
    SceneObject& Group(SceneObject* parent, const std::string& name);

    // A solid box of full `size` around `centre`, turned `heading` degrees about +Y.
    SceneObject& Box(SceneObject& parent, const std::string& name, const Vec3& centre, const Vec3& size,
                     Surface look, Nav nav = Nav::Block, float heading = 0.0f);
    // A walkable slab whose top is at `top`, over the rectangle (x0, z0)-(x1, z1); one metre thick.
    SceneObject& Ground(SceneObject& parent, const std::string& name, float x0, float z0, float x1, float z1,
                        float top, Surface look, Nav nav = Nav::None);
    // Where the people walk: a walkable box of the navigation mesh over (x0, z0)-(x1, z1) with its top
    // at `top`, nothing else. The world's ground is left out of the mesh except under these, which
    // keeps the mesh (and its build) to the places the townspeople use.
    SceneObject& Walkway(SceneObject& parent, const std::string& name, float x0, float z0, float x1, float z1,
                         float top = 0.0f);
    // A lane of a road in the navigation mesh (NavArea::kRoad): the car's route line keeps to these,
    // so each lies well inside its carriageway, clear of the kerbs, the pavements and what stands on them.
    SceneObject& RoadLane(SceneObject& parent, const std::string& name, float x0, float z0, float x1,
                          float z1, float top = 0.0f);
    // A sloped slab of `width` from `low` to `high` (the middles of its lower and upper edges, on its
    // top surface), `depth` thick, walkable. A slab deep enough to reach the ground under its high end
    // is an embankment: nothing drives under it.
    SceneObject& Ramp(SceneObject& parent, const std::string& name, const Vec3& low, const Vec3& high,
                      float width, Surface look, Nav nav = Nav::None, float depth = 1.0f);
    // A straight wall from `a` to `b` (XZ, axis-aligned or not) standing on `floor`, with a door gap of
    // `doorWidth` centred `doorAt` metres from `a` (no gap when doorWidth is 0). Returns the group that
    // holds the pieces.
    SceneObject& WallWithDoor(SceneObject& parent, const std::string& name, const Vec2& a, const Vec2& b,
                              float doorAt, float doorWidth, float height, Surface look, float floor = 0.0f,
                              float thickness = 0.2f);
    // A straight road of `width` between `a` and `b` (XZ, any direction), its surface just above `top`,
    // with a centre line and, when `pavement` is above 0, pavements that wide on both sides, a little
    // raised, with kerb strips along their edges. Both are walkable but left out of the people's mesh.
    SceneObject& Road(SceneObject& parent, const std::string& name, const Vec2& a, const Vec2& b, float width,
                      float pavement, float top = 0.0f);
    // A zebra crossing (drawn only) across a road of `roadWidth` running along `along` (XZ) at `at`.
    SceneObject& Crossing(SceneObject& parent, const Vec2& at, const Vec2& along, float roadWidth);
    SceneObject& Tree(SceneObject& parent, const Vec3& at, float height = 6.0f);
    SceneObject& Lamp(SceneObject& parent, const Vec3& at);
    SceneObject& Bench(SceneObject& parent, const Vec3& at, float heading);
    // A sign board on a post, `height` metres up, that turns about the post all day.
    SceneObject& TurningSign(SceneObject& parent, const std::string& name, const Vec3& at,
                             float height = 4.0f);
    // A parked car (or a bus) whose solid parts are named as the stop markers expect: "Body", "Back",
    // "Center" and "Front" on a car, "Bus" on a bus.
    SceneObject& ParkedCar(SceneObject& parent, const std::string& name, const Vec3& at, float heading,
                           bool bus = false);
    // A low fence from `a` to `b` standing on ground at `floor`; solid, and in the people's way.
    SceneObject& Fence(SceneObject& parent, const Vec2& a, const Vec2& b, float height = 1.2f,
                       float floor = 0.0f);
    // A row of posts from `a` to `b` on ground at `floor`, `gap` metres apart: the people walk between
    // them, a car does not fit.
    SceneObject& Posts(SceneObject& parent, const std::string& name, const Vec2& a, const Vec2& b, float gap,
                       float floor = 0.0f);
    // The map's edge from `a` to `b`: a hedge a driver sees, standing on ground at `floor`, and above it
    // an invisible wall 30 m tall, so that nothing gets past it.
    SceneObject& Bound(SceneObject& parent, const std::string& name, const Vec2& a, const Vec2& b,
                       float floor = 0.0f);
    // A see-through trigger volume (no look, no solid body), for the components that react to it.
    SceneObject& Volume(SceneObject& parent, const std::string& name, const Vec3& centre, const Vec3& size);

private:
    Runtime& m_runtime;
    std::array<std::shared_ptr<Material>, static_cast<std::size_t>(Surface::Count)> m_looks;
};

} // namespace scenes::world
