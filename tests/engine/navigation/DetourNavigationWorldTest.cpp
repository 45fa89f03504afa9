/*
 * Checks path planning and nearest-point queries of DetourNavigationWorld against small meshes
 * built from boxes. Each test builds a mesh from a list of sources, then asks for a path or a
 * point and looks at the status, the corners and the log. Failures matter as much as routes: a
 * refused query must leave an empty, invalid path, and a query repeated every frame must not
 * repeat its log line. The last test goes through the static Navigation facade, which depends on
 * the world installed in Services.
 */
#include "engine/navigation/DetourNavigationWorld.h"

#include "NavTestGeometry.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/navigation/Navigation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class DetourNavigationWorldTest : public ::testing::Test {
protected:
    // The log is shared by all tests, so it has to be emptied first for the checks on its content
    // and line count to mean anything.
    void SetUp() override { Log::Clear(); }
    void TearDown() override { Services::Clear(); }

    DetourNavigationWorld world;
    // Reused for every query of a test, so the checks also show that each query replaces what the
    // one before left in it.
    NavPath path;
};

TEST_F(DetourNavigationWorldTest, PathGoesAroundAWall) {
    ASSERT_TRUE(world.Build(navtest::GroundWithWall()));
    const Vec3 from{0.0f, 0.0f, -5.0f};
    const Vec3 to{1.0f, 0.0f, 5.0f};

    ASSERT_TRUE(world.PlanPath(from, to, NavArea::kAllAreas, path));
    EXPECT_EQ(path.status(), NavPath::Status::Complete);
    // A straight route has two corners, its start and its end; a detour needs at least one more
    // between them.
    ASSERT_GE(path.corners().size(), 3u);
    EXPECT_NEAR(glm::distance(path.corners().front(), from), 0.0f, 0.2f);
    EXPECT_NEAR(glm::distance(path.corners().back(), to), 0.0f, 0.2f);
    // Around an end of the wall, not through it: longer than the straight line and, sampled densely,
    // never inside the wall's footprint.
    EXPECT_GT(path.Length(), glm::distance(from, to) + 1.0f);
    for (std::size_t i = 1; i < path.corners().size(); ++i) {
        // Both ends are included, giving 51 samples a segment. Checking the corners alone would
        // miss a segment that cuts through the wall between two valid corners.
        for (int s = 0; s <= 50; ++s) {
            const Vec3 p = glm::mix(path.corners()[i - 1], path.corners()[i], static_cast<float>(s) / 50.0f);
            ASSERT_FALSE(navtest::InsideWall(p, 0.2f))
                << "segment " << i << " crosses the wall at " << p.x << ", " << p.z;
        }
    }
}

TEST_F(DetourNavigationWorldTest, EndsOffTheMeshAreAnsweredAsDetourDoes) {
    std::vector<NavGeometry> sources = navtest::GroundWithWall();
    const Vec3 island{12.0f, 0.0f, 12.0f};
    for (NavGeometry& wall : navtest::Enclosure(island)) {
        sources.push_back(std::move(wall));
    }
    ASSERT_TRUE(world.Build(sources));
    const Vec3 from{-10.0f, 0.0f, -10.0f};

    // Each goal pairs with the status it must give. Partial means that the route stops short at
    // the nearest reachable point, Invalid that the goal has no mesh within reach at all.
    struct Case {
        const char* name;
        Vec3 to;
        NavPath::Status status;
    };
    const Case cases[] = {
        {"inside a closed enclosure", island, NavPath::Status::Partial},
        {"just past the edge, within the search box", {21.0f, 0.0f, -10.0f}, NavPath::Status::Complete},
        {"far beyond the edge", {60.0f, 0.0f, 0.0f}, NavPath::Status::Invalid},
        {"high above the ground", {0.0f, 30.0f, 10.0f}, NavPath::Status::Invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // PlanPath returns true for a partial route as well, so a caller that needs to reach the
        // goal has to look at the status too.
        EXPECT_EQ(world.PlanPath(from, c.to, NavArea::kAllAreas, path), c.status != NavPath::Status::Invalid);
        EXPECT_EQ(path.status(), c.status);
        if (c.status == NavPath::Status::Invalid) {
            EXPECT_TRUE(path.corners().empty());
            continue;
        }
        ASSERT_GE(path.corners().size(), 2u);
        const Vec3 last = path.corners().back();
        // The larger of the x and z offsets measures against a square around the island: more than
        // 3.25 on one axis is enough to be outside it. The straight-line limit of 6 rules out a
        // route that gives up far away.
        if (c.status == NavPath::Status::Partial) {
            // Ends outside the enclosure, at the reachable point nearest the island.
            EXPECT_GT(std::max(std::abs(last.x - island.x), std::abs(last.z - island.z)), 3.25f);
            EXPECT_LT(glm::distance(last, island), 6.0f);
        } else {
            // Snapped onto the mesh: the ground's edge less the agent radius.
            EXPECT_NEAR(last.x, 19.5f, 0.3f);
            EXPECT_NEAR(last.z, -10.0f, 0.3f);
        }
    }
    EXPECT_TRUE(Log::Contains("is not on the navigation mesh"));
}

// A lane 8 m wide with a bank beside it and grass (no mesh) around, as the country road is: a start on
// the verge or past the lane's end, a few metres off, gets its route from the nearest point of the lane;
// one far out in the fields, or high above, gets none.
TEST_F(DetourNavigationWorldTest, AStartBesideTheMeshIsSnappedOntoItWithinReach) {
    // Boxes are given by centre and full size: this one spans x from -50 to 50 and z from -4 to 4,
    // with its top at y = 0.
    const NavGeometry lane =
        NavGeometry::Box(NavGeometry::Kind::Walkable, {0.0f, -0.5f, 0.0f}, {100.0f, 1.0f, 8.0f});
    // Spans z from 4.5 to 6.5 and x from -20 to 20, so it lies between the lane and a start at z =
    // 7.7. Such a start is 7.7 - 4 = 3.7 m past the lane's edge and must still be snapped across
    // the bank.
    const NavGeometry bank =
        NavGeometry::Box(NavGeometry::Kind::Obstacle, {0.0f, 1.0f, 5.5f}, {40.0f, 2.0f, 2.0f});
    ASSERT_TRUE(world.Build({lane, bank}));
    const Vec3 to{-45.0f, 0.0f, 0.0f};
    const struct {
        const char* name;
        Vec3 from;
        bool found;
        Vec3 first; // where the route begins
    } cases[] = {
        {"on the lane", {10.0f, 0.0f, 1.0f}, true, {10.0f, 0.0f, 1.0f}},
        {"on the grass beyond the bank, 3.7 m past the lane's edge",
         {0.0f, 0.0f, 7.7f},
         true,
         {0.0f, 0.0f, 3.6f}},
        {"a car's height above the verge", {0.0f, 1.5f, 7.7f}, true, {0.0f, 0.0f, 3.6f}},
        {"4.5 m past the lane's end", {54.5f, 0.0f, 0.0f}, true, {49.6f, 0.0f, 0.0f}},
        {"out in the fields, 20 m off", {0.0f, 0.0f, 24.0f}, false, {}},
        {"high above the verge", {0.0f, 12.0f, 7.7f}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, or a report left by a failing case would be taken for one of the
        // next.
        Log::Clear();
        EXPECT_EQ(world.PlanPath(c.from, to, NavArea::kAllAreas, path), c.found);
        if (!c.found) {
            EXPECT_TRUE(path.corners().empty());
            EXPECT_TRUE(Log::Contains("is not on the navigation mesh"));
            // A route found arms the report again for the next case.
            EXPECT_TRUE(world.PlanPath({10.0f, 0.0f, 1.0f}, to, NavArea::kAllAreas, path));
            continue;
        }
        // The streamed message is evaluated only when the check fails, and then the log holds at
        // least one line, so front() has something to return.
        EXPECT_FALSE(Log::Contains("navigation mesh")) << Log::Lines().front().text;
        EXPECT_EQ(path.status(), NavPath::Status::Complete);
        ASSERT_GE(path.corners().size(), 2u);
        // The expected start lies a little inside the lane, 3.6 rather than 4 at the edge, because
        // the mesh ends short of the geometry; half a metre of tolerance covers the rest.
        EXPECT_NEAR(path.corners().front().x, c.first.x, 0.5f);
        EXPECT_NEAR(path.corners().front().z, c.first.z, 0.5f);
        EXPECT_NEAR(path.corners().front().y, 0.0f, 0.5f);
        EXPECT_NEAR(glm::distance(path.corners().back(), to), 0.0f, 0.2f);
    }
}

TEST_F(DetourNavigationWorldTest, BadRequestsGiveAnInvalidPathAndOneLogLine) {
    ASSERT_TRUE(world.Build(navtest::GroundWithWall()));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Vec3 from;
        Vec3 to;
        const char* logged;
    };
    const Case cases[] = {
        {"start off the mesh",
         {80.0f, 0.0f, 0.0f},
         {0.0f, 0.0f, 5.0f},
         "path start (80.00, 0.00, 0.00) is not on the navigation mesh"},
        {"start not a number", {nan, 0.0f, 0.0f}, {0.0f, 0.0f, 5.0f}, "not a finite number"},
        {"end not a number", {0.0f, 0.0f, 5.0f}, {0.0f, nan, 0.0f}, "not a finite number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::Clear();
        // Puts an old result into the path first, so that the checks below prove a failed query
        // clears both the corners and the status instead of leaving a stale route to be followed.
        path.AddCorner(Vec3{1.0f});
        path.SetStatus(NavPath::Status::Complete);
        // Asked ten times, as a route line would, the failure is reported once.
        for (int i = 0; i < 10; ++i) {
            EXPECT_FALSE(world.PlanPath(c.from, c.to, NavArea::kAllAreas, path));
        }
        EXPECT_EQ(path.status(), NavPath::Status::Invalid);
        EXPECT_TRUE(path.corners().empty());
        // An exact count, not just a search for the text: ten failures in a row must give one
        // line, and nothing else may be logged beside it.
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_NE(Log::Lines()[0].text.find(c.logged), std::string::npos) << Log::Lines()[0].text;
        // A good query in between arms the report again.
        EXPECT_TRUE(world.PlanPath({-8, 0, -8}, {8, 0, 8}, NavArea::kAllAreas, path));
    }
}

TEST_F(DetourNavigationWorldTest, EmptyGeometryGivesNoMeshAndInvalidQueries) {
    // Three ways to end up without walkable surface: no sources, only an obstacle, and a triangle
    // whose index 7 points past its two vertices. The last is dropped, which leaves nothing to
    // build from.
    const std::vector<NavGeometry> cases[] = {
        {},
        {navtest::Wall()},
        {NavGeometry{NavGeometry::Kind::Walkable, NavArea::kWalkable, {{0, 0, 0}, {1, 0, 0}}, {0, 1, 7}}},
    };
    for (const auto& sources : cases) {
        Log::Clear();
        EXPECT_FALSE(world.Build(sources));
        EXPECT_FALSE(world.hasMesh());
        EXPECT_TRUE(Log::Contains("no walkable geometry; the navigation mesh is empty"));
        // After a failed Build, queries stay allowed and simply fail, so callers need not ask
        // hasMesh first.
        EXPECT_FALSE(world.PlanPath({0, 0, 0}, {1, 0, 1}, NavArea::kAllAreas, path));
        EXPECT_EQ(path.status(), NavPath::Status::Invalid);
        NavHit hit;
        EXPECT_FALSE(world.ClosestOnMesh({0, 0, 0}, hit, 5.0f, NavArea::kAllAreas));
        EXPECT_TRUE(Log::Contains("no navigation mesh"));
    }
    // The log is emptied at the start of each pass, so after the loop it holds the lines of the
    // last case only, the one with the bad index.
    EXPECT_TRUE(Log::Contains("index out of range; it is left out"));
}

// Two grounds meet at x = 0, and the right one carries area 2. A route from one to the other
// therefore needs both areas in its mask.
TEST_F(DetourNavigationWorldTest, AreaMaskSelectsTheSurfacesARouteMayUse) {
    NavGeometry left =
        NavGeometry::Box(NavGeometry::Kind::Walkable, {-10.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 40.0f});
    NavGeometry right =
        NavGeometry::Box(NavGeometry::Kind::Walkable, {10.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 40.0f});
    right.area = 2;
    ASSERT_TRUE(world.Build({left, right}));
    const Vec3 from{-10.0f, 0.0f, 0.0f};
    const Vec3 to{10.0f, 0.0f, 0.0f};
    EXPECT_TRUE(world.PlanPath(from, to, NavArea::kAllAreas, path));
    EXPECT_EQ(path.status(), NavPath::Status::Complete);
    EXPECT_TRUE(world.PlanPath(from, to, NavArea::Mask(NavArea::kWalkable) | NavArea::Mask(2), path));
    EXPECT_EQ(path.status(), NavPath::Status::Complete);
    // Without area 2 the end has no usable surface near it.
    EXPECT_FALSE(world.PlanPath(from, to, NavArea::Mask(NavArea::kWalkable), path));
    // A mask with no bits allows no area, so even the start has no surface to stand on.
    EXPECT_FALSE(world.PlanPath(from, to, 0u, path));
}

TEST_F(DetourNavigationWorldTest, SamplePositionFindsTheNearestSurfacePoint) {
    ASSERT_TRUE(world.Build(navtest::GroundWithWall()));
    NavHit hit;
    // The point is 1 m above the ground and the radius is 2, so the surface is found straight
    // below at a distance of about 1.
    ASSERT_TRUE(world.ClosestOnMesh({3.0f, 1.0f, 8.0f}, hit, 2.0f, NavArea::kAllAreas));
    EXPECT_NEAR(hit.position.x, 3.0f, 0.01f);
    EXPECT_NEAR(hit.position.y, 0.0f, 0.25f);
    EXPECT_NEAR(hit.distance, 1.0f, 0.25f);
    // At 5 m up the ground is out of the 2 m radius. The next call is refused for its negative
    // radius, although its point lies at ground level.
    EXPECT_FALSE(world.ClosestOnMesh({3.0f, 5.0f, 8.0f}, hit, 2.0f, NavArea::kAllAreas));
    EXPECT_FALSE(world.ClosestOnMesh({3.0f, 0.0f, 8.0f}, hit, -1.0f, NavArea::kAllAreas));
}

TEST(NavigationFacadeTest, ForwardsToTheInstalledWorldAndIsInvalidWithoutOne) {
    Log::Clear();
    Services::Clear();
    NavPath path;
    NavHit hit;
    EXPECT_FALSE(Navigation::PlanPath({0, 0, 0}, {1, 0, 1}, NavArea::kAllAreas, path));
    EXPECT_FALSE(Navigation::ClosestOnMesh({0, 0, 0}, hit, 1.0f, NavArea::kAllAreas));
    EXPECT_EQ(path.status(), NavPath::Status::Invalid);
    // Two calls failed but only one line was written: a missing world is reported once, not for
    // each query.
    EXPECT_EQ(Log::Lines().size(), 1u);
    EXPECT_TRUE(Log::Contains("no navigation world is installed"));

    auto world = std::make_shared<DetourNavigationWorld>();
    ASSERT_TRUE(world->Build(navtest::GroundWithWall()));
    Services::Install<NavigationWorld>(world);
    EXPECT_TRUE(Navigation::PlanPath({0, 0, -5}, {0, 0, 5}, NavArea::kAllAreas, path));
    EXPECT_EQ(path.status(), NavPath::Status::Complete);
    EXPECT_TRUE(Navigation::ClosestOnMesh({0, 0.5f, 8}, hit, 1.0f, NavArea::kAllAreas));
    // This test has no fixture to tidy up after it, so it removes the installed world itself;
    // otherwise later tests would find it.
    Services::Clear();
}

} // namespace
