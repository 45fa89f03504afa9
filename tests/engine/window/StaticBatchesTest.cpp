// The merging of the world's static blocks, without a window: which drawers a cell holds as the scene
// switches areas, moves blocks and swaps materials, and where the merged corners lie.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/headless/HeadlessHost.h"
#include "engine/window/StaticBatches.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"

namespace {

class StaticMerging : public ::testing::Test {
protected:
    MeshDrawer& Block(SceneObject& parent, const Vec3& at, const std::shared_ptr<Material>& look,
                      bool isStatic = true) {
        SceneObject& object = host.runtime().CreateObject("Block", &parent);
        object.transform().SetLocalPosition(at);
        MeshDrawer& drawer = *object.Add<MeshDrawer>();
        drawer.SetMaterial(look);
        drawer.isStatic = isStatic;
        return drawer;
    }

    // One frame as the renderer runs it: every running drawer offered; the ones left to draw alone.
    std::vector<const MeshDrawer*> Frame() {
        std::vector<const MeshDrawer*> alone;
        batches.Begin();
        for (const MeshDrawer* drawer : host.runtime().FindComponents<MeshDrawer>()) {
            if (drawer->IsRunning() && !batches.Offer(*drawer)) {
                alone.push_back(drawer);
            }
        }
        batches.Finish();
        return alone;
    }

    const StaticBatches::Cell* CellOf(const Material& look) const {
        for (const StaticBatches::Cell* cell : batches.cells()) {
            if (cell->material.get() == &look) {
                return cell;
            }
        }
        return nullptr;
    }

    HeadlessHost host;
    StaticBatches batches;
    std::shared_ptr<Material> stone = Material::Make("Stone", Vec4(0.5f, 0.5f, 0.5f, 1.0f));
    std::shared_ptr<Material> grass = Material::Make("Grass", Vec4(0.2f, 0.6f, 0.2f, 1.0f));
};

TEST_F(StaticMerging, BlocksOfOneMaterialAndPlaceBecomeOneWorldSpaceMesh) {
    SceneObject& area = host.runtime().CreateObject("Area");
    area.transform().SetPosition(Vec3(10.0f, 0.0f, 0.0f));
    Block(area, Vec3(0.0f), stone);
    Block(area, Vec3(4.0f, 0.0f, 0.0f), stone);
    Block(area, Vec3(8.0f, 0.0f, 0.0f), grass);
    const MeshDrawer& mover = Block(area, Vec3(0.0f, 3.0f, 0.0f), stone, false);
    // Far enough to be in another cell.
    Block(area, Vec3(StaticBatches::kCellSize * 3.0f, 0.0f, 0.0f), stone);

    const std::vector<const MeshDrawer*> alone = Frame();
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone.front(), &mover) << "a drawer not marked static is drawn on its own";
    ASSERT_EQ(batches.cells().size(), 3u) << "stone here, grass here, stone far off";
    EXPECT_EQ(batches.mergedDrawers(), 4u);

    const StaticBatches::Cell* cell = CellOf(*stone);
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->members.size(), 2u);
    EXPECT_EQ(cell->mesh.vertices.size(), 48u) << "two unit cubes' corners";
    EXPECT_EQ(cell->mesh.indices.size(), 72u);
    // In the world: the area's offset applied, both cubes inside the merged box.
    EXPECT_NEAR(cell->bounds.min.x, 9.5f, 1e-4f);
    EXPECT_NEAR(cell->bounds.max.x, 14.5f, 1e-4f);
    for (const std::uint32_t index : cell->mesh.indices) {
        ASSERT_LT(index, cell->mesh.vertices.size());
    }
    const std::uint64_t version = cell->version;
    Frame();
    EXPECT_EQ(batches.mergesLastFrame(), 0u) << "nothing changed: nothing merged again";
    EXPECT_EQ(CellOf(*stone)->version, version);
}

TEST_F(StaticMerging, ACellFollowsItsAreaBeingSwitchedOffAndOn) {
    SceneObject& house = host.runtime().CreateObject("House");
    SceneObject& garden = host.runtime().CreateObject("Garden");
    Block(house, Vec3(0.0f), stone);
    Block(house, Vec3(2.0f, 0.0f, 0.0f), stone);
    Block(garden, Vec3(4.0f, 0.0f, 0.0f), stone);
    Frame();
    ASSERT_NE(CellOf(*stone), nullptr);
    EXPECT_EQ(CellOf(*stone)->members.size(), 3u);

    house.SetActivated(false);
    Frame();
    ASSERT_NE(CellOf(*stone), nullptr);
    EXPECT_EQ(CellOf(*stone)->members.size(), 1u) << "the hidden house's blocks leave the merged mesh";
    EXPECT_EQ(CellOf(*stone)->mesh.vertices.size(), 24u);
    EXPECT_NEAR(CellOf(*stone)->bounds.min.x, 3.5f, 1e-4f);

    garden.SetActivated(false);
    Frame();
    EXPECT_EQ(CellOf(*stone), nullptr) << "nothing shown: no cell to draw";
    EXPECT_TRUE(batches.cells().empty());

    house.SetActivated(true);
    garden.SetActivated(true);
    Frame();
    ASSERT_NE(CellOf(*stone), nullptr);
    EXPECT_EQ(CellOf(*stone)->members.size(), 3u) << "back on, back in";
}

TEST_F(StaticMerging, AMovedBlockIsDrawnOnItsOwnFromThenOn) {
    SceneObject& area = host.runtime().CreateObject("Area");
    MeshDrawer& door = Block(area, Vec3(0.0f), stone);
    Block(area, Vec3(2.0f, 0.0f, 0.0f), stone);
    Frame();
    ASSERT_EQ(CellOf(*stone)->members.size(), 2u);

    // A pose set again to what it was is no move.
    door.transform().SetLocalPosition(Vec3(0.0f));
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(batches.mergesLastFrame(), 0u);

    door.transform().SetLocalEuler(Vec3(0.0f, 30.0f, 0.0f));
    std::vector<const MeshDrawer*> alone = Frame();
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone.front(), &door);
    EXPECT_EQ(CellOf(*stone)->members.size(), 1u);
    EXPECT_EQ(CellOf(*stone)->mesh.vertices.size(), 24u);

    // Moving its parent is a move too, for every block under it.
    area.transform().SetPosition(Vec3(0.0f, 1.0f, 0.0f));
    alone = Frame();
    EXPECT_EQ(alone.size(), 2u);
    EXPECT_EQ(CellOf(*stone), nullptr);

    door.transform().SetLocalEuler(Vec3(0.0f));
    EXPECT_EQ(Frame().size(), 2u) << "put back, it stays on its own: it is one that moves";
}

TEST_F(StaticMerging, ANewMaterialMovesABlockAndASeeThroughOneTakesItOut) {
    SceneObject& area = host.runtime().CreateObject("Area");
    MeshDrawer& wall = Block(area, Vec3(0.0f), stone);
    Block(area, Vec3(2.0f, 0.0f, 0.0f), stone);
    Frame();

    wall.SetMaterial(grass);
    EXPECT_TRUE(Frame().empty());
    ASSERT_NE(CellOf(*grass), nullptr);
    EXPECT_EQ(CellOf(*grass)->members.size(), 1u);
    EXPECT_EQ(CellOf(*stone)->members.size(), 1u);

    auto glass = Material::Make("Glass", Vec4(1.0f, 1.0f, 1.0f, 0.4f));
    wall.SetMaterial(glass);
    std::vector<const MeshDrawer*> alone = Frame();
    ASSERT_EQ(alone.size(), 1u) << "see-through surfaces are sorted and drawn one by one";
    EXPECT_EQ(alone.front(), &wall);
    EXPECT_EQ(CellOf(*grass), nullptr);

    wall.SetMaterial(stone);
    EXPECT_TRUE(Frame().empty()) << "solid again, merged again";
    EXPECT_EQ(CellOf(*stone)->members.size(), 2u);

    wall.SetEnabled(false);
    Frame();
    EXPECT_EQ(CellOf(*stone)->members.size(), 1u) << "a disabled drawer hides its block";
}

} // namespace
