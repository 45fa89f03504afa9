/*
 * Drives walking agents of a DetourNavigationWorld in fixed time steps and checks where they end
 * up, how long they take and what gets logged. An agent gets a goal through SetGoal and moves when
 * the world is updated, so a test sets the goal, steps the world and then reads the agent's state.
 * Most tests share a fixture whose world already has a mesh; the last two build their own, one to
 * let the world die before its agent and one to fill it with a hundred agents.
 */
#include "engine/navigation/DetourNavigationWorld.h"

#include "NavTestGeometry.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Sixty steps make one simulated second, which is how the loop counts below are to be read: 30
// steps are half a second and 600 are ten.
constexpr float kStep = 1.0f / 60.0f;

class DetourCrowdAgentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        ASSERT_TRUE(world.Build(navtest::GroundWithWall()));
    }

    // Steps the crowd with fixed steps until the agent has no path or `seconds` have passed; returns
    // the simulated time taken, and checks every position on the way.
    float RunUntilArrived(NavWalker& agent, float seconds) {
        // The time limit keeps a stuck agent from looping forever. Reaching it is no failure here,
        // so callers check HasPath or the final position themselves.
        float t = 0.0f;
        while (agent.HasPath() && t < seconds) {
            world.Update(kStep);
            t += kStep;
            EXPECT_TRUE(math::IsFinite(agent.position()));
            trail.push_back(agent.position());
        }
        return t;
    }

    DetourNavigationWorld world;
    // Filled by RunUntilArrived, one position after each step, and not cleared between calls: a
    // test that runs several walks finds them all in it.
    std::vector<Vec3> trail;
};

// Walks the same 20 m line with three stopping distances, a new agent each time, and checks
// duration, resting place and that the agent then stays put.
TEST_F(DetourCrowdAgentsTest, AgentStopsAtItsStoppingDistance) {
    const Vec3 start{-10.0f, 0.0f, 6.0f};
    const Vec3 target{10.0f, 0.0f, 6.0f};
    for (const float stopping : {0.0f, 1.5f, 3.0f}) {
        SCOPED_TRACE(stopping);
        NavWalkerParams params;
        params.speed = 3.5f;
        params.acceleration = 8.0f;
        params.stopDistance = stopping;
        auto agent = world.CreateAgent(start, params);
        ASSERT_TRUE(agent->IsOnMesh());
        ASSERT_TRUE(agent->SetGoal(target));
        EXPECT_TRUE(agent->HasPath());
        // From x = -10 to x = 10 along open ground, the path left is the straight 20 m. It is
        // measured to the goal itself, not to the stopping point, which is why it reads about
        // `stopping` on arrival.
        EXPECT_NEAR(agent->DistanceLeft(), 20.0f, 0.3f);

        // For a stopping distance of 1.5 the walk is 18.5 m, so at 3.5 m/s it must take at least
        // 18.5 / 3.5 = 5.29 s; the 3 s on top leave room for speeding up and slowing down.
        const float took = RunUntilArrived(*agent, 20.0f);
        EXPECT_FALSE(agent->HasPath());
        // No faster than its speed allows, and not dawdling either.
        EXPECT_GE(took, (20.0f - stopping) / params.speed);
        EXPECT_LT(took, (20.0f - stopping) / params.speed + 3.0f);
        EXPECT_NEAR(glm::distance(agent->position(), target), stopping, 0.15f);
        EXPECT_NEAR(agent->DistanceLeft(), stopping, 0.15f);
        EXPECT_NEAR(glm::length(agent->velocity()), 0.0f, 1e-4f);

        // Arrived means standing: more steps, and the same destination sent every frame, move nothing.
        const Vec3 rest = agent->position();
        for (int i = 0; i < 60; ++i) {
            ASSERT_TRUE(agent->SetGoal(target));
            world.Update(kStep);
        }
        EXPECT_NEAR(glm::distance(agent->position(), rest), 0.0f, 1e-3f);
        EXPECT_FALSE(agent->HasPath());
    }
}

TEST_F(DetourCrowdAgentsTest, AgentWalksAroundTheWall) {
    // Start and goal face each other across the wall at the same x, so the direct line is blocked
    // and the agent has to leave x = 0.5 to arrive.
    auto agent = world.CreateAgent({0.5f, 0.0f, -4.0f}, NavWalkerParams{});
    ASSERT_TRUE(agent->SetGoal({0.5f, 0.0f, 4.0f}));
    RunUntilArrived(*agent, 30.0f);
    EXPECT_FALSE(agent->HasPath());
    EXPECT_NEAR(glm::distance(agent->position(), Vec3(0.5f, 0.0f, 4.0f)), 0.0f, 0.15f);
    for (const Vec3& p : trail) {
        ASSERT_FALSE(navtest::InsideWall(p, 0.1f)) << p.x << ", " << p.z;
    }
    // The trail goes round an end of the wall.
    float widest = 0.0f;
    for (const Vec3& p : trail) {
        widest = std::max(widest, std::abs(p.x));
    }
    // A walk straight across would stay near x = 0.5; getting beyond 5 on either side shows that
    // the agent took the detour.
    EXPECT_GT(widest, 5.0f);
}

TEST_F(DetourCrowdAgentsTest, StoppedAgentStandsAndWalksOnWhenResumed) {
    auto agent = world.CreateAgent({-10.0f, 0.0f, 6.0f}, NavWalkerParams{});
    ASSERT_TRUE(agent->SetGoal({10.0f, 0.0f, 6.0f}));
    for (int i = 0; i < 60; ++i) {
        world.Update(kStep);
    }
    // Holding stops the agent without dropping its goal: HasPath stays true, and after release it
    // finishes the walk with no new SetGoal.
    agent->SetHeld(true);
    const Vec3 held = agent->position();
    for (int i = 0; i < 60; ++i) {
        world.Update(kStep);
    }
    EXPECT_NEAR(glm::distance(agent->position(), held), 0.0f, 1e-3f);
    EXPECT_TRUE(agent->HasPath());
    agent->SetHeld(false);
    RunUntilArrived(*agent, 20.0f);
    EXPECT_NEAR(glm::distance(agent->position(), Vec3(10.0f, 0.0f, 6.0f)), 0.0f, 0.15f);
}

// A rebuild while an agent is under way must keep its place and its goal, since no SetGoal follows
// the second Build.
TEST_F(DetourCrowdAgentsTest, AgentsSurviveARebuildOfTheMesh) {
    auto agent = world.CreateAgent({-10.0f, 0.0f, 6.0f}, NavWalkerParams{});
    ASSERT_TRUE(agent->SetGoal({10.0f, 0.0f, 6.0f}));
    for (int i = 0; i < 60; ++i) {
        world.Update(kStep);
    }
    const float before = agent->position().x;
    // Same scene built again: answered from the cache, agent placed again and walking on.
    ASSERT_TRUE(world.Build(navtest::GroundWithWall()));
    // SetUp built this geometry first and missed the cache, so the second build is the one hit.
    EXPECT_EQ(world.builder().cacheHits(), 1);
    EXPECT_TRUE(agent->IsOnMesh());
    EXPECT_NEAR(agent->position().x, before, 0.05f);
    RunUntilArrived(*agent, 20.0f);
    EXPECT_NEAR(glm::distance(agent->position(), Vec3(10.0f, 0.0f, 6.0f)), 0.0f, 0.15f);
}

TEST_F(DetourCrowdAgentsTest, AgentWithNoMeshUnderItStandsStill) {
    const Vec3 start{100.0f, 0.0f, 100.0f};
    auto agent = world.CreateAgent(start, NavWalkerParams{});
    EXPECT_FALSE(agent->IsOnMesh());
    EXPECT_TRUE(Log::Contains("agent at (100.00, 0.00, 100.00) has no navigation mesh under it"));
    // Counted after the agent's creation has logged its one line. The 30 refused goals that follow
    // must not add to it, or an agent off the mesh would fill the log frame by frame.
    const std::size_t lines = Log::Lines().size();
    for (int i = 0; i < 30; ++i) {
        EXPECT_FALSE(agent->SetGoal({0.0f, 0.0f, 5.0f}));
        world.Update(kStep);
    }
    EXPECT_EQ(Log::Lines().size(), lines);
    EXPECT_EQ(agent->position(), start);
    EXPECT_FALSE(agent->HasPath());
    // An agent without a path reports 0, so a distance of 0 alone does not mean that it has
    // arrived; here it never moved.
    EXPECT_EQ(agent->DistanceLeft(), 0.0f);
    // Warped onto the mesh it can walk.
    EXPECT_TRUE(agent->PlaceAt({-10.0f, 0.0f, 6.0f}));
    EXPECT_TRUE(agent->SetGoal({-5.0f, 0.0f, 6.0f}));
    RunUntilArrived(*agent, 10.0f);
    EXPECT_NEAR(agent->position().x, -5.0f, 0.15f);
}

// Values that are not numbers, goals out of reach and negative steps are all refused without
// changing the agent's state, so that no NaN spreads into its position.
TEST_F(DetourCrowdAgentsTest, BadInputLeavesAgentsStandingWithFiniteState) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto agent = world.CreateAgent({-10.0f, 0.0f, 6.0f}, NavWalkerParams{});
    EXPECT_FALSE(agent->SetGoal({nan, 0.0f, 0.0f}));
    EXPECT_FALSE(agent->SetGoal({90.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(Log::Contains("agent destination (90.00, 0.00, 0.00) is not on the navigation mesh"));
    EXPECT_FALSE(agent->PlaceAt({0.0f, nan, 0.0f}));
    agent->SetSpeed(nan);
    agent->SetAcceleration(-1.0f);
    // A refused speed or acceleration leaves the former value in force, here still the default the
    // agent was created with.
    EXPECT_EQ(agent->speed(), NavWalkerParams{}.speed);
    EXPECT_EQ(agent->acceleration(), NavWalkerParams{}.acceleration);
    world.Update(nan);
    world.Update(-1.0f);
    world.Update(kStep);
    EXPECT_TRUE(math::IsFinite(agent->position()));
    EXPECT_FALSE(agent->HasPath());

    // Creation cannot refuse as the setters do, so a bad start still gives an agent with a finite
    // position, and the unusable speed is replaced by the default.
    auto odd = world.CreateAgent({nan, 0.0f, 0.0f}, NavWalkerParams{0.0f, -1.0f, nan, 8.0f, 0.0f});
    EXPECT_TRUE(math::IsFinite(odd->position()));
    EXPECT_EQ(odd->speed(), NavWalkerParams{}.speed);
    EXPECT_TRUE(Log::Contains("agent settings out of range"));
}

TEST(DetourCrowdAgentsLifetimeTest, MeshArrivingLaterPlacesAgentsAndHandlesOutliveTheirWorld) {
    Log::Clear();
    // Declared outside the block so that the handle is still there when the world is destroyed at
    // the block's end.
    std::unique_ptr<NavWalker> agent;
    {
        DetourNavigationWorld world;
        agent = world.CreateAgent({-10.0f, 0.0f, 6.0f}, NavWalkerParams{});
        EXPECT_FALSE(agent->IsOnMesh());
        // No mesh yet (a scene still being built) is not worth a line; a destination request is.
        EXPECT_TRUE(Log::Lines().empty());
        EXPECT_FALSE(agent->SetGoal({0.0f, 0.0f, 6.0f}));
        EXPECT_TRUE(Log::Contains("has no navigation mesh under it"));
        // The agent was made before there was a mesh; this build places it, with no PlaceAt
        // needed. The goal refused earlier is not remembered and has to be set again.
        ASSERT_TRUE(world.Build(navtest::GroundWithWall()));
        EXPECT_TRUE(agent->IsOnMesh());
        EXPECT_TRUE(agent->SetGoal({0.0f, 0.0f, 6.0f}));
        for (int i = 0; i < 30; ++i) {
            world.Update(kStep);
        }
    }
    // The world is gone from here on. The handle keeps its last position, turns down goals and
    // warps, and can itself be destroyed without the world.
    const Vec3 last = agent->position();
    EXPECT_GT(last.x, -10.0f);
    EXPECT_FALSE(agent->SetGoal({5.0f, 0.0f, 6.0f}));
    EXPECT_FALSE(agent->PlaceAt({0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(agent->position(), last);
    agent.reset();
}

TEST(DetourCrowdAgentsCapacityTest, ManyAgentsAllReachTheirPoints) {
    DetourNavigationWorld world;
    ASSERT_TRUE(world.Build({navtest::Ground()}));
    // More agents than the crowd's first capacity: it grows and keeps every agent walking.
    std::vector<std::unique_ptr<NavWalker>> agents;
    // A 10 by 10 grid with 3 m between neighbours: i = 37 gives x = -15 + 7 * 3 = 6 and z = -15 +
    // 3 * 3 = -6. Each agent walks only 1 m along x, so the goals stay 3 m apart too.
    for (int i = 0; i < 100; ++i) {
        const float x = -15.0f + static_cast<float>(i % 10) * 3.0f;
        const float z = -15.0f + static_cast<float>(i / 10) * 3.0f;
        agents.push_back(world.CreateAgent({x, 0.0f, z}, NavWalkerParams{}));
        ASSERT_TRUE(agents.back()->SetGoal({x + 1.0f, 0.0f, z}));
    }
    for (int i = 0; i < 600; ++i) {
        world.Update(kStep);
    }
    for (std::size_t i = 0; i < agents.size(); ++i) {
        EXPECT_FALSE(agents[i]->HasPath()) << i << " stands " << agents[i]->DistanceLeft() << " m short";
        EXPECT_LT(glm::distance(agents[i]->position(), agents[i]->goal()), 0.5f) << i;
    }
}

} // namespace
