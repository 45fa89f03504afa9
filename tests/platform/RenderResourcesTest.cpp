/*
 * Checks the shared table of materials and pictures, and the map view's rules for being shown and
 * for choosing a goal. Resources is looked up by path and kind and logs a line for a miss. MapView
 * takes its goal from a goal object first, then from the last point of its route, and reports
 * failure when it has neither.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/headless/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/render/LineDrawer.h"
#include "platform/render/MapView.h"
#include "platform/render/Resources.h"
#include "platform/ui/Canvas.h"

namespace {

TEST(Resources, LooksAreFoundByPathAndAMissingOneIsOneLogLine) {
    // The table outlives a test, so it is emptied first here and again at the end.
    Resources::Clear();
    Log::Clear();
    const auto path = Material::Make("path_mat", Vec4(0.0f, 0.5f, 1.0f, 1.0f));
    Resources::Register("material/path_mat", path);
    auto picture = std::make_shared<const Picture>(2, 2);
    Resources::Register("picture/loading", picture);
    EXPECT_EQ(Resources::LoadMaterial("material/path_mat"), path);
    EXPECT_EQ(Resources::LoadPicture("picture/loading"), picture);
    EXPECT_TRUE(Log::Lines().empty());

    // Kinds are apart: a picture's path is no material.
    EXPECT_EQ(Resources::LoadMaterial("picture/loading"), nullptr);
    EXPECT_EQ(Resources::LoadMaterial("material/road_mat"), nullptr);
    // Successful lookups logged nothing, so the two misses are the whole log.
    ASSERT_EQ(Log::Lines().size(), 2u);
    EXPECT_EQ(Log::Lines()[1].text, "Resources: no material at \"material/road_mat\"");

    // Registering again replaces (a scene built anew).
    const auto again = Material::Make("path_mat");
    Resources::Register("material/path_mat", again);
    EXPECT_EQ(Resources::LoadMaterial("material/path_mat"), again);
    Resources::Clear();
    EXPECT_EQ(Resources::LoadMaterial("material/path_mat"), nullptr);
}

TEST(MapView, ShownWithItsCanvasAndItsGoalIsTheRoutesEnd) {
    HeadlessHost host;
    SceneObject& canvasObject = host.runtime().CreateObject("MiniMap");
    Canvas& canvas = *canvasObject.Add<Canvas>();
    SceneObject& viewObject = host.runtime().CreateObject("MapView", &canvasObject);
    MapView& map = *viewObject.Add<MapView>();
    SceneObject& car = host.runtime().CreateObject("PlayerCar");
    map.follow = &car;
    EXPECT_TRUE(map.Shown());
    // Either switch hides the map: its canvas being disabled, or its own object being inactive.
    canvas.SetEnabled(false);
    EXPECT_FALSE(map.Shown());
    canvas.SetEnabled(true);
    viewObject.SetActivated(false);
    EXPECT_FALSE(map.Shown());
    viewObject.SetActivated(true);

    Vec3 goal;
    EXPECT_FALSE(map.GoalPosition(goal)) << "no route, no goal";
    SceneObject& routeObject = host.runtime().CreateObject("PathDraw");
    routeObject.transform().SetPosition(Vec3(10.0f, 0.0f, 0.0f));
    LineDrawer& route = *routeObject.Add<LineDrawer>();
    map.route = &route;
    // A route needs a point before it has an end.
    EXPECT_FALSE(map.GoalPosition(goal)) << "an empty route";
    route.SetPoints({Vec3(0.0f), Vec3(0.0f, 0.0f, 30.0f)});
    ASSERT_TRUE(map.GoalPosition(goal));
    EXPECT_EQ(goal, Vec3(0.0f, 0.0f, 30.0f));
    route.worldSpace = false;
    ASSERT_TRUE(map.GoalPosition(goal));
    // The points now count from the route's object at x = 10, so (0, 0, 30) becomes (10, 0, 30).
    EXPECT_EQ(goal, Vec3(10.0f, 0.0f, 30.0f));
    SceneObject& target = host.runtime().CreateObject("Checkpoint");
    target.transform().SetPosition(Vec3(-5.0f, 0.0f, 5.0f));
    // The goal object wins over the route, which is still set.
    map.goal = &target;
    ASSERT_TRUE(map.GoalPosition(goal));
    EXPECT_EQ(goal, Vec3(-5.0f, 0.0f, 5.0f));
    // The followed car destroyed: the map just has nothing to follow.
    host.runtime().DestroyNow(car);
    EXPECT_FALSE(map.follow);
}

} // namespace
