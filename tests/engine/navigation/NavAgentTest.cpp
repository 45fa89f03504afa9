/*
 * Runs NavAgent components inside a headless runtime, from a scene's marked sources to the
 * movement of its objects. Opening a scene and running a frame builds the mesh from its
 * NavMeshSource components; an agent given a goal then moves the transform of its object as frames
 * pass. The tests cover what disturbs that chain: switching objects off, stopping time, moving a
 * transform by hand, cloning, changing scenes and having no world installed.
 */
#include "engine/headless/HeadlessHost.h"
#include "engine/navigation/DetourNavigationWorld.h"

#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "platform/Transform.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/Navigation.h"

#include <gtest/gtest.h>

namespace {

// A scene as the builder makes them: ground and a wall marked for the mesh, and one walker.
class NavAgentTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        // The world has to be installed before the scene is opened: an agent added while none is
        // installed logs a warning and does not move.
        Services::Install<NavigationWorld>(world);
        rt.AddSystem(*world);
        rt.RegisterScene("Street", 0, [](Runtime& runtime) {
            SceneObject& ground = runtime.CreateObject("Ground");
            // The ground's size comes from the scale of its transform; centred at -0.5 and 1 high,
            // its top is at y = 0, where the walker stands. The wall keeps an unscaled transform
            // and sets its size on the source.
            ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
            ground.transform().SetLocalScale({40.0f, 1.0f, 40.0f});
            ground.Add<NavMeshSource>();
            SceneObject& wall = runtime.CreateObject("Wall");
            wall.transform().SetPosition({0.0f, 1.0f, 0.0f});
            NavMeshSource* source = wall.Add<NavMeshSource>();
            source->kind = NavGeometry::Kind::Obstacle;
            source->size = {10.0f, 2.0f, 0.5f};
            SceneObject& walker = runtime.CreateObject("Walker");
            walker.transform().SetPosition({-10.0f, 0.0f, 6.0f});
            walker.Add<NavAgent>()->stopDistance = 1.0f;
        });
        rt.RegisterScene("Menu", 1, [](Runtime& runtime) { runtime.CreateObject("Title"); });
        rt.OpenScene("Street");
        // A frame runs after each OpenScene in these tests before the scene's objects or mesh are
        // looked at.
        host.RunFrame();
        walker = rt.FindObject("Walker");
        ASSERT_NE(walker, nullptr);
        agent = walker->Get<NavAgent>();
    }
    void TearDown() override {
        // The host outlives TearDown, so the system is taken out of its runtime here, before the
        // members are destroyed.
        rt.RemoveSystem(*world);
        Services::Clear();
    }

    std::shared_ptr<DetourNavigationWorld> world = std::make_shared<DetourNavigationWorld>();
    HeadlessHost host; // destroyed first: its agents leave a living world
    // Refers into host, so it must stay declared after it: members are initialised in the order of
    // declaration.
    Runtime& rt = host.runtime();
    SceneObject* walker = nullptr;
    NavAgent* agent = nullptr;
};

TEST_F(NavAgentTest, SceneBuildMakesTheMeshAndTheAgentWalksItsTransform) {
    EXPECT_TRUE(world->hasMesh());
    EXPECT_TRUE(Log::Contains("navigation mesh built from 2 sources"));
    NavPath path;
    EXPECT_TRUE(Navigation::PlanPath({0, 0, -5}, {0, 0, 5}, NavArea::kAllAreas, path));
    // The direct line is 10 long and crosses the wall, so a longer route shows that the wall's
    // source reached the mesh.
    EXPECT_GT(path.Length(), 11.0f); // around the wall of the scene

    const Vec3 target{10.0f, 0.0f, 6.0f};
    ASSERT_TRUE(agent->SetGoal(target));
    host.RunFor(10.0);
    EXPECT_FALSE(agent->HasPath());
    EXPECT_NEAR(glm::distance(walker->transform().position(), target), 1.0f, 0.15f);
    // Turned to face the way it walked: +X is a heading of 90 degrees.
    EXPECT_NEAR(walker->transform().euler().y, 90.0f, 2.0f);
}

TEST_F(NavAgentTest, InactiveObjectStopsAndRejoinsWhereItStands) {
    ASSERT_TRUE(agent->SetGoal({10.0f, 0.0f, 6.0f}));
    host.RunFor(1.0);
    const Vec3 held = walker->transform().position();
    EXPECT_GT(held.x, -9.0f);
    walker->SetActivated(false);
    host.RunFor(2.0);
    // Compared exactly, with no tolerance: while the object is inactive nothing may write to its
    // transform, even though its agent had a goal.
    EXPECT_EQ(walker->transform().position(), held);
    walker->SetActivated(true);
    EXPECT_TRUE(agent->IsOnMesh());
    EXPECT_FALSE(agent->HasPath()); // the destination went with the agent
    host.RunFor(1.0);
    EXPECT_NEAR(glm::distance(walker->transform().position(), held), 0.0f, 1e-3f);
}

TEST_F(NavAgentTest, TimeScaleZeroHoldsAgentsAndMovingTheTransformWarps) {
    ASSERT_TRUE(agent->SetGoal({10.0f, 0.0f, 6.0f}));
    // The scale is global and not tied to the fixture, so it is set back to 1 before the walk
    // below.
    Time::SetScale(0.0f);
    host.RunFor(1.0);
    EXPECT_NEAR(walker->transform().position().x, -10.0f, 1e-3f);
    Time::SetScale(1.0f);

    // Writing the transform of an active agent counts as a warp: the agent stays at the new place
    // instead of pulling the object back, and its old goal is dropped.
    walker->transform().SetPosition({5.0f, 0.0f, -8.0f});
    host.RunFrames(2);
    EXPECT_NEAR(glm::distance(walker->transform().position(), Vec3(5.0f, 0.0f, -8.0f)), 0.0f, 0.05f);
    EXPECT_FALSE(agent->HasPath());
    ASSERT_TRUE(agent->SetGoal({5.0f, 0.0f, -4.0f}));
    host.RunFor(4.0);
    // The goal is at z = -4 and the stopping distance is 1, so the agent coming from z = -8 halts
    // at about -5.
    EXPECT_NEAR(walker->transform().position().z, -5.0f, 0.15f);
}

TEST_F(NavAgentTest, ClonedCopyWalksOnItsOwn) {
    agent->speed = 2.0f;
    SceneObject& copy = rt.Clone(*walker);
    copy.transform().SetPosition({-10.0f, 0.0f, 10.0f});
    NavAgent* other = copy.Get<NavAgent>();
    ASSERT_NE(other, nullptr);
    // The clone takes over the settings but has an agent of its own. It stops at x = -5 for a goal
    // at -4, so the stopping distance of 1 came along too, while the original stays at -10.
    EXPECT_EQ(other->speed, 2.0f);
    host.RunFrame();
    ASSERT_TRUE(other->SetGoal({-4.0f, 0.0f, 10.0f}));
    host.RunFor(5.0);
    EXPECT_NEAR(copy.transform().position().x, -5.0f, 0.15f);
    EXPECT_NEAR(walker->transform().position().x, -10.0f, 1e-3f);
}

TEST_F(NavAgentTest, SceneWithoutSourcesHasNoMeshAndAgentsWithoutWorldStandStill) {
    rt.OpenScene("Menu");
    host.RunFrame();
    EXPECT_FALSE(world->hasMesh());
    rt.OpenScene("Street");
    host.RunFrame();
    EXPECT_TRUE(world->hasMesh());
    // Opening the menu emptied the mesh but not the builder's cache, so returning to the street
    // takes its mesh from there.
    EXPECT_EQ(world->builder().cacheHits(), 1); // the same street, built before

    // Only agents created after this point lack a world, hence the new object instead of the
    // fixture's walker.
    Services::Clear();
    Log::Clear();
    SceneObject& lost = rt.CreateObject("Lost");
    NavAgent* orphan = lost.Add<NavAgent>();
    EXPECT_TRUE(Log::Contains("no navigation world is installed; agent \"Lost\" will not move"));
    EXPECT_FALSE(orphan->SetGoal({1.0f, 0.0f, 1.0f}));
    host.RunFrames(10);
    EXPECT_EQ(lost.transform().position(), Vec3(0.0f));
}

} // namespace
