/*
 * Checks the aids that lead or catch the player: the path line, the direction arrow and the
 * watching camera. The fixture installs a navigation mesh as a service, and Ground() adds a
 * separate collider object for the height snap, so a route can exist without any ground object.
 * Route() keeps the line and its drawer in members, and the tests move the destination and let
 * time pass to see when the line changes.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/navigation/DetourNavigationWorld.h"
#include "flow/FailReason.h"
#include "objectives/ArrowScript.h"
#include "objectives/CCTV.h"
#include "objectives/NavmeshPathDraw.h"
#include "platform/navigation/NavGeometry.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/render/LineDrawer.h"
#include "support/ObjectiveWorld.h"

namespace {

// The ground: 40 m square, top at y = 0, for both the navigation mesh and the ground snap.
class RouteGuidanceTest : public ObjectiveWorld {
protected:
    // The mesh box is 1 high around y = -0.5, which puts its top at y = 0. It is built once per
    // test and outlives TearDownScene().
    RouteGuidanceTest() {
        Services::Install<NavigationWorld>(navigation);
        EXPECT_TRUE(navigation->Build(
            {NavGeometry::Box(NavGeometry::Kind::Walkable, {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f})}));
    }
    // Services outlive the fixture, so the mesh is taken out again to keep it from reaching later
    // tests.
    ~RouteGuidanceTest() override { Services::Install<NavigationWorld>(nullptr); }

    // A ground slab whose top lies at y = 0 and whose origin at y = `originHeight`.
    SceneObject& Ground(float originHeight) {
        SceneObject& ground = Thing("Ground", false);
        ground.SetTag("ground");
        ground.transform().SetPosition(Vec3(0.0f, originHeight, 0.0f));
        BoxCollider* box = ground.Add<BoxCollider>();
        box->SetSize(Vec3(40.0f, 1.0f, 40.0f));
        // Cancels the origin's height so that the surface stays put: with an origin at 1.5 the
        // centre is -2 locally and -0.5 in the world, and the top is at 0.
        box->SetCenter(Vec3(0.0f, -0.5f - originHeight, 0.0f));
        ground.SetActivated(true);
        return ground;
    }
    NavmeshPathDraw& Route(const Vec3& from, SceneObject* destination, bool recalculate = true) {
        // Created inactive and switched on last, because the route draws as it wakes and needs its
        // place, line and destination by then.
        SceneObject& o = Thing("PathDraw", false);
        o.transform().SetPosition(from);
        line = o.Add<LineDrawer>();
        route = o.Add<NavmeshPathDraw>();
        route->recalculatePath = recalculate;
        route->destination = destination;
        o.SetActivated(true);
        return *route;
    }
    // Needs a line with points, so tests check pointCount() before calling it.
    Vec3 LineEnd() { return line->positions().back(); }

    std::shared_ptr<DetourNavigationWorld> navigation = std::make_shared<DetourNavigationWorld>();
    LineDrawer* line = nullptr;
    NavmeshPathDraw* route = nullptr;
};

TEST_F(RouteGuidanceTest, TheLineFollowsANewDestinationAtTheNextRefreshWithinATenthOfASecond) {
    Ground(0.0f);
    host->RunFrame();
    SceneObject& goal = Thing("Goal", true);
    goal.transform().SetPosition(Vec3(10.0f, 1.0f, 0.0f));
    Route(Vec3(-10.0f, 1.0f, 0.0f), &goal);
    ASSERT_GE(line->pointCount(), 2u) << "drawn when it wakes";
    EXPECT_NEAR(LineEnd().x, 10.0f, 0.2f);
    EXPECT_EQ(line->material()->name, NavmeshPathDraw::kPathMaterial);

    // Half of the 0.1 s refresh interval passes before the goal moves, so one more frame is still
    // too early and the following 0.1 s must contain a refresh.
    host->RunFor(0.05);
    goal.transform().SetPosition(Vec3(10.0f, 1.0f, 12.0f));
    host->RunFrame();
    EXPECT_NEAR(LineEnd().z, 0.0f, 0.2f) << "not at once";
    host->RunFor(0.1);
    EXPECT_NEAR(LineEnd().z, 12.0f, 0.2f);
    EXPECT_NEAR(LineEnd().x, 10.0f, 0.2f);

    route->Stop();
    EXPECT_EQ(line->pointCount(), 0u);
    goal.transform().SetPosition(Vec3(-5.0f, 1.0f, -12.0f));
    // Long enough for about five refreshes, any of which would bring the line back.
    host->RunFor(0.5);
    EXPECT_EQ(line->pointCount(), 0u) << "no refresh while stopped";
    // Draw() both redraws at once and ends the stop.
    route->Draw();
    ASSERT_GE(line->pointCount(), 2u);
    EXPECT_NEAR(LineEnd().z, -12.0f, 0.2f);
    EXPECT_FALSE(route->IsStopped());
}

TEST_F(RouteGuidanceTest, WithoutRecalculationTheLineIsDrawnOnlyWhenItWakesOrWhenAsked) {
    Ground(0.0f);
    host->RunFrame();
    SceneObject& goal = Thing("Goal", true);
    goal.transform().SetPosition(Vec3(10.0f, 1.0f, 0.0f));
    Route(Vec3(-10.0f, 1.0f, 0.0f), &goal, false);
    ASSERT_GE(line->pointCount(), 2u);
    goal.transform().SetPosition(Vec3(10.0f, 1.0f, 12.0f));
    // About ten refresh intervals, so a line that still refreshed would have followed the goal.
    host->RunFor(1.0);
    EXPECT_NEAR(LineEnd().z, 0.0f, 0.2f);
    route->Draw();
    EXPECT_NEAR(LineEnd().z, 12.0f, 0.2f);
}

// The snap uses the ground object's origin, not the surface hit: with an origin at 1.5 both ends
// lie at 1.5 though the surface is at 0. Without ground the ends keep their own heights, 3 and
// 2.5.
TEST_F(RouteGuidanceTest, BothEndsSnapToTheHeightOfTheGroundObjectsOrigin) {
    struct Case {
        float origin; // the ground object's origin against its surface at 0
        bool ground;  // anything below the ends at all
    };
    for (const Case c : {Case{0.0f, true}, Case{1.5f, true}, Case{-2.0f, true}, Case{0.0f, false}}) {
        SCOPED_TRACE(std::to_string(c.origin) + (c.ground ? "" : " no ground"));
        TearDownScene();
        if (c.ground) {
            Ground(c.origin);
        }
        host->RunFrame();
        SceneObject& goal = Thing("Goal", true);
        goal.transform().SetPosition(Vec3(10.0f, 3.0f, 5.0f));
        Route(Vec3(-10.0f, 2.5f, 0.0f), &goal);
        const float expectedEnd = c.ground ? c.origin : 3.0f;
        const float expectedStart = c.ground ? c.origin : 2.5f;
        // Compared exactly, since the snap replaces the height and must leave x and z untouched.
        EXPECT_EQ(route->routeEnd(), Vec3(10.0f, expectedEnd, 5.0f));
        EXPECT_EQ(route->routeStart(), Vec3(-10.0f, expectedStart, 0.0f));
    }
}

TEST_F(RouteGuidanceTest, ASmoothArrowEndsPointingAwayFromWhereASharpOnePoints) {
    SceneObject& target = Thing("Target", true);
    target.transform().SetPosition(Vec3(5.0f, 0.0f, 5.0f));
    ArrowScript* arrows[2] = {};
    for (int i = 0; i < 2; ++i) {
        SceneObject& arrow = Thing(i == 0 ? "Sharp" : "Smooth", true);
        arrows[i] = arrow.Add<ArrowScript>();
        arrows[i]->Target = &target;
        arrows[i]->smooth = i == 1;
    }
    // Gives the smooth arrow time to finish turning; its direction is compared only at the end.
    host->RunFor(3.0);
    const Vec3 sharp = arrows[0]->transform().forward();
    const Vec3 smooth = arrows[1]->transform().forward();
    EXPECT_NEAR(glm::dot(sharp, glm::normalize(Vec3(1.0f, 0.0f, 1.0f))), 1.0f, 1e-3f);
    // A product of -1 means opposite directions: the sharp arrow faces the target and the smooth
    // one faces away from it.
    EXPECT_NEAR(glm::dot(sharp, smooth), -1.0f, 1e-3f);
}

TEST_F(RouteGuidanceTest, AWatchedZoneFailsTheLevelOnceHoweverLongThePlayerStays) {
    // Registered before play starts, so that the failure has a scene to load.
    rt().RegisterScene("levelFailed", 6, [](Runtime& r) { r.CreateObject("FailedScreen"); });
    Build(3);
    Volume("Camera", Vec3(0.0f), Vec3(4.0f)).Add<CCTV>();
    // Placed inside the zone from the start, and it stays there, so the player later enters beside
    // a body that must be ignored.
    SceneObject& ball = Body("Ball", Vec3(0.0f), "ball");
    SceneObject& player = Body("DadPlayer body", Vec3(30.0f, 0.0f, 0.0f));
    Start();
    host->RunFor(0.5);
    EXPECT_FALSE(Log::Contains("Ball")) << "only the player is watched";
    MoveTo(player, Vec3(0.5f, 0.0f, 0.0f));
    host->RunFor(1.0);
    int named = 0;
    // Counts whole lines equal to the body's name. A zone that reported on each frame would log it
    // many times in the second that has passed.
    for (const auto& line : Log::Lines()) {
        named += line.text == "DadPlayer body" ? 1 : 0;
    }
    EXPECT_EQ(named, 1);
    EXPECT_EQ(rt().activeSceneName(), "") << "the failure waits 2 s";
    // Together with the second before, 2.2 s have passed since the entry, just over the 2 s wait.
    host->RunFor(1.2);
    EXPECT_EQ(rt().activeSceneName(), "levelFailed");
    // The reason reaches the failed screen through the store, so it is read back from there.
    EXPECT_EQ(flow::FailReasonFrom(store->ReadInt(flow::kFailReasonKey)), FailReason::SeenByCamera)
        << "the failed screen tells the player the camera saw them";
    (void)ball;
}

} // namespace
