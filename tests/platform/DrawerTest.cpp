/*
 * Checks the drawers and the materials they share: when a drawer counts as visible, how materials
 * are swapped and shared, and what boxes the shapes, custom triangles and lines give. Each test
 * gets a new host from the fixture, adds a drawer to an object and reads the result straight back,
 * with no frame run. Several tests also hand in bad values, such as NaN offsets or indices out of
 * range, and check that the earlier state survives.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/headless/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/render/LineDrawer.h"
#include "platform/render/MeshDrawer.h"

namespace {

class Renderers : public ::testing::Test {
protected:
    HeadlessHost host;
    // Bound to the host declared above it; members are initialised in order of declaration, so the
    // host must stay first.
    Runtime& rt = host.runtime();
};

TEST_F(Renderers, EnabledFlagAndActiveObjectMakeItVisible) {
    SceneObject& water = rt.CreateObject("Water");
    MeshDrawer* renderer = water.Add<MeshDrawer>();
    renderer->shape = MeshDrawer::Shape::Plane;
    EXPECT_TRUE(renderer->visible());
    renderer->SetEnabled(false);
    EXPECT_FALSE(renderer->visible());
    EXPECT_TRUE(water.IsActivatedSelf()) << "the object itself stays active";
    // Enabled again first, so that the inactive object alone is what hides the drawer in the next
    // check.
    renderer->SetEnabled(true);
    water.SetActivated(false);
    EXPECT_FALSE(renderer->visible());
    EXPECT_EQ(water.Get<Drawer>(), renderer) << "found as a Drawer";
}

TEST_F(Renderers, MaterialsAreSharedAndSwapped) {
    Drawer* wall1 = rt.CreateObject("Wall1").Add<MeshDrawer>();
    Drawer* wall2 = rt.CreateObject("Wall2").Add<MeshDrawer>();
    EXPECT_EQ(wall1->material(), nullptr);
    wall1->SetMaterial(Material::Make("Brick", Vec4(0.8f, 0.3f, 0.2f, 1.0f)));
    wall2->SetMaterial(Material::Make("Plaster"));
    const auto transparent = Material::Make("TransparentWall", Vec4(1.0f, 1.0f, 1.0f, 0.3f));

    // A copy of the pointer, not of the material. It keeps the brick alive when the first wall
    // changes to another material, and the colour set through it later shows on the second wall.
    const std::shared_ptr<Material> defaultWall = wall1->material(); // read, then given to another wall
    wall2->SetMaterial(defaultWall);
    EXPECT_EQ(wall2->material()->name, "Brick");
    wall1->SetMaterial(transparent);
    EXPECT_EQ(wall1->material()->name, "TransparentWall");
    EXPECT_EQ(wall2->material()->name, "Brick");
    defaultWall->color = Vec4(0.0f, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(wall2->material()->color, Vec4(0.0f, 1.0f, 0.0f, 1.0f)) << "shared, not copied";
    // Setting a material replaces the one in the first slot; two calls on this wall still leave
    // one entry.
    ASSERT_EQ(wall1->materials.size(), 1u);
}

TEST_F(Renderers, TextureOffsetsAndScalesByProperty) {
    Material material("Sign");
    EXPECT_EQ(material.baseTextureOffset(), Vec2(0.0f));
    EXPECT_EQ(material.GetTextureScale("_Detail"), Vec2(1.0f));
    material.SetMainTextureOffset({0.25f, 0.5f});
    material.SetTextureOffset("_Detail", {1.0f, 2.0f});
    // "_MainTex" names the same slot that the calls without a property name use, so each form must
    // read back what the other wrote.
    material.SetTextureScale("_MainTex", {2.0f, 3.0f});
    EXPECT_EQ(material.GetTextureOffset("_MainTex"), Vec2(0.25f, 0.5f));
    EXPECT_EQ(material.GetTextureOffset("_Detail"), Vec2(1.0f, 2.0f));
    EXPECT_EQ(material.GetTextureScale(), Vec2(2.0f, 3.0f));
    // Emptied first, so that any line found below was logged by the refused NaN offset.
    Log::Clear();
    material.SetMainTextureOffset({std::numeric_limits<float>::quiet_NaN(), 0.0f});
    EXPECT_EQ(material.baseTextureOffset(), Vec2(0.25f, 0.5f));
    EXPECT_FALSE(Log::Lines().empty());
}

TEST_F(Renderers, GreyboxShapesHaveBoundsInTheWorld) {
    struct Case {
        MeshDrawer::Shape shape;
        Vec3 size;
        Vec3 worldSize;
    };
    // The object's scale of 2 doubles each size. The capsule takes its depth from its width and
    // ignores the 9, so 0.5 gives 1 on both X and Z. The plane has no height, so its 5 becomes 0.
    const Case cases[] = {
        {MeshDrawer::Shape::Box, {1, 2, 3}, {2, 4, 6}},
        {MeshDrawer::Shape::Sphere, {1, 1, 1}, {2, 2, 2}},
        {MeshDrawer::Shape::Capsule, {0.5f, 2, 9}, {1, 4, 1}}, // along Y, as wide as deep
        {MeshDrawer::Shape::Plane, {10, 5, 10}, {20, 0, 20}},
    };
    SceneObject& object = rt.CreateObject("Shape");
    object.transform().SetLocalPosition({0, 1, 0});
    object.transform().SetLocalScale(Vec3(2.0f));
    MeshDrawer* mesh = object.Add<MeshDrawer>();
    for (const Case& c : cases) {
        mesh->shape = c.shape;
        mesh->size = c.size;
        const Bounds world = mesh->worldBounds();
        EXPECT_FALSE(world.empty);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(world.size()[axis], c.worldSize[axis], 1e-5f) << static_cast<int>(c.shape);
        }
        // The object stands at a height of 1, and its scale works about its own centre, so the box
        // stays centred there.
        EXPECT_NEAR(world.center().y, 1.0f, 1e-5f);
    }
}

TEST_F(Renderers, CustomTrianglesAreCheckedAndColourMakesAMaterial) {
    MeshDrawer* mesh = rt.CreateObject("Ramp").Add<MeshDrawer>();
    // Index 2 has no corner among the two given, so the call is refused and the shape stays the
    // default box.
    EXPECT_FALSE(mesh->SetTriangles({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2}));
    EXPECT_EQ(mesh->shape, MeshDrawer::Shape::Box);
    EXPECT_TRUE(mesh->SetTriangles({{0, 0, 0}, {1, 0, 0}, {0, 1, 2}}, {0, 1, 2}));
    EXPECT_EQ(mesh->localBounds().max, Vec3(1, 1, 2));

    // With no material the colour reads as white; setting a colour then has to make a material to
    // hold it.
    EXPECT_EQ(mesh->color(), Vec4(1.0f));
    mesh->SetColor({0.5f, 0.5f, 0.5f, 1.0f});
    ASSERT_NE(mesh->material(), nullptr);
    EXPECT_EQ(mesh->material()->color, Vec4(0.5f, 0.5f, 0.5f, 1.0f));
}

TEST_F(Renderers, LinePointsRefuseBadInput) {
    LineDrawer* line = rt.CreateObject("Route").Add<LineDrawer>();
    line->SetPoints({{0, 0, 0}, {1, 0, 1}, {2, 0, 4}});
    EXPECT_EQ(line->pointCount(), 3u);
    line->SetPosition(1, {5, 0, 5});
    // Index 7 lies past the three points: it is ignored and does not lengthen the line.
    line->SetPosition(7, {5, 0, 5});
    line->SetPoints({{0, 0, 0}, {std::numeric_limits<float>::infinity(), 0, 0}});
    EXPECT_EQ(line->pointCount(), 3u) << "the non-finite list was refused whole";
    EXPECT_EQ(line->GetPosition(1), Vec3(5, 0, 5));
    line->SetPointCount(0);
    EXPECT_TRUE(line->localBounds().empty) << "an empty path draws nothing";
}

} // namespace
