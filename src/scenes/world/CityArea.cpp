#include <array>
#include <cmath>
#include <string>

#include "flow/LevelManager.h"
#include "objectives/CCTV.h"
#include "objectives/StopController.h"
#include "platform/Runtime.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "scenes/world/WorldAreas.h"
#include "scenes/world/WorldBuilder.h"

namespace scenes::world {

namespace {

// A grid of streets 60 m apart and 12 m wide: east-west at z = 30, 90, ... 390, north-south at
// x = -180, -120, ... 180; between them blocks of 48 m, each with a 3 m pavement round its buildings.
constexpr float kPitch = 60.0f;
constexpr float kStreet = 12.0f;
constexpr float kPavement = 3.0f;
constexpr float kSouth = 24.0f;
constexpr float kNorth = 406.0f;
constexpr float kWest = -200.0f;
constexpr float kEast = 200.0f;
constexpr int kStreets = 7;
constexpr float kFirstStreetZ = 30.0f;
constexpr float kFirstStreetX = -180.0f;
constexpr float kKerb = 0.08f;
// How far inside each kerb the streets' lanes of the navigation mesh end: the route line's corners at a
// junction lie on the carriageway, a car's half width and more from the pavement.
constexpr float kLaneMargin = 2.5f;

float StreetZ(int i) {
    return kFirstStreetZ + kPitch * static_cast<float>(i);
}
float StreetX(int i) {
    return kFirstStreetX + kPitch * static_cast<float>(i);
}

// Which block holds what (block (i, j): between streets x i and i+1, z j and j+1).
bool IsSquare(int i, int j) {
    return i == 3 && j == 0; // centre (30, 60), across the street from the house
}
bool IsShop(int i, int j) {
    return i == 2 && j == 0; // centre (-30, 60)
}
bool IsSchool(int i, int j) {
    return i == 3 && j == 4; // centre (30, 300)
}

void Buildings(WorldBuilder& b, SceneObject& scene, float x0, float z0, float x1, float z1, int seed) {
    // Two or three buildings per block, of different heights and two colours, so streets read apart.
    const float inset = kPavement;
    const float midX = (x0 + x1) * 0.5f;
    const float midZ = (z0 + z1) * 0.5f;
    const float h1 = 8.0f + static_cast<float>((seed * 7) % 5) * 4.0f;
    const float h2 = 10.0f + static_cast<float>((seed * 3) % 4) * 5.0f;
    const Surface look1 = seed % 2 == 0 ? Surface::Building : Surface::BuildingDark;
    const Surface look2 = seed % 2 == 0 ? Surface::BuildingDark : Surface::Building;
    if (seed % 3 == 0) {
        b.Box(scene, "Building", Vec3(midX, h1 * 0.5f, midZ),
              Vec3(x1 - x0 - 2 * inset, h1, z1 - z0 - 2 * inset), look1);
        return;
    }
    b.Box(scene, "Building", Vec3((x0 + inset + midX - 1) * 0.5f, h1 * 0.5f, midZ),
          Vec3(midX - 1 - x0 - inset, h1, z1 - z0 - 2 * inset), look1);
    b.Box(scene, "Building", Vec3((midX + 1 + x1 - inset) * 0.5f, h2 * 0.5f, midZ),
          Vec3(x1 - inset - midX - 1, h2, z1 - z0 - 2 * inset), look2);
}

void Square(WorldBuilder& b, SceneObject& scene, float cx, float cz) {
    SceneObject& square = b.Group(&scene, "CitySquare");
    b.Box(square, "Fountain", Vec3(cx, 0.5f, cz), Vec3(4.0f, 1.0f, 4.0f), Surface::Rock);
    b.Box(square, "FountainWater", Vec3(cx, 1.02f, cz), Vec3(3.4f, 0.04f, 3.4f), Surface::Water, Nav::None);
    for (int k = 0; k < 4; ++k) {
        const float a = glm::radians(45.0f + 90.0f * static_cast<float>(k));
        const Vec3 at(cx + std::sin(a) * 12.0f, kKerb, cz + std::cos(a) * 12.0f);
        b.Tree(square, at);
        b.Bench(square, Vec3(cx + std::sin(a) * 7.0f, kKerb, cz + std::cos(a) * 7.0f),
                glm::degrees(a) + 180.0f);
        b.Lamp(square, Vec3(cx + std::sin(a) * 18.0f, kKerb, cz + std::cos(a) * 18.0f));
    }
}

void Shop(WorldBuilder& b, SceneObject& scene, float cx, float cz) {
    // A walk-in shop facing the street south of it: 16 x 12 m, its door in the front, the counter
    // across the back with room behind it; an office block fills the block's north half.
    SceneObject& shop = b.Group(&scene, "Shop");
    const float x0 = cx - 8.0f, x1 = cx + 8.0f, z0 = cz - 20.0f, z1 = cz - 8.0f;
    b.WallWithDoor(shop, "ShopFront", {x0, z0}, {x1, z0}, 8.0f, 3.0f, 4.0f, Surface::BuildingDark, kKerb);
    b.WallWithDoor(shop, "ShopBack", {x0, z1}, {x1, z1}, 0.0f, 0.0f, 4.0f, Surface::BuildingDark, kKerb);
    b.WallWithDoor(shop, "ShopWest", {x0, z0}, {x0, z1}, 0.0f, 0.0f, 4.0f, Surface::BuildingDark, kKerb);
    b.WallWithDoor(shop, "ShopEast", {x1, z0}, {x1, z1}, 0.0f, 0.0f, 4.0f, Surface::BuildingDark, kKerb);
    b.Box(shop, "ShopSign", Vec3(cx, 4.4f, z0 - 0.2f), Vec3(8.0f, 1.2f, 0.2f), Surface::Marker, Nav::None);
    b.Box(shop, "Counter", Vec3(cx + 2.0f, kKerb + 0.5f, z1 - 3.0f), Vec3(9.0f, 1.0f, 0.8f),
          Surface::Furniture);
    b.Box(shop, "ShelfWest", Vec3(x0 + 1.0f, kKerb + 1.0f, (z0 + z1) * 0.5f), Vec3(0.8f, 2.0f, 6.0f),
          Surface::Furniture);
    b.Box(shop, "Office", Vec3(cx, 9.0f, cz + 9.0f), Vec3(42.0f, 18.0f, 24.0f), Surface::Building);
    // Behind the counter is the staff's side, watched by a camera on the back wall: a customer who
    // walks round the counter is seen. Its floor is painted warning red, so a player reads it as out of
    // bounds before stepping on it (a dark strip was taken for more of the shop's floor).
    SceneObject& staffFloor = b.runtime().CreateObject("StaffFloor", &shop);
    staffFloor.transform().SetLocalPosition(Vec3(cx, kKerb + 0.015f, z1 - 1.3f));
    MeshDrawer& floor = *staffFloor.Add<MeshDrawer>();
    floor.size = Vec3(15.6f, 0.02f, 2.4f);
    floor.SetMaterial(Material::Make("StaffFloor", Vec4(0.78f, 0.16f, 0.12f, 1.0f)));
    SceneObject& camera = b.Box(shop, "ShopCamera", Vec3(cx, 3.4f, z1 - 0.45f), Vec3(0.5f, 0.35f, 0.7f),
                                Surface::Metal, Nav::None);
    b.Box(camera, "Lens", Vec3(cx, 3.35f, z1 - 0.85f), Vec3(0.2f, 0.2f, 0.1f), Surface::Marker, Nav::None);
    b.Volume(shop, "WatchedZone", Vec3(cx, kKerb + 1.0f, z1 - 1.3f), Vec3(15.6f, 2.0f, 2.4f)).Add<CCTV>();
}

void Arcade(WorldBuilder& b, SceneObject& scene, float cx, float cz) {
    // A roof on pillars over the pavement along the shop's front: it hides from above whoever walks
    // under it, so it vanishes while the player is there (kOverheadLayer); the shop's turning sign
    // stands at its east end.
    SceneObject& arcade = b.Group(&scene, "Arcade");
    const float front = cz - 20.0f; // the shop's front wall
    const float x0 = cx - 16.0f, x1 = cx + 16.0f, z0 = front - 3.7f;
    SceneObject& roof = b.Box(arcade, "ArcadeRoof", Vec3(cx, 3.15f, (z0 + front) * 0.5f),
                              Vec3(x1 - x0, 0.3f, front - z0), Surface::Roof, Nav::None);
    roof.SetTag("Ignore");
    roof.SetLayer(kOverheadLayer);
    for (float x = x0 + 0.5f; x < x1; x += 5.0f) {
        b.Box(arcade, "ArcadePillar", Vec3(x, kKerb + 1.5f, z0 + 0.3f), Vec3(0.3f, 3.0f, 0.3f),
              Surface::Wall);
    }
    b.TurningSign(arcade, "ShopTurningSign", Vec3(x1 + 2.0f, kKerb, z0 + 0.5f));
}

void School(WorldBuilder& b, SceneObject& scene, float cx, float cz) {
    // The school on the block's north half; the yard before it fenced, with its gate to the south.
    SceneObject& school = b.Group(&scene, "SchoolYard");
    b.Box(school, "School", Vec3(cx, 6.0f, cz + 12.0f), Vec3(40.0f, 12.0f, 16.0f), Surface::Roof);
    const float x0 = cx - 20.0f, x1 = cx + 20.0f, z0 = cz - 20.0f, z1 = cz + 4.0f;
    b.Fence(school, {x0, z0}, {cx - 3.0f, z0});
    b.Fence(school, {cx + 3.0f, z0}, {x1, z0});
    b.Fence(school, {x0, z0}, {x0, z1});
    b.Fence(school, {x1, z0}, {x1, z1});
    for (const float x : {cx - 14.0f, cx + 14.0f}) {
        b.Tree(school, Vec3(x, kKerb, cz - 14.0f), 5.0f);
    }
    b.Box(school, "YardMarkings", Vec3(cx, kKerb + 0.01f, cz - 8.0f), Vec3(10.0f, 0.02f, 6.0f), Surface::Kerb,
          Nav::None);
}

} // namespace

void BuildCity(WorldBuilder& b, SceneObject& world, LevelManager& manager) {
    // The ground the car and the people move on (the streets and the blocks' raised pavements) belongs
    // to no area a level switches off, so whatever a level hides, a car that reaches the city finds its
    // streets under it. The terrain holds what is painted on them and the stop markers (it stays in
    // level 10, when the buildings are hidden); the scene holds what stands on them.
    SceneObject& ground = b.Group(&world, "CityGround");
    SceneObject& terrain = b.Group(&world, "CityTerrain");
    manager.CityTerrain = &terrain;
    SceneObject& scene = b.Group(&world, "CityScene");
    manager.CityScene = &scene;

    b.Ground(ground, "CityStreets", kWest, kSouth, kEast, kNorth, 0.0f, Surface::Road);
    // Centre lines of every street (drawn only).
    const auto decal = [&](SceneObject& parent, const char* name, const Vec3& centre, const Vec3& size,
                           Surface look) {
        SceneObject& piece = b.runtime().CreateObject(name, &parent);
        piece.transform().SetLocalPosition(centre);
        MeshDrawer& drawer = *piece.Add<MeshDrawer>();
        drawer.size = size;
        drawer.SetMaterial(b.Look(look));
        drawer.isStatic = true;
    };
    for (int i = 0; i < kStreets; ++i) {
        decal(terrain, "LaneLine", Vec3(0.0f, 0.01f, StreetZ(i)), Vec3(kEast - kWest, 0.02f, 0.25f),
              Surface::LaneLine);
        decal(terrain, "LaneLine", Vec3(StreetX(i), 0.011f, (kSouth + kNorth) * 0.5f),
              Vec3(0.25f, 0.02f, kNorth - kSouth), Surface::LaneLine);
    }
    // The blocks: raised pavements (their edges are the kerbs) with buildings, the square, the shop
    // and the school.
    int seed = 0;
    for (int i = 0; i + 1 < kStreets; ++i) {
        for (int j = 0; j + 1 < kStreets; ++j, ++seed) {
            const float x0 = StreetX(i) + kStreet * 0.5f, x1 = StreetX(i + 1) - kStreet * 0.5f;
            const float z0 = StreetZ(j) + kStreet * 0.5f, z1 = StreetZ(j + 1) - kStreet * 0.5f;
            b.Ground(ground, "Block", x0, z0, x1, z1, kKerb, Surface::Pavement);
            const float cx = (x0 + x1) * 0.5f, cz = (z0 + z1) * 0.5f;
            if (IsSquare(i, j)) {
                Square(b, scene, cx, cz);
            } else if (IsShop(i, j)) {
                Shop(b, scene, cx, cz);
                Arcade(b, scene, cx, cz);
            } else if (IsSchool(i, j)) {
                School(b, scene, cx, cz);
            } else {
                Buildings(b, scene, x0, z0, x1, z1, seed);
            }
        }
    }
    // The strips outside the outer streets: pavement with lamps and trees.
    b.Ground(ground, "EdgeWest", kWest, kSouth, StreetX(0) - kStreet * 0.5f, kNorth, kKerb,
             Surface::Pavement);
    b.Ground(ground, "EdgeEast", StreetX(kStreets - 1) + kStreet * 0.5f, kSouth, kEast, kNorth, kKerb,
             Surface::Pavement);
    b.Ground(ground, "EdgeNorth", StreetX(0) - kStreet * 0.5f, StreetZ(kStreets - 1) + kStreet * 0.5f,
             StreetX(kStreets - 1) + kStreet * 0.5f, kNorth, kKerb, Surface::Pavement);

    // Where the people walk: the two rows of blocks by the house (the square and the shop), the main
    // street north and the school's block.
    b.Walkway(terrain, "CityWalkway", -66.0f, kSouth, 66.0f, 156.0f, kKerb);
    b.Walkway(terrain, "MainStreetWalkway", -6.0f, 156.0f, 6.0f, 264.0f, kKerb);
    b.Walkway(terrain, "SchoolWalkway", -6.0f, 264.0f, 66.0f, 336.0f, kKerb);
    // Where the cars drive: every street's carriageway, at the walkways' height where they cross them
    // (one surface, the lane's area taking the part they share), so a car anywhere in the city has its
    // route, along the streets.
    SceneObject& lanes = b.Group(&terrain, "StreetLanes");
    const float half = kStreet * 0.5f - kLaneMargin;
    const float west = StreetX(0) - half, east = StreetX(kStreets - 1) + half;
    const float south = StreetZ(0) - half, north = StreetZ(kStreets - 1) + half;
    for (int i = 0; i < kStreets; ++i) {
        b.RoadLane(lanes, "StreetLane", west, StreetZ(i) - half, east, StreetZ(i) + half, kKerb);
        b.RoadLane(lanes, "AvenueLane", StreetX(i) - half, south, StreetX(i) + half, north, kKerb);
    }

    // Crossings and stop markers where the main street (x = 0) meets the cross streets: the stop
    // marker lies on the road just before the crossing, for the driving checks.
    SceneObject& crossings = b.Group(&terrain, "Crossings");
    for (int j = 0; j < kStreets; ++j) {
        const float z = StreetZ(j);
        b.Crossing(crossings, {0.0f, z - kStreet * 0.5f - 2.0f}, {0.0f, 1.0f}, kStreet);
        b.Crossing(crossings, {0.0f, z + kStreet * 0.5f + 2.0f}, {0.0f, 1.0f}, kStreet);
        b.Volume(crossings, "StopMarker", Vec3(3.0f, 1.0f, z - kStreet * 0.5f - 5.0f), Vec3(6.0f, 2.0f, 1.0f))
            .Add<StopController>();
        b.Volume(crossings, "StopMarker", Vec3(-3.0f, 1.0f, z + kStreet * 0.5f + 5.0f),
                 Vec3(6.0f, 2.0f, 1.0f))
            .Add<StopController>();
    }

    // Parked cars along the main street's kerbs and the first cross street, a bus at its stop.
    SceneObject& parked = b.Group(&scene, "ParkedCars");
    const std::array<Vec3, 10> cars{{{4.6f, 0, 52},
                                     {4.6f, 0, 70},
                                     {-4.6f, 0, 110},
                                     {4.6f, 0, 128},
                                     {-4.6f, 0, 176},
                                     {4.6f, 0, 236},
                                     {-4.6f, 0, 250},
                                     {4.6f, 0, 310},
                                     {-90.0f, 0, 34.6f},
                                     {90.0f, 0, 25.4f}}};
    int n = 0;
    for (const Vec3& at : cars) {
        const float heading = at.x > 40.0f || at.x < -40.0f ? 90.0f : (at.x > 0 ? 0.0f : 180.0f);
        b.ParkedCar(parked, "ParkedCar" + std::to_string(++n), at, heading);
    }
    b.ParkedCar(parked, "CityBus1", Vec3(-4.6f, 0.0f, 140.0f), 180.0f, true);
    b.ParkedCar(parked, "CityBus2", Vec3(140.0f, 0.0f, 94.6f), 90.0f, true);
    b.Box(scene, "BusStop", Vec3(-7.2f, 1.3f, 140.0f), Vec3(1.2f, 2.5f, 4.0f), Surface::Metal);
    // Lamps along the main street, on its pavements: none where a cross street meets it, where they
    // would stand on the road.
    const auto onPavement = [](float z) {
        const float along = std::fmod(z - kFirstStreetZ + kPitch, kPitch);
        return along > kStreet * 0.5f + 1.0f && along < kPitch - kStreet * 0.5f - 1.0f;
    };
    for (float z = 45.0f; z < kNorth; z += 30.0f) {
        for (const Vec3 at : {Vec3(-6.6f, kKerb, z), Vec3(6.6f, kKerb, z + 15.0f)}) {
            if (onPavement(at.z)) {
                b.Lamp(scene, at);
            }
        }
    }
}

} // namespace scenes::world
