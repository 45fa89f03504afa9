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

SceneObject& Gate(WorldBuilder& b, SceneObject& parent, const char* name, float x) {
    SceneObject& gate = b.Volume(parent, name, Vec3(x, 1.5f, 0.0f), Vec3(4.0f, 3.0f, kRoadWidth));
    // The car's trigger knows a gate by its tag, which is the gate's name.
    gate.SetTag(name);
    gate.Add<LevelTrigger>();
    // Posts on the banks mark it for the driver.
    for (const float z : {-kRoadWidth * 0.5f - 0.6f, kRoadWidth * 0.5f + 0.6f}) {
        b.Box(gate, "GatePost", Vec3(x, 2.0f, z), Vec3(0.5f, 4.0f, 0.5f), Surface::Marker, Nav::None);
    }
    return gate;
}

} // namespace

void BuildRoads(WorldBuilder& b, SceneObject& world, LevelManager& manager) {
    // The country road: from the end of the city's first street (x = -200, z = 30) west, a bend south,
    // and the straight to the village's edge (x = -500, z = 0). Grass on both sides.
    SceneObject& roads = b.Group(&world, "CountryRoad");
    b.Ground(roads, "Fields", -500.0f, -20.0f, -200.0f, 50.0f, 0.0f, Surface::Grass);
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
    // The rock banks along the gates, from where the bend has become the straight (west of its pad): a
    // bank reaching into the bend stood on the outer half of its road, so a car keeping to that half came
    // out on the grass behind the bank, off the road and round the gates.
    constexpr float kBankEast = -326.0f;
    constexpr float kBankWest = -385.0f;
    for (const float z : {-kRoadWidth * 0.5f - 1.5f, kRoadWidth * 0.5f + 1.5f}) {
        b.Box(roads, "Bank", Vec3((kBankEast + kBankWest) * 0.5f, 1.0f, z),
              Vec3(kBankEast - kBankWest, 2.0f, 2.0f), Surface::Rock);
    }
    for (float x = -220.0f; x > -500.0f; x -= 40.0f) {
        // North of the road; off the bend, whose inside reaches z = 19 at x = -300.
        b.Tree(roads, Vec3(x, 0.0f, x >= -300.0f ? 40.0f : 12.0f));
        b.Tree(roads, Vec3(x - 20.0f, 0.0f, -12.0f));
    }
    manager.LevelTrigger = &Gate(b, roads, "LevelTrigger", kLevelGateX);
    manager.CityTrigger = &Gate(b, roads, "CityTrigger", kCityGateX);

    // The route line between the city and the village follows the navigation mesh, so the roads the
    // car takes are in it: the city's first street west of the people's blocks, the country road with
    // its bend (the box takes the grass inside the bend, where the car may cut the corner too).
    SceneObject& route = b.Group(&roads, "DrivingRoute");
    b.Walkway(route, "FirstStreetWest", -200.0f, 24.0f, -66.0f, 36.0f);
    b.Walkway(route, "RoadEastLane", -282.0f, 26.0f, -200.0f, 34.0f);
    b.Walkway(route, "RoadBendLane", -324.0f, -4.0f, -276.0f, 34.0f);
    b.Walkway(route, "RoadWestLane", -500.0f, -4.0f, -318.0f, 4.0f);
}

void BuildBounds(WorldBuilder& b, SceneObject& world) {
    // The outline of the map: the home side and the city, the road's corridor, the village.
    SceneObject& bounds = b.Group(&world, "Bounds");
    const Vec2 outline[] = {{200.0f, -60.0f},   {200.0f, 406.0f},  {-200.0f, 406.0f}, {-200.0f, 50.0f},
                            {-500.0f, 50.0f},   {-500.0f, 150.0f}, {-800.0f, 150.0f}, {-800.0f, -150.0f},
                            {-500.0f, -150.0f}, {-500.0f, -20.0f}, {-200.0f, -20.0f}, {-200.0f, -60.0f}};
    constexpr int kCorners = sizeof(outline) / sizeof(outline[0]);
    for (int i = 0; i < kCorners; ++i) {
        b.Bound(bounds, "Bound" + std::to_string(i + 1), outline[i], outline[(i + 1) % kCorners]);
    }
}

} // namespace scenes::world
