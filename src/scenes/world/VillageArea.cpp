#include <string>

#include "flow/LevelManager.h"
#include "platform/Runtime.h"
#include "platform/navigation/NavMeshSource.h"
#include "scenes/world/WorldAreas.h"
#include "scenes/world/WorldBuilder.h"

namespace scenes::world {

namespace {

// The village: the lower valley (x -690..-500) with the road, the square and the parking area; the
// plateau 8 m up (x -800..-690) reached by a ramp road at the valley's west end.
constexpr float kEdge = -500.0f;
constexpr float kCliff = -690.0f;
constexpr float kWestEdge = -800.0f;
constexpr float kPlateau = 8.0f;
constexpr float kRampFoot = -630.0f;
constexpr float kRoadWidth = 8.0f;

void House(WorldBuilder& b, SceneObject& parent, const Vec3& at, float heading, int n) {
    SceneObject& house = b.Group(&parent, "VillageHouse" + std::to_string(n));
    b.Box(house, "Walls", at + Vec3(0.0f, 2.5f, 0.0f), Vec3(8.0f, 5.0f, 7.0f),
          n % 2 ? Surface::Building : Surface::Wall, Nav::Block, heading);
    b.Box(house, "Roof", at + Vec3(0.0f, 5.6f, 0.0f), Vec3(9.0f, 1.2f, 8.0f), Surface::Roof, Nav::None,
          heading);
}

} // namespace

void BuildVillage(WorldBuilder& b, SceneObject& world, LevelManager& manager) {
    // The ground the car and the people move on (the valley, the plateau's rock with the rail along
    // its edge, the ramp's embankment) belongs to no area a level switches off: level 7 drives up to
    // the plateau with the valley's terrain switched off, level 10 leaves it switched off behind the
    // car, and a car that reaches the village in a level that hides it still finds ground. The
    // terrains hold what lies on that ground: the square's paving and the parking area below, the
    // lawn up on the plateau.
    SceneObject& ground = b.Group(&world, "VillageGround");
    SceneObject& lower = b.Group(&world, "VillageLowerTerrain");
    manager.VillageLowerTerrain = &lower;
    SceneObject& upper = b.Group(&world, "VillageUpperTerrain");
    manager.VillageUpperTerrain = &upper;
    SceneObject& scene = b.Group(&world, "VillageScene");
    manager.VillageScene = &scene;
    // The road is its own part, shown whatever the level hides.
    SceneObject& road = b.Group(&world, "VillageRoad");

    b.Ground(ground, "Valley", kCliff, -150.0f, kEdge, 150.0f, 0.0f, Surface::Grass);
    b.Box(ground, "Plateau", Vec3((kWestEdge + kCliff) * 0.5f, kPlateau * 0.5f, 0.0f),
          Vec3(kCliff - kWestEdge, kPlateau, 300.0f), Surface::Rock, Nav::None)
        .SetTag("ground");
    // The lawn lies just above the rock and just below the plateau's street, so neither pair shares a plane.
    b.Ground(upper, "PlateauGrass", kWestEdge, -150.0f, kCliff, 150.0f, kPlateau + 0.01f, Surface::Grass);
    b.Road(road, "VillageStreet", {kEdge, 0.0f}, {kRampFoot, 0.0f}, kRoadWidth, 3.0f);
    // The ramp and the streets are in the navigation mesh for the route line up to the plateau.
    SceneObject& ramp = b.Ramp(road, "RampRoad", Vec3(kRampFoot, 0.02f, 0.0f),
                               Vec3(kCliff, kPlateau + 0.02f, 0.0f), kRoadWidth, Surface::Road, Nav::Walk);
    ramp.SetTag("ground");
    ramp.Get<NavMeshSource>()->area = NavArea::kRoad;
    // Under the ramp's road, rock down to the valley's floor along its whole length: an embankment a car
    // meets as a wall from the side (its rails stand on it), never a slab it can drive under and wedge
    // itself beneath.
    constexpr float kEmbankment = kRoadWidth + 1.2f;
    b.Ramp(ground, "RampBank", Vec3(kRampFoot, 0.0f, 0.0f), Vec3(kCliff, kPlateau, 0.0f), kEmbankment,
           Surface::Rock, Nav::None, kPlateau + 1.5f);
    b.Road(road, "PlateauStreet", {kCliff, 0.0f}, {-780.0f, 0.0f}, kRoadWidth, 0.0f, kPlateau);
    b.RoadLane(road, "VillageStreetLane", kRampFoot, -4.0f, kEdge, 4.0f, 0.02f);
    b.RoadLane(road, "PlateauStreetLane", -780.0f, -4.0f, kCliff, 4.0f, kPlateau + 0.02f);
    // A rail along the plateau's edge, on the plateau, keeps the car up there; the ramp comes up through
    // a gap.
    b.Fence(ground, {kCliff - 0.3f, -150.0f}, {kCliff - 0.3f, -kRoadWidth * 0.5f - 0.8f}, 1.2f, kPlateau);
    b.Fence(ground, {kCliff - 0.3f, kRoadWidth * 0.5f + 0.8f}, {kCliff - 0.3f, 150.0f}, 1.2f, kPlateau);
    // The ramp's sides, so the car cannot drive off them.
    for (const float z : {-kRoadWidth * 0.5f - 0.3f, kRoadWidth * 0.5f + 0.3f}) {
        b.Ramp(road, "RampRail", Vec3(kRampFoot, 1.0f, z), Vec3(kCliff, kPlateau + 1.0f, z), 0.3f,
               Surface::Metal);
    }

    // The square north of the street (level 9) with its fountain and benches; the shop beside it.
    SceneObject& square = b.Group(&scene, "VillageSquare");
    b.Ground(lower, "SquarePaving", -590.0f, 8.0f, -550.0f, 48.0f, 0.03f, Surface::Pavement);
    b.Box(square, "Fountain", Vec3(-570.0f, 0.5f, 30.0f), Vec3(3.0f, 1.0f, 3.0f), Surface::Rock);
    for (const Vec3 at : {Vec3(-580, 0, 22), Vec3(-560, 0, 22), Vec3(-580, 0, 40), Vec3(-560, 0, 40)}) {
        b.Bench(square, at, at.z < 30.0f ? 0.0f : 180.0f);
    }
    b.Lamp(square, Vec3(-590.0f, 0.0f, 8.0f));
    b.Lamp(square, Vec3(-550.0f, 0.0f, 8.0f));
    b.Box(scene, "VillageShop", Vec3(-535.0f, 3.0f, 24.0f), Vec3(12.0f, 6.0f, 10.0f), Surface::BuildingDark);
    b.TurningSign(scene, "VillageTurningSign", Vec3(-546.0f, 0.0f, 12.0f));
    b.Box(scene, "VillageShopSign", Vec3(-535.0f, 4.5f, 18.9f), Vec3(6.0f, 1.0f, 0.2f), Surface::Marker,
          Nav::None);
    // The parking area south of the street (level 8): asphalt with painted bays.
    b.Ground(lower, "ParkingLot", -600.0f, -50.0f, -550.0f, -8.0f, 0.03f, Surface::Road);
    for (int bay = 0; bay < 6; ++bay) {
        const float x = -597.0f + 8.0f * static_cast<float>(bay);
        b.Box(lower, "BayLine", Vec3(x, 0.04f, -40.0f), Vec3(0.2f, 0.02f, 5.5f), Surface::Kerb, Nav::None);
    }
    b.Box(lower, "ParkingArea", Vec3(-577.0f, 0.045f, -40.0f), Vec3(7.0f, 0.02f, 5.0f), Surface::Marker,
          Nav::None);
    b.ParkedCar(scene, "VillageCar1", Vec3(-593.0f, 0.03f, -40.0f), 0.0f);
    b.ParkedCar(scene, "VillageCar2", Vec3(-561.0f, 0.03f, -40.0f), 0.0f);
    // Where the people walk: the square, the street's pavements and the parking area.
    b.Walkway(lower, "VillageWalkway", -620.0f, -60.0f, -520.0f, 70.0f, 0.03f);

    int n = 0;
    for (const float x : {-520.0f, -610.0f, -650.0f}) {
        House(b, scene, Vec3(x, 0.0f, 70.0f), 0.0f, ++n);
        House(b, scene, Vec3(x, 0.0f, -75.0f), 180.0f, ++n);
    }
    for (const Vec3 at : {Vec3(-720, kPlateau, 30), Vec3(-750, kPlateau, -30), Vec3(-770, kPlateau, 40),
                          Vec3(-730, kPlateau, -60)}) {
        House(b, scene, at, 90.0f, ++n);
    }
    for (const Vec3 at : {Vec3(-540, 0, 100), Vec3(-640, 0, 40), Vec3(-600, 0, -100), Vec3(-520, 0, -120),
                          Vec3(-760, kPlateau, 100), Vec3(-710, kPlateau, -110)}) {
        b.Tree(scene, at);
    }
}

} // namespace scenes::world
