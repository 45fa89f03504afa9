/*
 * Assembles the world's scenery from simple shapes, giving each piece what it needs of a drawn
 * mesh, a box collider, a navigation source and the "ground" tag. The constructor first makes one
 * material per Surface, and the pieces drawn afterwards share them. Most methods go through the
 * same helpers: Piece places an object under its parent, Draw makes it visible, and Solid adds the
 * collider and the navigation source. Larger things are put together from Box or from child
 * pieces. Positions handed to Piece are local to the parent, and a Vec2 holds x and z, so its y is
 * the world's Z.
 */
#include "scenes/world/WorldBuilder.h"

#include "objectives/Rotater.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Picture.h"
#include "platform/Runtime.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "scenes/world/SurfacePictures.h"

namespace scenes::world {

namespace {

constexpr float kBoundHeight = 30.0f;
constexpr float kBoundThickness = 2.0f;
constexpr float kPavementHeight = 0.08f; // a kerb the player and the car roll over without noticing
// Both the thickness of painted markings and the height by which a road's top stands above the
// level it is given.
constexpr float kDecal = 0.02f;

// One row of kLooks. Rows are found by the Surface value used as an index, so their order has to
// follow the enum; a row out of place gives its colour to another surface.
struct LookSpec {
    const char* name;
    Vec4 colour;
};

// Greybox colours chosen apart from each other: green grass, dark asphalt, pale pavement, warm floors,
// cream walls, brown doors, blue water (the pond's own material), orange markers.
constexpr std::array<LookSpec, static_cast<std::size_t>(Surface::Count)> kLooks{{
    {"Grass", {0.36f, 0.62f, 0.3f, 1.0f}},
    {"Road", {0.25f, 0.25f, 0.28f, 1.0f}},
    {"LaneLine", {0.95f, 0.85f, 0.3f, 1.0f}},
    {"Crossing", {1.0f, 1.0f, 1.0f, 1.0f}},
    {"Pavement", {0.72f, 0.7f, 0.66f, 1.0f}},
    {"Kerb", {0.9f, 0.9f, 0.88f, 1.0f}},
    {"Floor", {0.7f, 0.5f, 0.32f, 1.0f}},
    {"Tiles", {0.82f, 0.84f, 0.86f, 1.0f}},
    {"HouseWall", {0.92f, 0.88f, 0.8f, 1.0f}},
    {"InnerWall", {0.95f, 0.8f, 0.62f, 1.0f}},
    {"Door", {0.5f, 0.28f, 0.12f, 1.0f}},
    {"Building", {0.78f, 0.66f, 0.55f, 1.0f}},
    {"BuildingDark", {0.55f, 0.6f, 0.68f, 1.0f}},
    {"Roof", {0.65f, 0.25f, 0.2f, 1.0f}},
    {"Furniture", {0.6f, 0.42f, 0.26f, 1.0f}},
    {"Stove", {0.3f, 0.3f, 0.32f, 1.0f}},
    {"Bed", {0.45f, 0.6f, 0.9f, 1.0f}},
    {"Trunk", {0.42f, 0.3f, 0.18f, 1.0f}},
    {"Leaves", {0.2f, 0.48f, 0.22f, 1.0f}},
    {"Lamp", {1.0f, 0.95f, 0.7f, 1.0f}},
    {"Metal", {0.4f, 0.42f, 0.45f, 1.0f}},
    {"ParkedCarPaint", {0.3f, 0.5f, 0.75f, 1.0f}},
    {"BusPaint", {0.95f, 0.75f, 0.15f, 1.0f}},
    {"Sand", {0.86f, 0.8f, 0.6f, 1.0f}},
    {"FountainWater", {0.25f, 0.5f, 0.85f, 1.0f}},
    {"Rock", {0.55f, 0.52f, 0.48f, 1.0f}},
    {"Marker", {1.0f, 0.5f, 0.1f, 1.0f}},
}};

// White bars across a crossing, dark gaps between: drawn on the crossing's box, one bar per 1.2 m.
std::shared_ptr<const Picture> ZebraStripes() {
    constexpr int kSize = 16;
    auto picture = std::make_shared<Picture>(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // The picture varies only along x: the left half is the bar and the right half the
            // gap, so each repeat of the texture adds one bar.
            const bool bar = x < kSize / 2;
            std::uint8_t* p = picture->Pixel(x, y);
            const std::uint8_t value = bar ? 240 : 64;
            p[0] = value;
            p[1] = value;
            // The gap gets a little more blue (64, 64, 70), while the bar stays neutral.
            p[2] = static_cast<std::uint8_t>(value + (bar ? 0 : 6));
            p[3] = 255;
        }
    }
    return picture;
}

// Creates an object and places it relative to its parent. A heading of zero leaves the rotation as
// created, so a child follows its parent's heading.
SceneObject& Piece(Runtime& runtime, SceneObject& parent, const std::string& name, const Vec3& centre,
                   float heading) {
    SceneObject& object = runtime.CreateObject(name, &parent);
    object.transform().SetLocalPosition(centre);
    if (heading != 0.0f) {
        object.transform().SetLocalEuler(Vec3(0.0f, heading, 0.0f));
    }
    return object;
}

void Draw(SceneObject& object, const Vec3& size, const std::shared_ptr<Material>& look,
          MeshDrawer::Shape shape = MeshDrawer::Shape::Box) {
    MeshDrawer& drawer = *object.Add<MeshDrawer>();
    drawer.shape = shape;
    drawer.size = size;
    drawer.SetMaterial(look);
    // The world's blocks stand where they are built; the few that game code moves or switches (doors,
    // the level manager's walls) the renderer notices and draws on their own.
    drawer.isStatic = true;
}

// The collider is added in every case; the tag and the navigation source are separate choices.
// Ground and Ramp pass walkable as true even with Nav::None, which gives a surface tagged as
// ground that adds nothing to the navigation mesh.
void Solid(SceneObject& object, const Vec3& size, Nav nav, bool walkable) {
    object.Add<BoxCollider>()->SetSize(size);
    if (walkable) {
        object.SetTag("ground");
    }
    if (nav != Nav::None) {
        NavMeshSource& source = *object.Add<NavMeshSource>();
        source.kind = nav == Nav::Walk ? NavGeometry::Kind::Walkable : NavGeometry::Kind::Obstacle;
        source.size = size;
    }
}

// The side of the square box that fits inside a round post or trunk `diameter` across: its collider,
// so that whatever stops against it stops against what is drawn, never at a corner beside it.
float InsideRound(float diameter) {
    // 0.7071 is one over the square root of two, so the box's diagonal equals the diameter: a 0.4
    // m trunk gets a box about 0.28 m wide whose corners just touch the drawn circle.
    return diameter * 0.7071f;
}

// Heading (degrees about +Y, clockwise from +Z) of the direction from a to b.
float HeadingOf(const Vec2& a, const Vec2& b) {
    // The x difference comes first in atan2 because zero degrees points along +Z: a step towards
    // +Z gives 0, and a step towards +X gives 90.
    return glm::degrees(std::atan2(b.x - a.x, b.y - a.y));
}

} // namespace

WorldBuilder::WorldBuilder(Runtime& runtime) : m_runtime(runtime) {
    for (std::size_t i = 0; i < kLooks.size(); ++i) {
        // Pieces hold these same materials, so changing one later changes everything already drawn
        // with that surface.
        m_looks[i] = Material::Make(kLooks[i].name, kLooks[i].colour);
    }
    // This has to follow the loop above, which creates the material being changed here.
    auto& crossing = m_looks[static_cast<std::size_t>(Surface::Crossing)];
    crossing->texture = ZebraStripes();
    // Six bars across a 12 m street.
    crossing->SetTextureScale(Material::kMainTexture, Vec2(6.0f, 1.0f));
    // The surfaces a player walks and drives on, and the rooms' walls, carry their pictures laid by the
    // metre: the blocks vary in size, and a picture stretched once over each would not match its
    // neighbour's. Roads take the lineless tarmac, as their own centre line is drawn on them.
    struct Laid {
        Surface surface;
        const char* texture;
        float metres;
    };
    constexpr std::array<Laid, 6> kLaid{{{Surface::Grass, "grass", 6.0f},
                                         {Surface::Road, "tarmac", 5.0f},
                                         {Surface::Pavement, "pavement", 2.4f},
                                         {Surface::Floor, "wood", 2.0f},
                                         {Surface::InnerWall, "wallpaper", 2.5f},
                                         {Surface::Wall, "plaster", 3.0f}}};
    for (const Laid& laid : kLaid) {
        const auto source = SurfacePictures::MaterialOf(laid.texture);
        // Without a picture the surface simply keeps its plain colour from kLooks.
        if (!source) {
            continue;
        }
        // The picture is copied onto the builder's own material, so the colour from kLooks stays
        // and the material shared through SurfacePictures is left unchanged.
        Material& look = *m_looks[static_cast<std::size_t>(laid.surface)];
        look.textureName = source->textureName;
        look.texture = source->texture;
        look.worldTile = laid.metres;
    }
}

const std::shared_ptr<Material>& WorldBuilder::Look(Surface surface) const {
    // The index is not checked, so the value must be a real surface and not Surface::Count.
    return m_looks[static_cast<std::size_t>(surface)];
}

SceneObject& WorldBuilder::Group(SceneObject* parent, const std::string& name) {
    return m_runtime.CreateObject(name, parent);
}

// The position is the box's centre, not its foot: a wall 5 m high standing on level 0 needs a
// centre at 2.5. Only Nav::Walk earns the "ground" tag here, so a caller that wants a drivable box
// outside the navigation mesh sets the tag itself, as Road does.
SceneObject& WorldBuilder::Box(SceneObject& parent, const std::string& name, const Vec3& centre,
                               const Vec3& size, Surface look, Nav nav, float heading) {
    SceneObject& object = Piece(m_runtime, parent, name, centre, heading);
    Draw(object, size, Look(look));
    Solid(object, size, nav, nav == Nav::Walk);
    return object;
}

// Adds to the navigation mesh only: there is no mesh and no collider, so something else must
// provide the floor people stand on. The source is a slab 1 m thick whose upper face lies at
// `top`, and the two corners may come in any order.
SceneObject& WorldBuilder::Walkway(SceneObject& parent, const std::string& name, float x0, float z0, float x1,
                                   float z1, float top) {
    SceneObject& object =
        Piece(m_runtime, parent, name, Vec3((x0 + x1) * 0.5f, top - 0.5f, (z0 + z1) * 0.5f), 0.0f);
    NavMeshSource& source = *object.Add<NavMeshSource>();
    source.size = Vec3(std::abs(x1 - x0), 1.0f, std::abs(z1 - z0));
    return object;
}

SceneObject& WorldBuilder::RoadLane(SceneObject& parent, const std::string& name, float x0, float z0,
                                    float x1, float z1, float top) {
    SceneObject& lane = Walkway(parent, name, x0, z0, x1, z1, top);
    // Get relies on the source Walkway has just added; only the area type differs from a plain
    // walkway.
    lane.Get<NavMeshSource>()->area = NavArea::kRoad;
    return lane;
}

// Lays a slab 1 m thick with its upper face at `top`, hence the centre half a metre lower. It is
// tagged as ground whatever `nav` says; `nav` decides only whether the navigation mesh sees it.
SceneObject& WorldBuilder::Ground(SceneObject& parent, const std::string& name, float x0, float z0, float x1,
                                  float z1, float top, Surface look, Nav nav) {
    const Vec3 size(std::abs(x1 - x0), 1.0f, std::abs(z1 - z0));
    SceneObject& object =
        Piece(m_runtime, parent, name, Vec3((x0 + x1) * 0.5f, top - 0.5f, (z0 + z1) * 0.5f), 0.0f);
    Draw(object, size, Look(look));
    Solid(object, size, nav, true);
    return object;
}

// `low` and `high` are the ends of the upper face's middle line, and the body hangs `depth` below
// it. A climb of 8 m over 60 m of flat distance gives a box about 60.5 m long pitched by about
// -7.6 degrees.
SceneObject& WorldBuilder::Ramp(SceneObject& parent, const std::string& name, const Vec3& low,
                                const Vec3& high, float width, Surface look, Nav nav, float depth) {
    const Vec3 run = high - low;
    const float length = glm::length(run);
    const float flat = std::sqrt(run.x * run.x + run.z * run.z);
    const float pitch = -glm::degrees(std::atan2(run.y, flat)); // a positive pitch tips the nose down
    const float heading = HeadingOf(Vec2(low.x, low.z), Vec2(high.x, high.z));
    const Quat rotation = math::FromEuler(Vec3(pitch, heading, 0.0f));
    // The shift by half the depth runs along the tilted box's own down direction; a shift straight
    // down would move the upper face off the line from `low` to `high`.
    const Vec3 centre = (low + high) * 0.5f - rotation * Vec3(0.0f, depth * 0.5f, 0.0f);
    // Piece can only set a heading, so the object is made directly here to take the pitch as well.
    SceneObject& object = m_runtime.CreateObject(name, &parent);
    object.transform().SetLocalPosition(centre);
    object.transform().SetLocalRotation(rotation);
    const Vec3 size(width, depth, length);
    Draw(object, size, Look(look));
    Solid(object, size, nav, true);
    return object;
}

// Builds a wall from a to b out of up to three boxes around a door opening. `doorAt` is the
// distance from a to the door's middle: with a 10 m wall, doorAt 3 and doorWidth 1, the left part
// covers 0 to 2.5, the right part 3.5 to 10, and the lintel the space between them above 2.3 m.
// The points must differ, since the direction is divided by the length.
SceneObject& WorldBuilder::WallWithDoor(SceneObject& parent, const std::string& name, const Vec2& a,
                                        const Vec2& b, float doorAt, float doorWidth, float height,
                                        Surface look, float floor, float thickness) {
    // The holder stays at the parent's origin without a turn, so the parts can use the parent's
    // coordinates directly.
    SceneObject& wall = Piece(m_runtime, parent, name, Vec3(0.0f), 0.0f);
    const float length = glm::length(b - a);
    const Vec2 along = (b - a) / length;
    const float heading = HeadingOf(a, b);
    const auto segment = [&](const std::string& part, float from, float to, float bottom, float top) {
        // Slivers under a centimetre are left out, which covers a door right at the wall's end and
        // a wall no higher than the door, where no lintel is needed.
        if (to - from < 0.01f || top - bottom < 0.01f) {
            return;
        }
        const Vec2 middle = a + along * ((from + to) * 0.5f);
        Box(wall, part, Vec3(middle.x, floor + (bottom + top) * 0.5f, middle.y),
            Vec3(thickness, top - bottom, to - from), look, Nav::Block, heading);
    };
    // A width of zero or less means an unbroken wall, and `doorAt` is ignored.
    if (doorWidth <= 0.0f) {
        segment(name + "Part", 0.0f, length, 0.0f, height);
        return wall;
    }
    constexpr float kDoorHeight = 2.3f;
    segment(name + "Left", 0.0f, doorAt - doorWidth * 0.5f, 0.0f, height);
    segment(name + "Right", doorAt + doorWidth * 0.5f, length, 0.0f, height);
    segment(name + "Lintel", doorAt - doorWidth * 0.5f, doorAt + doorWidth * 0.5f, kDoorHeight, height);
    return wall;
}

// Lays a road box from a to b with a centre line and, when `pavement` is above zero, a raised
// pavement with a kerb on both sides. The points must differ. Nothing here enters the navigation
// mesh; callers add RoadLane or Walkway where routes should run.
SceneObject& WorldBuilder::Road(SceneObject& parent, const std::string& name, const Vec2& a, const Vec2& b,
                                float width, float pavement, float top) {
    const float length = glm::length(b - a);
    const Vec2 along = (b - a) / length;
    // Points to the right of the direction of travel: heading towards +Z, it is +X. A positive `s`
    // below is therefore the right-hand pavement.
    const Vec2 side(along.y, -along.x);
    const float heading = HeadingOf(a, b);
    const Vec2 middle = (a + b) * 0.5f;
    // Its top a little above the grass it crosses.
    SceneObject& road = Box(parent, name, Vec3(middle.x, top + kDecal - 0.5f, middle.y),
                            Vec3(width, 1.0f, length), Surface::Road, Nav::None, heading);
    // Box tags only what is Nav::Walk, so the road and its pavements are tagged by hand.
    road.SetTag("ground");
    // A child of the road, so its position is local: 0.5 is the road box's upper face. It has no
    // collider, so wheels do not bump over it.
    SceneObject& line = Piece(m_runtime, road, "LaneLine", Vec3(0.0f, 0.5f + kDecal * 0.5f, 0.0f), 0.0f);
    Draw(line, Vec3(0.25f, kDecal, length), Look(Surface::LaneLine));
    if (pavement > 0.0f) {
        for (const float s : {-1.0f, 1.0f}) {
            // For an 8 m road with 3 m pavements the offset is 5.5 m, so the pavement reaches from
            // 4 m to 7 m and starts exactly where the road ends.
            const Vec2 at = middle + side * (s * (width + pavement) * 0.5f);
            SceneObject& walk = Box(parent, name + (s < 0 ? "PavementL" : "PavementR"),
                                    Vec3(at.x, top + kPavementHeight - 0.5f, at.y),
                                    Vec3(pavement, 1.0f, length), Surface::Pavement, Nav::None, heading);
            walk.SetTag("ground");
            // The sign is turned round because the kerb belongs on the side facing the road. On a
            // 3 m pavement it sits 1.35 m from the middle, and its 0.3 m width ends flush with the
            // pavement's edge.
            SceneObject& kerb = Piece(m_runtime, walk, "Kerb",
                                      Vec3(-s * (pavement * 0.5f - 0.15f), 0.5f + kDecal * 0.5f, 0.0f), 0.0f);
            Draw(kerb, Vec3(0.3f, kDecal, length), Look(Surface::Kerb));
        }
    }
    return road;
}

// A drawn marking only, without collider or navigation source. `along` gives a direction, so its
// length does not matter.
SceneObject& WorldBuilder::Crossing(SceneObject& parent, const Vec2& at, const Vec2& along, float roadWidth) {
    SceneObject& crossing =
        Piece(m_runtime, parent, "Crossing", Vec3(at.x, kDecal * 0.5f, at.y), HeadingOf(Vec2(0.0f), along));
    // Four metres deep along the road, the road's width across it: the bars run along the road.
    MeshDrawer& drawer = *crossing.Add<MeshDrawer>();
    drawer.size = Vec3(roadWidth, kDecal, 4.0f);
    drawer.SetMaterial(Look(Surface::Crossing));
    drawer.isStatic = true;
    return crossing;
}

// `at` is the foot of the trunk, and the parts scale with `height`: at 5 m the trunk ends at 2.5 m
// and the crown spans about 1.9 m to 4.9 m, overlapping it so that no gap shows. Only the trunk
// has a collider, so the crown blocks nothing.
SceneObject& WorldBuilder::Tree(SceneObject& parent, const Vec3& at, float height) {
    SceneObject& tree = Piece(m_runtime, parent, "Tree", at, 0.0f);
    SceneObject& trunk = Piece(m_runtime, tree, "Trunk", Vec3(0.0f, height * 0.25f, 0.0f), 0.0f);
    Draw(trunk, Vec3(0.4f, height * 0.5f, 0.4f), Look(Surface::Trunk), MeshDrawer::Shape::Cylinder);
    trunk.Add<BoxCollider>()->SetSize(Vec3(InsideRound(0.4f), height * 0.5f, InsideRound(0.4f)));
    SceneObject& crown = Piece(m_runtime, tree, "Crown", Vec3(0.0f, height * 0.68f, 0.0f), 0.0f);
    Draw(crown, Vec3(height * 0.45f, height * 0.6f, height * 0.45f), Look(Surface::Leaves),
         MeshDrawer::Shape::Sphere);
    return tree;
}

SceneObject& WorldBuilder::TurningSign(SceneObject& parent, const std::string& name, const Vec3& at,
                                       float height) {
    SceneObject& sign = Piece(m_runtime, parent, name, at, 0.0f);
    SceneObject& post = Piece(m_runtime, sign, "Post", Vec3(0.0f, height * 0.5f, 0.0f), 0.0f);
    Draw(post, Vec3(0.15f, height, 0.15f), Look(Surface::Metal), MeshDrawer::Shape::Cylinder);
    post.Add<BoxCollider>()->SetSize(Vec3(InsideRound(0.15f), height, InsideRound(0.15f)));
    // Half the board's 1.2 m height is added to the post's, so its lower edge rests on the post's
    // top.
    SceneObject& board = Piece(m_runtime, sign, "Board", Vec3(0.0f, height + 0.6f, 0.0f), 0.0f);
    Draw(board, Vec3(2.4f, 1.2f, 0.12f), Look(Surface::Marker));
    // The Rotater sits on the board alone, and the board has no collider, so the post and its
    // collider are left out of the turning.
    board.Add<Rotater>()->MoveSpeed = 40.0f;
    return sign;
}

SceneObject& WorldBuilder::Lamp(SceneObject& parent, const Vec3& at) {
    SceneObject& lamp = Piece(m_runtime, parent, "Lamp", at, 0.0f);
    SceneObject& post = Piece(m_runtime, lamp, "Post", Vec3(0.0f, 2.0f, 0.0f), 0.0f);
    Draw(post, Vec3(0.15f, 4.0f, 0.15f), Look(Surface::Metal), MeshDrawer::Shape::Cylinder);
    post.Add<BoxCollider>()->SetSize(Vec3(InsideRound(0.15f), 4.0f, InsideRound(0.15f)));
    // The globe's centre is only 0.1 m above the 4 m post, so it encloses the post's top. It is a
    // drawn shape with its own material; no light source is added.
    SceneObject& light = Piece(m_runtime, lamp, "Light", Vec3(0.0f, 4.1f, 0.0f), 0.0f);
    Draw(light, Vec3(0.45f), Look(Surface::Lamp), MeshDrawer::Shape::Sphere);
    return lamp;
}

SceneObject& WorldBuilder::Bench(SceneObject& parent, const Vec3& at, float heading) {
    SceneObject& bench = Piece(m_runtime, parent, "Bench", at, heading);
    // Each part is solid as drawn: what stops a car or a walker is what they see.
    const auto part = [&](const char* partName, const Vec3& at, const Vec3& size) {
        SceneObject& piece = Piece(m_runtime, bench, partName, at, 0.0f);
        Draw(piece, size, Look(Surface::Furniture));
        piece.Add<BoxCollider>()->SetSize(size);
    };
    // The heights build on each other: legs from 0 to 0.4, seat from 0.4 to 0.5, back from 0.5 to
    // 1.0. The back stands on the -Z side, so someone seated looks along the bench's heading.
    part("Seat", Vec3(0.0f, 0.45f, 0.0f), Vec3(1.8f, 0.1f, 0.5f));
    part("LegL", Vec3(-0.8f, 0.2f, 0.0f), Vec3(0.1f, 0.4f, 0.45f));
    part("LegR", Vec3(0.8f, 0.2f, 0.0f), Vec3(0.1f, 0.4f, 0.45f));
    part("Back", Vec3(0.0f, 0.75f, -0.22f), Vec3(1.8f, 0.5f, 0.08f));
    return bench;
}

// `at` is the point on the ground under the middle of the vehicle, and its front faces along the
// heading.
SceneObject& WorldBuilder::ParkedCar(SceneObject& parent, const std::string& name, const Vec3& at,
                                     float heading, bool bus) {
    SceneObject& car = Piece(m_runtime, parent, name, at, heading);
    // A bus is a single box and returns early, so the named parts and the navigation obstacle
    // below belong to cars only.
    if (bus) {
        SceneObject& body = Piece(m_runtime, car, "Bus", Vec3(0.0f, 1.7f, 0.0f), 0.0f);
        Draw(body, Vec3(2.5f, 3.0f, 11.0f), Look(Surface::BusPaint));
        body.Add<BoxCollider>()->SetSize(Vec3(2.5f, 3.0f, 11.0f));
        return car;
    }
    // Three boxes along the car, each its own collider: a bump at the back, the side or the front
    // tells which part was struck.
    const auto part = [&](const char* partName, float z, float length, float height) {
        SceneObject& piece = Piece(m_runtime, car, partName, Vec3(0.0f, 0.3f + height * 0.5f, z), 0.0f);
        Draw(piece, Vec3(1.7f, height, length), Look(Surface::CarPaint));
        piece.Add<BoxCollider>()->SetSize(Vec3(1.7f, height, length));
    };
    // The parts meet without a gap: Back covers z -2.1 to -1.1, Center -1.1 to 1.1 and Front 1.1
    // to 2.1, which adds up to the 4.2 m of the whole box below.
    part("Back", -1.6f, 1.0f, 0.9f);
    part("Center", 0.0f, 2.2f, 1.4f);
    part("Front", 1.6f, 1.0f, 0.8f);
    // The whole car's box, for whatever asks about the car as one thing: inside the drawn parts (as
    // wide as they are, as high as the bonnet), so it stops nothing the parts do not.
    const Vec3 whole(1.7f, 0.8f, 4.2f);
    SceneObject& body = Piece(m_runtime, car, "Body", Vec3(0.0f, 0.3f + whole.y * 0.5f, 0.0f), 0.0f);
    body.Add<BoxCollider>()->SetSize(whole);
    // Only the whole box enters the navigation mesh, so the car counts as one obstacle and not as
    // three.
    NavMeshSource& source = *body.Add<NavMeshSource>();
    source.kind = NavGeometry::Kind::Obstacle;
    source.size = whole;
    return car;
}

// `floor` is the level the fence stands on, and the ends a and b give its length and heading.
SceneObject& WorldBuilder::Fence(SceneObject& parent, const Vec2& a, const Vec2& b, float height,
                                 float floor) {
    const Vec2 middle = (a + b) * 0.5f;
    return Box(parent, "Fence", Vec3(middle.x, floor + height * 0.5f, middle.y),
               Vec3(0.12f, height, glm::length(b - a)), Surface::Furniture, Nav::Block, HeadingOf(a, b));
}

// Sets a row of posts from a to b, with one centred on each end, and spaces them so that the clear
// space between two neighbours is never more than `gap`.
SceneObject& WorldBuilder::Posts(SceneObject& parent, const std::string& name, const Vec2& a, const Vec2& b,
                                 float gap, float floor) {
    constexpr float kPost = 0.2f;
    constexpr float kPostHeight = 0.9f;
    SceneObject& row = Group(&parent, name);
    const float length = glm::length(b - a);
    // Rounding up keeps the openings within the limit: 10 m with a gap of 1.5 gives 10 / 1.7,
    // rounded up to 6 gaps, so 7 posts stand about 1.67 m apart with some 1.47 m clear. The
    // minimum of 1 keeps the division below valid when a and b coincide.
    const int gaps = std::max(1, static_cast<int>(std::ceil(length / (gap + kPost))));
    for (int i = 0; i <= gaps; ++i) {
        const Vec2 at = a + (b - a) * (static_cast<float>(i) / static_cast<float>(gaps));
        Box(row, "Post", Vec3(at.x, floor + kPostHeight * 0.5f, at.y), Vec3(kPost, kPostHeight, kPost),
            Surface::Trunk, Nav::None);
    }
    return row;
}

SceneObject& WorldBuilder::Bound(SceneObject& parent, const std::string& name, const Vec2& a, const Vec2& b,
                                 float floor) {
    constexpr float kHedgeHeight = 2.5f;
    const Vec2 middle = (a + b) * 0.5f;
    const float heading = HeadingOf(a, b);
    // The extra thickness carries the wall 1 m past each end, so two walls meeting at a corner
    // overlap and leave no notch.
    const float length = glm::length(b - a) + kBoundThickness;
    // The 2 m taken off the height lets the wall start below the floor: it reaches from 2 m under
    // `floor` to 28 m above it.
    SceneObject& bound =
        Piece(m_runtime, parent, name, Vec3(middle.x, floor + kBoundHeight * 0.5f - 2.0f, middle.y), heading);
    bound.Add<BoxCollider>()->SetSize(Vec3(kBoundThickness, kBoundHeight, length));
    // The wall's foot, drawn: a driver sees where the map ends before meeting it.
    SceneObject& hedge = Piece(m_runtime, bound, "Hedge", Vec3(0.0f), 0.0f);
    // This sets the world position, because the wall's own centre lies far above the hedge. It
    // lines up with the wall only while the parent's space matches the world's.
    hedge.transform().SetPosition(Vec3(middle.x, floor + kHedgeHeight * 0.5f, middle.y));
    Draw(hedge, Vec3(kBoundThickness, kHedgeHeight, length), Look(Surface::Leaves));
    return bound;
}

// An undrawn box set as a sensor, meant to notice what enters it rather than stop it; it adds
// nothing to the navigation mesh.
SceneObject& WorldBuilder::Volume(SceneObject& parent, const std::string& name, const Vec3& centre,
                                  const Vec3& size) {
    SceneObject& volume = Piece(m_runtime, parent, name, centre, 0.0f);
    BoxCollider& box = *volume.Add<BoxCollider>();
    box.SetSize(size);
    box.SetSensor(true);
    return volume;
}

} // namespace scenes::world
