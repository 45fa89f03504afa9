#include <gtest/gtest.h>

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
        box.SetTrigger(trigger);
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

} // namespace
