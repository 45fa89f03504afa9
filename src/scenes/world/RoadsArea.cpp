#include "flow/LevelManager.h"
#include "objectives/LevelTrigger.h"
#include "platform/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "scenes/world/WorldAreas.h"
#include "scenes/world/WorldBuilder.h"

namespace scenes::world {

namespace {

constexpr float kRoadWidth = 8.0f;
// The gates stand on the straight between the bend and the village, 30 m apart, where the road is
// one lane between rock banks: first LevelTrigger (crossed toward the village), then CityTrigger.
constexpr float kLevelGateX = -335.0f;
constexpr float kCityGateX = -365.0f;
// The cutting the gates stand in: its rock faces are the lane's edges, its ends lie clear of the bend's
// road and of both gates by a car's length and more.
constexpr float kCutEast = -326.0f;
constexpr float kCutWest = -385.0f;
constexpr float kCutEdge = kRoadWidth * 0.5f;
constexpr float kCutHeight = 6.0f;
// The corridor's map edges, north and south of the road.
constexpr float kCorridorNorth = 50.0f;
constexpr float kCorridorSouth = -20.0f;

SceneObject& Gate(WorldBuilder& b, SceneObject& parent, const char* name, float x) {
    SceneObject& gate = b.Volume(parent, name, Vec3(x, 1.5f, 0.0f), Vec3(4.0f, 3.0f, kRoadWidth));
    // The car's trigger knows a gate by its tag, which is the gate's name.
    gate.SetTag(name);
    gate.Add<LevelTrigger>();
    // A beam across the lane between the rock faces marks it for the driver, 4.6 m up, high above the
    // car; it hides with its gate. (Placed in the gate's own space, which is not the world's.)
    b.Box(gate, "GateBeam", Vec3(0.0f, 4.6f - 1.5f, 0.0f), Vec3(0.5f, 0.4f, kRoadWidth), Surface::Marker,
          Nav::None);
    return gate;
}

} // namespace

void BuildRoads(WorldBuilder& b, SceneObject& world, LevelManager& manager) {
    // The country road: from the end of the city's first street (x = -200, z = 30) west, a bend south,
    // and the straight to the village's edge (x = -500, z = 0). Grass on both sides.
    SceneObject& roads = b.Group(&world, "CountryRoad");
    b.Ground(roads, "Fields", -500.0f, kCorridorSouth, -200.0f, kCorridorNorth, 0.0f, Surface::Grass);
    b.Road(roads, "RoadEast", {-200.0f, 30.0f}, {-282.0f, 30.0f}, kRoadWidth, 0.0f);
    b.Road(roads, "RoadBend", {-280.0f, 30.0f}, {-320.0f, 0.0f}, kRoadWidth, 0.0f);
    b.Road(roads, "RoadWest", {-318.0f, 0.0f}, {-500.0f, 0.0f}, kRoadWidth, 0.0f);
    // Pads where the pieces meet, so the corners have no gaps.
    b.Box(roads, "BendPad", Vec3(-280.0f, -0.48f, 30.0f), Vec3(kRoadWidth, 1.0f, kRoadWidth), Surface::Road,
          Nav::None)
        .SetTag("ground");
    b.Box(roads, "BendPad", Vec3(-320.0f, -0.48f, 0.0f), Vec3(kRoadWidth, 1.0f, kRoadWidth), Surface::Road,
          Nav::None)
        .SetTag("ground");
    // The gates stand in a rock cutting: from where the bend has become the straight (west of its pad)
    // to well past the second gate, the hill on either side reaches from the road's edge to the map's,
    // so the only way from one side of the gates to the other is along the road, through both volumes,
    // which fill the lane from one rock face to the other. The ground under it all (the fields and the
    // road) belongs to no area a level switches off.
    const float north = kCorridorNorth - kCutEdge;
    const float south = kCutEdge - kCorridorSouth;
    b.Box(roads, "Bank", Vec3((kCutEast + kCutWest) * 0.5f, kCutHeight * 0.5f, kCutEdge + north * 0.5f),
          Vec3(kCutEast - kCutWest, kCutHeight, north), Surface::Rock);
    b.Box(roads, "Bank", Vec3((kCutEast + kCutWest) * 0.5f, kCutHeight * 0.5f, -kCutEdge - south * 0.5f),
          Vec3(kCutEast - kCutWest, kCutHeight, south), Surface::Rock);
    const auto inCutting = [](float x) { return x > kCutWest - 2.0f && x < kCutEast + 2.0f; };
    for (float x = -220.0f; x > -500.0f; x -= 40.0f) {
        // North of the road; off the bend, whose inside reaches z = 19 at x = -300.
        if (!inCutting(x)) {
            b.Tree(roads, Vec3(x, 0.0f, x >= -300.0f ? 40.0f : 12.0f));
        }
        if (!inCutting(x - 20.0f)) {
            b.Tree(roads, Vec3(x - 20.0f, 0.0f, -12.0f));
        }
    }
    manager.LevelTrigger = &Gate(b, roads, "LevelTrigger", kLevelGateX);
    manager.CityTrigger = &Gate(b, roads, "CityTrigger", kCityGateX);

    // The route line between the city and the village follows the navigation mesh, so the roads the
    // car takes are in it: the city's first street west of the people's blocks, the country road with
    // its bend (the box takes the grass inside the bend, where the car may cut the corner too).
    SceneObject& route = b.Group(&roads, "DrivingRoute");
    b.RoadLane(route, "FirstStreetWest", -200.0f, 26.5f, -66.0f, 33.5f);
    b.RoadLane(route, "RoadEastLane", -282.0f, 26.0f, -200.0f, 34.0f);
    b.RoadLane(route, "RoadBendLane", -324.0f, -4.0f, -276.0f, 34.0f);
    b.RoadLane(route, "RoadWestLane", -500.0f, -4.0f, -318.0f, 4.0f);
}

void BuildBounds(WorldBuilder& b, SceneObject& world) {
    // The outline of the map: the home side and the city, the road's corridor, the village; each edge on
    // the ground it stands on (the plateau's edges on the plateau, 8 m up).
    SceneObject& bounds = b.Group(&world, "Bounds");
    struct Edge {
        Vec2 a, b;
        float floor;
    };
    constexpr float kPlateau = 8.0f;
    constexpr float kCliff = -690.0f;
    const Edge edges[] = {{{200.0f, -60.0f}, {200.0f, 406.0f}, 0.0f},
                          {{200.0f, 406.0f}, {-200.0f, 406.0f}, 0.0f},
                          {{-200.0f, 406.0f}, {-200.0f, kCorridorNorth}, 0.0f},
                          {{-200.0f, kCorridorNorth}, {-500.0f, kCorridorNorth}, 0.0f},
                          {{-500.0f, kCorridorNorth}, {-500.0f, 150.0f}, 0.0f},
                          {{-500.0f, 150.0f}, {kCliff, 150.0f}, 0.0f},
                          {{kCliff, 150.0f}, {-800.0f, 150.0f}, kPlateau},
                          {{-800.0f, 150.0f}, {-800.0f, -150.0f}, kPlateau},
                          {{-800.0f, -150.0f}, {kCliff, -150.0f}, kPlateau},
                          {{kCliff, -150.0f}, {-500.0f, -150.0f}, 0.0f},
                          {{-500.0f, -150.0f}, {-500.0f, kCorridorSouth}, 0.0f},
                          {{-500.0f, kCorridorSouth}, {-200.0f, kCorridorSouth}, 0.0f},
                          {{-200.0f, kCorridorSouth}, {-200.0f, -60.0f}, 0.0f},
                          {{-200.0f, -60.0f}, {200.0f, -60.0f}, 0.0f}};
    int n = 0;
    for (const Edge& edge : edges) {
        b.Bound(bounds, "Bound" + std::to_string(++n), edge.a, edge.b, edge.floor);
    }
}

} // namespace scenes::world
