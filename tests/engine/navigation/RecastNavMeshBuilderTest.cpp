#include "engine/navigation/RecastNavMeshBuilder.h"
#include "engine/navigation/DetourNavigationWorld.h"

#include "NavTestGeometry.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

namespace {

TEST(RecastNavMeshBuilderTest, ObstacleFootprintsAreCutOutOfTheGround) {
    DetourNavigationWorld world;
    // A closed building (Recast alone would leave the floor inside it walkable) and a flat plate lying on
    // the ground (which alone would merge into the ground).
    const std::vector<NavGeometry> sources = {
        navtest::Ground(),
        NavGeometry::Box(NavGeometry::Kind::Obstacle, {-10.0f, 2.5f, -10.0f}, {8.0f, 5.0f, 8.0f}),
        NavGeometry::Box(NavGeometry::Kind::Obstacle, {10.0f, 0.05f, 10.0f}, {6.0f, 0.1f, 6.0f}, 30.0f),
    };
    ASSERT_TRUE(world.Build(sources));
    NavHit hit;
    struct Case {
        Vec3 point;
        bool onMesh;
    };
    const Case cases[] = {
        {{-10.0f, 0.0f, -10.0f}, false}, // inside the building
        {{-10.0f, 5.0f, -10.0f}, false}, // on its roof
        {{10.0f, 0.1f, 10.0f}, false},   // on the plate
        {{0.0f, 0.0f, 0.0f}, true},      // open ground
        {{-10.0f, 0.0f, -5.0f}, true},   // a metre from the building's wall
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y << ", " << c.point.z);
        EXPECT_EQ(world.ClosestOnMesh(c.point, hit, 0.5f, NavArea::kAllAreas), c.onMesh);
    }
    // Widened by the agent radius: nothing walkable within 0.3 m of the building's wall.
    EXPECT_FALSE(world.ClosestOnMesh({-10.0f, 0.0f, -5.8f}, hit, 0.15f, NavArea::kAllAreas));
}

TEST(RecastNavMeshBuilderTest, SameInputIsAnsweredFromTheCache) {
    RecastNavMeshBuilder builder;
    const auto first = builder.Build(navtest::GroundWithWall());
    ASSERT_FALSE(first->tiles.empty());
    EXPECT_EQ(builder.cacheHits(), 0);
    EXPECT_EQ(builder.Build(navtest::GroundWithWall()), first);
    EXPECT_EQ(builder.cacheHits(), 1);

    // Any change to the geometry is a different mesh.
    std::vector<NavGeometry> moved = navtest::GroundWithWall();
    moved[1].vertices[0].x += 0.01f;
    EXPECT_NE(RecastNavMeshBuilder::Hash(moved, builder.settings()),
              RecastNavMeshBuilder::Hash(navtest::GroundWithWall(), builder.settings()));
    EXPECT_NE(builder.Build(moved), first);
    EXPECT_EQ(builder.cacheHits(), 1);

    // The cache keeps building deterministic: a fresh build gives the same tiles.
    RecastNavMeshBuilder fresh;
    EXPECT_EQ(fresh.Build(navtest::GroundWithWall())->tiles, first->tiles);
}

TEST(RecastNavMeshBuilderTest, BrokenSourcesAreLeftOutAndTheRestIsBuilt) {
    Log::Clear();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<NavGeometry> sources = navtest::GroundWithWall();
    sources.push_back(NavGeometry{NavGeometry::Kind::Obstacle, 0, {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}});
    sources.push_back(
        NavGeometry{NavGeometry::Kind::Obstacle, 0, {{0, nan, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}});
    sources.push_back(NavGeometry{NavGeometry::Kind::Walkable, 0, {}, {}});
    DetourNavigationWorld world;
    ASSERT_TRUE(world.Build(sources));
    EXPECT_TRUE(Log::Contains("geometry source 2 has an index count that is not a multiple of three"));
    EXPECT_TRUE(Log::Contains("geometry source 3 has a vertex that is not a finite number"));
    NavPath path;
    EXPECT_TRUE(world.PlanPath({0, 0, -5}, {0, 0, 5}, NavArea::kAllAreas, path));
    EXPECT_EQ(path.status(), NavPath::Status::Complete);
}

} // namespace
