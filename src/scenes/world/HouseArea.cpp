#include <string>
#include <vector>

#include "flow/LevelManager.h"
#include "platform/Runtime.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/Resources.h"
#include "scenes/world/WorldAreas.h"
#include "scenes/world/WorldBuilder.h"

namespace scenes::world {

namespace {

// The house: 24 x 16 m, one storey, the hall down the middle from the front door (north, z = 8) to the
// back door (south); children's room NW, kitchen NE, dining room SE, living room SW.
constexpr float kHalfWidth = 12.0f;
constexpr float kHalfDepth = 8.0f;
constexpr float kHall = 2.0f; // the hall runs between x = -2 and x = 2
constexpr float kWallHeight = 3.0f;
constexpr float kDoorWidth = 2.0f; // wide enough for the people's mesh through a doorway
constexpr float kDoorHeight = 2.3f;
constexpr float kThickness = 0.2f;
constexpr float kDoorSwing = 100.0f; // degrees
constexpr float kDoorTime = 0.6f;    // seconds
constexpr float kPondDepth = 1.8f;
constexpr float kPondSurface = -0.3f;
constexpr float kPondPostGap = 1.0f; // a walker's body is 0.6 m wide, the car's 1.5 m

// One wall as a single object (its renderer and its mesh collider are what the see-through volumes
// switch), with an optional door gap `doorAt` metres from `a`.
SceneObject& NamedWall(WorldBuilder& builder, SceneObject& house, const std::string& name, const Vec2& a,
                       const Vec2& b, float doorAt, float doorWidth, const std::shared_ptr<Material>& look) {
    const float length = glm::length(b - a);
    const Vec2 along = (b - a) / length;
    const float heading = glm::degrees(std::atan2(along.x, along.y));
    NavGeometry mesh;
    // The people's obstacle leaves the lintel out: the mesh cuts an obstacle's plan over its whole
    // height range, which would close the doorway under it.
    NavGeometry standing;
    const auto segment = [&](float from, float to, float bottom, float top) {
        if (to - from < 0.01f) {
            return;
        }
        const Vec2 middle = a + along * ((from + to) * 0.5f);
        const NavGeometry box =
            NavGeometry::Box(NavGeometry::Kind::Obstacle, Vec3(middle.x, (bottom + top) * 0.5f, middle.y),
                             Vec3(kThickness, top - bottom, to - from), heading);
        const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
        mesh.vertices.insert(mesh.vertices.end(), box.vertices.begin(), box.vertices.end());
        for (const std::uint32_t index : box.indices) {
            mesh.indices.push_back(first + index);
        }
        if (bottom <= 0.0f) {
            const auto base = static_cast<std::uint32_t>(standing.vertices.size());
            standing.vertices.insert(standing.vertices.end(), box.vertices.begin(), box.vertices.end());
            for (const std::uint32_t index : box.indices) {
                standing.indices.push_back(base + index);
            }
        }
    };
    if (doorWidth > 0.0f) {
        segment(0.0f, doorAt - doorWidth * 0.5f, 0.0f, kWallHeight);
        segment(doorAt + doorWidth * 0.5f, length, 0.0f, kWallHeight);
        segment(doorAt - doorWidth * 0.5f, doorAt + doorWidth * 0.5f, kDoorHeight, kWallHeight);
    } else {
        segment(0.0f, length, 0.0f, kWallHeight);
    }
    SceneObject& wall = builder.runtime().CreateObject(name, &house);
    MeshDrawer& drawer = *wall.Add<MeshDrawer>();
    drawer.SetTriangles(mesh.vertices, mesh.indices);
    drawer.SetMaterial(look);
    wall.Add<MeshCollider>()->SetMesh(mesh.vertices, mesh.indices);
    NavMeshSource& source = *wall.Add<NavMeshSource>();
    source.kind = NavGeometry::Kind::Obstacle;
    source.mesh = std::move(standing);
    return wall;
}

// A door in a gap: the leaf hangs on "Hinge" at one side of the gap; its animation holds the clips
// "NewDoorOpen" and "NewDoorClose", and "DoorTrigger" is the volume that the door's component listens
// on. The leaf blocks no body (a door that has not swung yet never traps anyone), only the eye: its
// collider is on the layer that the walking sweep and the scene's casts pass over and that meets only the
// overhead roofs (HideOverheadFromPlayers); the follow cameras look at every layer and come in front
// of a door that has shut between them and the player.
SceneObject& Door(WorldBuilder& builder, SceneObject& house, const std::string& name, const Vec2& at,
                  float heading) {
    Runtime& runtime = builder.runtime();
    SceneObject& door = runtime.CreateObject(name, &house);
    door.transform().SetLocalPosition(Vec3(at.x, 0.0f, at.y));
    door.transform().SetLocalEuler(Vec3(0.0f, heading, 0.0f));
    SceneObject& hinge = runtime.CreateObject("Hinge", &door);
    hinge.transform().SetLocalPosition(Vec3(-kDoorWidth * 0.5f, 0.0f, 0.0f));
    SceneObject& leaf = runtime.CreateObject("Leaf", &hinge);
    leaf.transform().SetLocalPosition(Vec3(kDoorWidth * 0.5f, kDoorHeight * 0.5f, 0.0f));
    MeshDrawer& drawer = *leaf.Add<MeshDrawer>();
    drawer.size = Vec3(kDoorWidth - 0.05f, kDoorHeight - 0.05f, 0.06f);
    drawer.SetMaterial(builder.Look(Surface::Door));
    leaf.SetLayer(PhysicsLayers::kIgnoreRaycast);
    leaf.Add<BoxCollider>()->SetSize(drawer.size);
    Animation& animation = *door.Add<Animation>();
    animation.playOnStart = false;
    animation.AddClip(AnimationClip("NewDoorOpen")
                          .RotationEuler("Hinge", {{0.0f, Vec3(0.0f)}, {kDoorTime, Vec3(0, kDoorSwing, 0)}}));
    animation.AddClip(AnimationClip("NewDoorClose")
                          .RotationEuler("Hinge", {{0.0f, Vec3(0, kDoorSwing, 0)}, {kDoorTime, Vec3(0.0f)}}));
    SceneObject& trigger = runtime.CreateObject("DoorTrigger", &door);
    trigger.transform().SetLocalPosition(Vec3(0.0f, 1.0f, 0.0f));
    BoxCollider& volume = *trigger.Add<BoxCollider>();
    // 1.3 m either side of the doorway: clear of the car parked on the drive by the side door.
    volume.SetSize(Vec3(kDoorWidth + 0.6f, 2.0f, 2.6f));
    volume.SetSensor(true);
    return door;
}

void Furniture(WorldBuilder& b, SceneObject& house) {
    SceneObject& rooms = b.Group(&house, "Furniture");
    // Children's room: two beds against the north wall, heads to the wall.
    for (const float x : {-8.0f, -5.5f}) {
        SceneObject& bed = b.Box(rooms, "Bed", Vec3(x, 0.25f, 6.6f), Vec3(1.1f, 0.5f, 2.1f), Surface::Bed);
        b.Box(bed, "Pillow", Vec3(x, 0.55f, 7.3f), Vec3(0.8f, 0.15f, 0.45f), Surface::Kerb, Nav::None);
    }
    // Kitchen: the counter along the north wall with the stove in it, a fridge in the corner.
    b.Box(rooms, "Counter", Vec3(7.0f, 0.45f, 7.5f), Vec3(5.0f, 0.9f, 0.7f), Surface::Tiles);
    SceneObject& stove =
        b.Box(rooms, "Stove", Vec3(10.2f, 0.45f, 7.45f), Vec3(1.0f, 0.9f, 0.8f), Surface::Stove);
    b.Box(stove, "Hob", Vec3(10.2f, 0.92f, 7.45f), Vec3(0.8f, 0.04f, 0.6f), Surface::Marker, Nav::None);
    b.Box(rooms, "Fridge", Vec3(11.3f, 1.0f, 7.4f), Vec3(0.9f, 2.0f, 0.8f), Surface::Kerb);
    // Dining room: the table with four chairs.
    b.Box(rooms, "DiningTable", Vec3(7.0f, 0.38f, -4.0f), Vec3(2.4f, 0.76f, 1.2f), Surface::Furniture);
    for (const Vec2 chair : {Vec2(6.2f, -5.1f), Vec2(7.8f, -5.1f), Vec2(6.2f, -2.9f), Vec2(7.8f, -2.9f)}) {
        b.Box(rooms, "Chair", Vec3(chair.x, 0.23f, chair.y), Vec3(0.5f, 0.46f, 0.5f), Surface::Furniture);
    }
    // Living room: a sofa and a low table.
    b.Box(rooms, "Sofa", Vec3(-7.0f, 0.4f, -7.2f), Vec3(3.0f, 0.8f, 0.9f), Surface::Bed);
    b.Box(rooms, "LowTable", Vec3(-7.0f, 0.22f, -5.0f), Vec3(1.4f, 0.44f, 0.8f), Surface::Furniture);
}

// The home side's ground around the house (grass, the house stands on it), the drive to the street
// and the pond east of the house: 40 x 40 m, its bed 1.8 m down, a sloping west bank to walk out on.
void BuildGarden(WorldBuilder& b, SceneObject& world, LevelManager& manager) {
    SceneObject& garden = b.Group(&world, "HomeGround");
    // The house's floors cover its footprint just above this ground: the grass is drawn only round the
    // house, so the software renderer does not rasterise the hidden part under the floors every frame
    // (the whole of it still carries the walking). Its own renderer draws the part south of the house.
    constexpr float kX0 = -200.0f, kZ0 = -60.0f, kX1 = 40.0f, kZ1 = 24.0f;
    SceneObject& west = b.Ground(garden, "GardenWest", kX0, kZ0, kX1, kZ1, 0.0f, Surface::Grass);
    const Vec3 middle((kX0 + kX1) * 0.5f, 0.0f, (kZ0 + kZ1) * 0.5f);
    const auto lawn = [&](MeshDrawer& drawer, float x0, float z0, float x1, float z1) {
        drawer.size = Vec3(x1 - x0, 1.0f, z1 - z0);
        drawer.center = Vec3((x0 + x1) * 0.5f, 0.0f, (z0 + z1) * 0.5f) - middle;
        drawer.SetMaterial(b.Look(Surface::Grass));
        drawer.isStatic = true;
    };
    const auto piece = [&](const char* name) -> MeshDrawer& {
        return *b.runtime().CreateObject(name, &west).Add<MeshDrawer>();
    };
    lawn(*west.Get<MeshDrawer>(), kX0, kZ0, kX1, -kHalfDepth);
    lawn(piece("LawnNorth"), kX0, kHalfDepth, kX1, kZ1);
    lawn(piece("LawnWest"), kX0, -kHalfDepth, -kHalfWidth, kHalfDepth);
    lawn(piece("LawnEast"), kHalfWidth, -kHalfDepth, kX1, kHalfDepth);
    b.Ground(garden, "GardenEast", 80.0f, -60.0f, 200.0f, 24.0f, 0.0f, Surface::Grass);
    b.Ground(garden, "PondSouth", 40.0f, -60.0f, 80.0f, -20.0f, 0.0f, Surface::Grass);
    b.Ground(garden, "PondNorth", 40.0f, 20.0f, 80.0f, 24.0f, 0.0f, Surface::Grass);
    b.Ramp(garden, "PondBank", Vec3(40.0f, 0.0f, 0.0f), Vec3(48.0f, -kPondDepth, 0.0f), 40.0f, Surface::Sand);
    b.Ground(garden, "PondBed", 48.0f, -20.0f, 80.0f, 20.0f, -kPondDepth, Surface::Sand, Nav::None);
    // Posts round the pond, a metre apart: a swimmer walks in between them and out again over the west
    // bank, but the car, wider than the gaps, never rolls into a pit whose other sides are walls.
    const Vec2 corners[] = {{39.8f, -20.3f}, {39.8f, 20.3f}, {80.3f, 20.3f}, {80.3f, -20.3f}};
    for (int side = 0; side < 4; ++side) {
        b.Posts(garden, "PondPosts", corners[side], corners[(side + 1) % 4], kPondPostGap);
    }
    // The drive from the kitchen's side door to the street, and the paths to the front and back doors.
    const auto path = [&](const char* name, float x0, float z0, float x1, float z1) {
        SceneObject& piece = b.runtime().CreateObject(name, &garden);
        piece.transform().SetLocalPosition(Vec3((x0 + x1) * 0.5f, 0.012f, (z0 + z1) * 0.5f));
        MeshDrawer& drawer = *piece.Add<MeshDrawer>();
        drawer.size = Vec3(x1 - x0, 0.02f, z1 - z0);
        drawer.SetMaterial(b.Look(Surface::Pavement));
        drawer.isStatic = true;
    };
    path("Drive", 13.0f, -4.0f, 19.0f, 24.0f);
    path("FrontPath", -1.0f, kHalfDepth, 1.0f, 24.0f);
    path("BackPath", -1.0f, -20.0f, 1.0f, -kHalfDepth);
    for (const Vec3 at : {Vec3(-20, 0, 14), Vec3(-30, 0, -10), Vec3(24, 0, -14), Vec3(-16, 0, -22),
                          Vec3(30, 0, 16), Vec3(90, 0, -10), Vec3(-45, 0, 5)}) {
        b.Tree(garden, at);
    }
    b.Fence(garden, {-20.0f, -30.0f}, {30.0f, -30.0f});
    // Where the people walk: round the house and through it, up to the street.
    b.Walkway(garden, "HomeWalkway", -40.0f, -40.0f, 38.0f, 24.0f);
    // The drive, where the car's route runs from the house to the street.
    b.RoadLane(garden, "DriveLane", 14.0f, -4.0f, 18.0f, 24.0f);

    // The pond's surface and its swimming volume (the volume itself comes with the player's rig).
    SceneObject& water = b.Group(&world, "WaterProDaytime");
    water.transform().SetLocalPosition(Vec3(60.0f, kPondSurface, 0.0f));
    MeshDrawer& surface = *water.Add<MeshDrawer>();
    surface.shape = MeshDrawer::Shape::Plane;
    surface.size = Vec3(40.0f, 0.0f, 40.0f);
    // The ripples' picture, tinted and see-through; its scrolling offset moves the ripples.
    const auto look = Material::Make("Water", Vec4(0.55f, 0.75f, 1.0f, 0.8f));
    look->textureName = "texture/water";
    look->texture = Resources::LoadPicture("texture/water");
    look->SetTextureScale(Material::kMainTexture, Vec2(4.0f));
    surface.SetMaterial(look);
    manager.Water = &water;
}

} // namespace

void BuildHouse(WorldBuilder& b, SceneObject& world, LevelManager& manager) {
    Runtime& runtime = b.runtime();
    SceneObject& house = b.Group(&world, "PlayerHouse");
    manager.PlayerHouse = &house;

    // Floors are drawn just above the garden's ground, which carries the walking.
    const auto floor = [&](const char* name, float x0, float z0, float x1, float z1, Surface look) {
        SceneObject& piece = runtime.CreateObject(name, &house);
        piece.transform().SetLocalPosition(Vec3((x0 + x1) * 0.5f, 0.01f, (z0 + z1) * 0.5f));
        MeshDrawer& drawer = *piece.Add<MeshDrawer>();
        drawer.size = Vec3(x1 - x0, 0.02f, z1 - z0);
        drawer.SetMaterial(b.Look(look));
        drawer.isStatic = true;
    };
    floor("FloorWest", -kHalfWidth, -kHalfDepth, -kHall, kHalfDepth, Surface::Floor);
    floor("FloorHall", -kHall, -kHalfDepth, kHall, kHalfDepth, Surface::Floor);
    floor("FloorKitchen", kHall, 0.0f, kHalfWidth, kHalfDepth, Surface::Tiles);
    floor("FloorDining", kHall, -kHalfDepth, kHalfWidth, 0.0f, Surface::Floor);

    const auto& plaster = b.Look(Surface::Wall);
    const auto& inner = b.Look(Surface::InnerWall);
    manager.TransparentWall = Material::Make("TransparentWall", Vec4(0.92f, 0.88f, 0.8f, 0.3f));
    const auto room3 = Material::Make("Room3Wall", Vec4(0.75f, 0.85f, 0.95f, 1.0f));
    const float w = kHalfWidth;
    const float d = kHalfDepth;
    // Outer walls: the front (north) with the front door in the hall, the back (south) with the back
    // door to the garden and the pond, the east one with the kitchen's side door to the drive. They stay
    // solid and drawn in every level: nothing switches them, so the house is always closed to the garden.
    NamedWall(b, house, "ChildrenFrontWall", {-w, d}, {-kHall, d}, 0, 0, plaster);
    NamedWall(b, house, "FrontWall", {-kHall, d}, {kHall, d}, kHall, kDoorWidth, plaster);
    NamedWall(b, house, "KitchenFrontWall", {kHall, d}, {w, d}, 0, 0, plaster);
    manager.Wall1 = &NamedWall(b, house, "Wall1", {-w, -d}, {-kHall, -d}, 0, 0, plaster);
    NamedWall(b, house, "BackWall", {-kHall, -d}, {kHall, -d}, kHall, kDoorWidth, plaster);
    manager.Wall2 = &NamedWall(b, house, "Wall2", {kHall, -d}, {w, -d}, 0, 0, plaster);
    manager.Wall3 = &NamedWall(b, house, "Wall3", {w, -d}, {w, d}, 12.0f, kDoorWidth, plaster);
    NamedWall(b, house, "WestWall", {-w, -d}, {-w, d}, 0, 0, plaster);
    // Inner walls, each with its door: children's room and kitchen off the hall's north half, living
    // and dining rooms off its south half, kitchen to dining, children's room to living room. The ones
    // the see-through volumes open are the walls a camera trailing the player looks through on the
    // levels' routes: the hall's walls beside the doors she walks through, and the kitchen's wall to the
    // dining room.
    manager.Room1WallInside =
        &NamedWall(b, house, "Room1WallInside", {-kHall, 0}, {-kHall, d}, 4.0f, kDoorWidth, inner);
    manager.Room1WallOutside =
        &NamedWall(b, house, "Room1WallOutside", {kHall, 0}, {kHall, d}, 4.0f, kDoorWidth, inner);
    manager.Level6Wall2 =
        &NamedWall(b, house, "Level6Wall2", {-kHall, -d}, {-kHall, 0}, 4.0f, kDoorWidth, inner);
    manager.Room2WallOutside =
        &NamedWall(b, house, "Room2WallOutside", {kHall, -d}, {kHall, 0}, 4.0f, kDoorWidth, inner);
    manager.RoomWall3 = &NamedWall(b, house, "RoomWall3", {kHall, 0}, {w, 0}, 5.0f, 2.0f, room3);
    NamedWall(b, house, "LivingWall", {-w, 0}, {-kHall, 0}, 5.0f, kDoorWidth, inner);

    SceneObject& doors = b.Group(&house, "Doors");
    Door(b, doors, "FrontDoor", {0.0f, d}, 0.0f);
    Door(b, doors, "BackDoor", {0.0f, -d}, 0.0f);
    Door(b, doors, "SideDoor", {w, 4.0f}, 90.0f);
    Door(b, doors, "ChildrenDoor", {-kHall, 4.0f}, 90.0f);
    Door(b, doors, "KitchenDoor", {kHall, 4.0f}, 90.0f);
    Door(b, doors, "LivingDoor", {-kHall, -4.0f}, 90.0f);
    Door(b, doors, "DiningDoor", {kHall, -4.0f}, 90.0f);
    Door(b, doors, "LivingRoomDoor", {-7.0f, 0.0f}, 0.0f);

    // The see-through volumes, each in the doorway before the walls it opens: into the children's room
    // (the hall's walls on either side of it), into the kitchen (levels 1 and 6), through to the dining
    // room and back, and the living room's door on the way out in level 6. None opens an outer wall.
    SceneObject& seeThrough = b.Group(&house, "SeeThroughVolumes");
    b.Volume(seeThrough, "SeeThroughRoom1", Vec3(-3.0f, 1.0f, 4.0f), Vec3(1.6f, 2.0f, 1.6f));
    b.Volume(seeThrough, "SeeThroughKitchen", Vec3(3.0f, 1.0f, 4.0f), Vec3(1.6f, 2.0f, 1.6f));
    b.Volume(seeThrough, "SeeThroughRoom3", Vec3(7.0f, 1.0f, 1.0f), Vec3(2.4f, 2.0f, 1.6f));
    b.Volume(seeThrough, "SeeThroughRoom3Back", Vec3(7.0f, 1.0f, -1.6f), Vec3(4.0f, 2.0f, 2.8f));
    b.Volume(seeThrough, "SeeThroughLevel6", Vec3(-3.0f, 1.0f, -4.0f), Vec3(1.6f, 2.0f, 1.6f));
    manager.Level6Collider =
        &b.Volume(house, "Level6Collider", Vec3(0.0f, 1.0f, -6.5f), Vec3(3.6f, 2.0f, 2.0f));

    Furniture(b, house);
    BuildGarden(b, world, manager);
}

} // namespace scenes::world
