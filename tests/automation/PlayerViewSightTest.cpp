#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "automation/PlayerView.h"
#include "engine/headless/HeadlessHost.h"
#include "engine/physics/BulletPhysicsWorld.h"
#include "platform/Services.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshDrawer.h"

namespace {

// What a player sees: a camera at the origin looking north (+Z) over a real physics world, with a
// drawn wall, a wall nobody sees (a collider without a look) and a trigger volume standing in front of
// it, each 5 m ahead.
class Sight : public ::testing::Test {
protected:
    Sight() {
        Services::Install<PhysicsWorld>(physics);
        host = std::make_unique<HeadlessHost>();
        host->runtime().AddSystem(*physics);
        host->runtime().application().screenWidth = 1280;
        host->runtime().application().screenHeight = 720;
    }
    ~Sight() override {
        host.reset();
        Services::Install<PhysicsWorld>(nullptr);
    }

    SceneObject& Wall(const char* name, float x, bool drawn, bool trigger) {
        SceneObject& wall = host->runtime().CreateObject(name);
        wall.transform().SetPosition(Vec3(x, 1.0f, 5.0f));
        BoxCollider& box = *wall.Add<BoxCollider>();
        box.SetSize(Vec3(2.0f, 2.0f, 0.2f));
        box.SetSensor(trigger);
        if (drawn) {
            wall.Add<MeshDrawer>()->size = Vec3(2.0f, 2.0f, 0.2f);
        }
        return wall;
    }

    std::shared_ptr<BulletPhysicsWorld> physics = std::make_shared<BulletPhysicsWorld>();
    std::unique_ptr<HeadlessHost> host;
};

TEST_F(Sight, OnlyWhatIsInThePictureAndNotBehindDrawnGeometry) {
    SceneObject& eye = host->runtime().CreateObject("Main Camera");
    eye.SetTag("MainCamera");
    eye.Add<Camera>();
    eye.transform().SetPosition(Vec3(0.0f, 1.0f, 0.0f));
    Wall("Drawn", 0.0f, true, false);
    Wall("Unseen", -4.0f, false, false);
    Wall("Volume", 4.0f, true, true);
    host->RunFrame();
    const PlayerView view(host->runtime());

    struct Case {
        const char* what;
        Vec3 point;
        bool seen;
    };
    const Case cases[] = {
        {"behind the drawn wall", {0.0f, 1.0f, 10.0f}, false},
        {"in front of the drawn wall", {0.0f, 1.0f, 4.0f}, true},
        {"behind a collider nothing draws", {-4.0f, 1.0f, 10.0f}, true},
        {"behind a trigger volume", {4.0f, 1.0f, 10.0f}, true},
        {"past the wall's edge", {2.5f, 1.0f, 10.0f}, true},
        {"behind the camera", {0.0f, 1.0f, -5.0f}, false},
        {"out to the side, beyond the picture", {30.0f, 1.0f, 5.0f}, false},
        {"above the picture", {0.0f, 30.0f, 5.0f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(view.InSight(c.point), c.seen) << c.what;
    }
    eye.SetActivated(false);
    EXPECT_FALSE(view.InSight(Vec3(0.0f, 1.0f, 4.0f))) << "no camera draws: nothing is seen";
}

// The step arrow as the screen shows it, with the same camera and drawn wall: in plain view its place
// and the way it points in the picture; behind the wall nothing; off the picture only the screen's edge
// on its side, never where it stands.
TEST_F(Sight, TheStepArrowIsReportedOnlyAsTheCameraShowsIt) {
    SceneObject& eye = host->runtime().CreateObject("Main Camera");
    eye.SetTag("MainCamera");
    eye.Add<Camera>();
    eye.transform().SetPosition(Vec3(0.0f, 1.0f, 0.0f));
    Wall("Drawn", 0.0f, true, false);
    SceneObject& levels = host->runtime().CreateObject("Levels");
    SceneObject& level = host->runtime().CreateObject("Level1", &levels);
    SceneObject& arrows = host->runtime().CreateObject("Arrows", &level);
    SceneObject& arrow = host->runtime().CreateObject("Arrow1", &arrows);
    // A marker to aim the arrow at: whatever the picture's handedness, the arrow's head is drawn toward
    // where this point is drawn.
    const Vec3 aimedAt(3.5f, 1.0f, 8.0f);
    const PlayerView view(host->runtime());
    const auto place = [&](const Vec3& at) {
        arrow.transform().SetPosition(at);
        arrow.transform().LookAt(aimedAt);
        host->RunFrame();
        return view.StepTarget();
    };
    const Vec2 middle(640.0f, 360.0f);

    {
        SCOPED_TRACE("in plain view, beside the wall");
        const auto seen = place(Vec3(2.0f, 1.0f, 8.0f));
        ASSERT_TRUE(seen.has_value());
        EXPECT_TRUE(seen->inSight);
        ASSERT_TRUE(seen->standsAt.has_value());
        EXPECT_NEAR(glm::distance(*seen->standsAt, Vec3(2.0f, 1.0f, 8.0f)), 0.0f, 1e-4f);
        const auto drawn = view.OnScreen(Vec3(2.0f, 1.0f, 8.0f));
        ASSERT_TRUE(drawn.has_value());
        EXPECT_NEAR(glm::distance(seen->screen, *drawn), 0.0f, 0.5f);
        const auto target = view.OnScreen(aimedAt);
        ASSERT_TRUE(target.has_value());
        EXPECT_GT(glm::dot(seen->pointing, glm::normalize(*target - *drawn)), 0.99f);
        EXPECT_GT(glm::dot(seen->toward, glm::normalize(*drawn - middle)), 0.99f);
    }
    {
        SCOPED_TRACE("within the picture's frame, behind the drawn wall");
        EXPECT_FALSE(place(Vec3(0.0f, 1.0f, 10.0f)).has_value()) << "nothing on the screen shows it";
    }
    // Off the picture: the side a player turns to, at the screen's edge, and nothing else. Which side is
    // which is read from where a point just inside the picture on that side is drawn.
    const auto sideOf = [&](const Vec3& inside) {
        return view.OnScreen(inside)->x > middle.x ? 1.0f : -1.0f;
    };
    struct Case {
        const char* what;
        Vec3 at;
        Vec3 inside; // a point in the picture on the arrow's side
    };
    const Case cases[] = {
        {"far out to one side", {40.0f, 1.0f, 5.0f}, {2.5f, 1.0f, 5.0f}},
        {"far out to the other side", {-40.0f, 1.0f, 5.0f}, {-2.5f, 1.0f, 5.0f}},
        {"behind the camera, to one side", {-30.0f, 1.0f, -10.0f}, {-2.5f, 1.0f, 5.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto seen = place(c.at);
        ASSERT_TRUE(seen.has_value());
        EXPECT_FALSE(seen->inSight);
        EXPECT_FALSE(seen->standsAt.has_value());
        EXPECT_EQ(seen->pointing, Vec2(0.0f));
        EXPECT_EQ(seen->toward.x > 0.0f ? 1.0f : -1.0f, sideOf(c.inside));
        EXPECT_GT(std::abs(seen->toward.x), 0.9f);
        EXPECT_NEAR(seen->screen.x, seen->toward.x > 0.0f ? 1280.0f : 0.0f, 1.0f) << "at the screen's edge";
    }

    arrow.SetActivated(false);
    host->RunFrame();
    EXPECT_FALSE(view.StepTarget().has_value()) << "no arrow shown";
}

} // namespace
