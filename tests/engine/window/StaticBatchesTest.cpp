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

// Runs a real headless scene through the merging frame by frame and checks which drawers end up in
// a cell and which are left over. Each test builds blocks under parent objects, runs a frame,
// changes the scene, and runs another frame before looking at the cells again. The fixture plays
// the renderer's part, so the merging learns of a change only from what it is offered in the next
// frame. Cells are therefore worth reading only after a frame has finished, and have to be looked
// up again after each one.
class StaticMerging : public ::testing::Test {
protected:
    // The position is relative to the parent, so moving or hiding the parent carries the block
    // with it. Shape and size stay at their defaults, which the tests count on being a unit cube
    // of 24 corners and 36 indices. Changes made through the returned reference before the next
    // Frame() are part of that frame's merge.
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
        // Begin, the offers and Finish belong together in this order; the tests read cells and
        // counters only after Finish.
        batches.Begin();
        for (const MeshDrawer* drawer : host.runtime().FindComponents<MeshDrawer>()) {
            // A drawer that is not running is neither offered nor listed, so a hidden block
            // appears in no cell and is not counted among those drawn alone either.
            if (drawer->IsRunning() && !batches.Offer(*drawer)) {
                alone.push_back(drawer);
            }
        }
        batches.Finish();
        return alone;
    }

    // Matches the material by identity, not by colour, and returns the first cell listed. Where
    // one material fills several cells, the caller gets whichever comes first in cells(); null
    // means no cell uses it.
    const StaticBatches::Cell* CellOf(const Material& look) const {
        for (const StaticBatches::Cell* cell : batches.cells()) {
            if (cell->material.get() == &look) {
                return cell;
            }
        }
        return nullptr;
    }

    // Members are destroyed in reverse order, so the batches go before the host whose drawers they
    // were offered.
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
    // Shares its material and neighbourhood with the merged blocks, so the static flag alone is
    // what keeps it out.
    const MeshDrawer& mover = Block(area, Vec3(0.0f, 3.0f, 0.0f), stone, false);
    // Far enough to be in another cell.
    Block(area, Vec3(StaticBatches::kCellSize * 3.0f, 0.0f, 0.0f), stone);

    const std::vector<const MeshDrawer*> alone = Frame();
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone.front(), &mover) << "a drawer not marked static is drawn on its own";
    ASSERT_EQ(batches.cells().size(), 3u) << "stone here, grass here, stone far off";
    // Five blocks less the mover: two stone and one grass nearby, one stone far away.
    EXPECT_EQ(batches.mergedDrawers(), 4u);

    // Two stone cells exist at this point; the checks below expect the nearby one, with its two
    // members, to be listed first.
    const StaticBatches::Cell* cell = CellOf(*stone);
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->members.size(), 2u);
    EXPECT_EQ(cell->mesh.vertices.size(), 48u) << "two unit cubes' corners";
    EXPECT_EQ(cell->mesh.indices.size(), 72u);
    // In the world: the area's offset applied, both cubes inside the merged box.
    EXPECT_NEAR(cell->bounds.min.x, 9.5f, 1e-4f);
    // The area stands at x = 10 and the second block 4 further on; half a cube more gives 10 + 4 +
    // 0.5 = 14.5.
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

    // The switch is thrown on the parent only; Frame() notices it because the child drawers stop
    // running.
    house.SetActivated(false);
    Frame();
    ASSERT_NE(CellOf(*stone), nullptr);
    EXPECT_EQ(CellOf(*stone)->members.size(), 1u) << "the hidden house's blocks leave the merged mesh";
    EXPECT_EQ(CellOf(*stone)->mesh.vertices.size(), 24u);
    // Only the garden's cube at x = 4 is left, so the box has shrunk to start at 4 - 0.5 = 3.5
    // instead of keeping the house's extent.
    EXPECT_NEAR(CellOf(*stone)->bounds.min.x, 3.5f, 1e-4f);

    garden.SetActivated(false);
    Frame();
    EXPECT_EQ(CellOf(*stone), nullptr) << "nothing shown: no cell to draw";
    // An emptied cell disappears from the list rather than staying with no members.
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

    // A turn about the vertical axis leaves the block's centre where it was, so this shows that
    // rotation counts as a move and not just position.
    door.transform().SetLocalEuler(Vec3(0.0f, 30.0f, 0.0f));
    std::vector<const MeshDrawer*> alone = Frame();
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone.front(), &door);
    EXPECT_EQ(CellOf(*stone)->members.size(), 1u);
    EXPECT_EQ(CellOf(*stone)->mesh.vertices.size(), 24u);

    // Moving its parent is a move too, for every block under it.
    area.transform().SetPosition(Vec3(0.0f, 1.0f, 0.0f));
    // The neighbour was never touched itself; its world pose changed through the area, which puts
    // it beside the door among those drawn alone.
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

    // The block changes cells within a single frame, without a frame on its own in between.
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
    // The wall was the only grass block, so its cell goes with it.
    EXPECT_EQ(CellOf(*grass), nullptr);

    // Unlike a move, a spell with a see-through material does not bar the block from merging
    // later.
    wall.SetMaterial(stone);
    EXPECT_TRUE(Frame().empty()) << "solid again, merged again";
    EXPECT_EQ(CellOf(*stone)->members.size(), 2u);

    wall.SetEnabled(false);
    Frame();
    EXPECT_EQ(CellOf(*stone)->members.size(), 1u) << "a disabled drawer hides its block";
}

} // namespace

namespace {

// The merged triangles keep facing out, whatever the block's transform, so that the renderer can leave
// out a closed cell's faces turned away; a plane goes into a cell of its own, which stays two-sided.
TEST_F(StaticMerging, MergedSolidsStayWoundOutwardsAndPlanesKeepACellOfTheirOwn) {
    SceneObject& area = host.runtime().CreateObject("Area");
    struct Case {
        const char* name;
        MeshDrawer::Shape shape;
        Vec3 scale;
    };
    // A mirrored axis reverses a triangle's winding, two mirrored axes cancel out. The scales
    // multiply to -1 for the mirrored box, +2 for the sphere and -3 for the cylinder, so both
    // outcomes are covered.
    const Case cases[] = {
        {"box", MeshDrawer::Shape::Box, Vec3(1.0f)},
        {"box mirrored in x", MeshDrawer::Shape::Box, Vec3(-1.0f, 1.0f, 1.0f)},
        {"sphere turned by two minus signs", MeshDrawer::Shape::Sphere, Vec3(-2.0f, 1.0f, -1.0f)},
        {"cylinder mirrored in y", MeshDrawer::Shape::Cylinder, Vec3(1.0f, -3.0f, 1.0f)},
        {"capsule", MeshDrawer::Shape::Capsule, Vec3(1.0f, 1.0f, 1.0f)},
    };
    // Blocks stand at x = 0, 10, 20, 30 and 40 in the order of the cases; the triangle check below
    // turns a position back into a case index by this spacing. The row also has to fit in one
    // cell, or the count of two cells fails.
    float x = 0.0f;
    for (const Case& c : cases) {
        MeshDrawer& block = Block(area, Vec3(x, 0.0f, 0.0f), stone);
        block.shape = c.shape;
        block.transform().SetLocalScale(c.scale);
        x += 10.0f;
    }
    MeshDrawer& ground = Block(area, Vec3(0.0f), stone);
    ground.shape = MeshDrawer::Shape::Plane;
    ground.size = Vec3(20.0f, 0.0f, 20.0f);
    EXPECT_TRUE(Frame().empty());

    ASSERT_EQ(batches.cells().size(), 2u) << "the solids and the plane apart";
    const StaticBatches::Cell* solids = nullptr;
    for (const StaticBatches::Cell* cell : batches.cells()) {
        if (cell->closed) {
            solids = cell;
        } else {
            EXPECT_EQ(cell->members.size(), 1u) << "the plane alone";
        }
    }
    ASSERT_NE(solids, nullptr);
    ASSERT_EQ(solids->members.size(), std::size(cases));
    // Each block's triangles face away from its own centre (the blocks are 10 m apart, each within 4 m).
    const MeshData& mesh = solids->mesh;
    // The mesh does not say which block a triangle came from, so that is worked out from its
    // middle: x = 19.2 gives 1.92, rounded to 2, hence centre 20 and cases[2]. This needs every
    // block to reach less than 5 from its centre.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vec3 a = mesh.vertices[mesh.indices[i]].position;
        const Vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
        const Vec3 d = mesh.vertices[mesh.indices[i + 2]].position;
        const Vec3 face = glm::cross(b - a, d - a);
        // A triangle without area has no facing; its product would be about zero and fail the
        // strict comparison below.
        if (glm::length(face) < 1e-6f) {
            continue;
        }
        const Vec3 middle = (a + b + d) / 3.0f;
        const Vec3 centre(std::round(middle.x / 10.0f) * 10.0f, 0.0f, 0.0f);
        const std::size_t which = static_cast<std::size_t>(std::lround(centre.x / 10.0f));
        // For these convex shapes the way from the centre to a triangle's middle leads outwards,
        // so a positive product means the winding faces out.
        ASSERT_GT(glm::dot(face, middle - centre), 0.0f) << cases[which].name << ", triangle " << i / 3;
    }
}

// Once the renderer has its copy the merged corners are let go; a change merges them anew.
TEST_F(StaticMerging, AnUploadedCellLetsGoOfItsCornersUntilItChanges) {
    SceneObject& area = host.runtime().CreateObject("Area");
    Block(area, Vec3(0.0f), stone);
    MeshDrawer& second = Block(area, Vec3(2.0f, 0.0f, 0.0f), stone);
    Frame();
    const StaticBatches::Cell* cell = CellOf(*stone);
    ASSERT_NE(cell, nullptr);
    const std::uint64_t version = cell->version;
    // Empties the mesh of this very cell, so the pointer taken before the call sees the change.
    batches.Uploaded(*cell);
    EXPECT_TRUE(cell->mesh.vertices.empty());
    // Clearing a vector alone would leave its capacity in place, so the capacity is checked as
    // well as the size.
    EXPECT_EQ(cell->mesh.vertices.capacity(), 0u) << "the memory itself goes";
    EXPECT_NEAR(cell->bounds.max.x, 2.5f, 1e-4f) << "its place is kept for leaving it out of view";

    Frame();
    EXPECT_EQ(batches.mergesLastFrame(), 0u);
    EXPECT_EQ(CellOf(*stone)->version, version) << "nothing changed: the renderer's copy holds";

    second.SetEnabled(false);
    Frame();
    // The higher version marks the earlier upload as out of date. The corners had been let go, so
    // the remaining block's 24 have to be built again.
    EXPECT_GT(CellOf(*stone)->version, version);
    EXPECT_EQ(CellOf(*stone)->mesh.vertices.size(), 24u);
}

} // namespace
