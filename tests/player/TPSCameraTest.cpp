/*
 * Checks how TPSCamera places its pivot, turns it with the pointer and shortens the camera's
 * distance at an obstacle. SetUp hangs the camera 4 units behind the pivot and hands both, with
 * the character, to the component. Each test then changes the scene or the input and runs a single
 * frame.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/Cursor.h"
#include "platform/render/Camera.h"
#include "player/TPSCamera.h"

namespace {

class TPS : public PhysicsFixture {
protected:
    // These initialisers may call rt() because the base constructor has already built the host;
    // the pivot must be declared before the camera, which takes it as parent.
    SceneObject& character = rt().CreateObject("Character");
    SceneObject& pivot = rt().CreateObject("Pivot");
    SceneObject& cameraObject = rt().CreateObject("Camera", &pivot);
    TPSCamera* tps = nullptr;

    void SetUp() override {
        // Starts visible, so a hidden cursor after the frame is the component's doing.
        Cursor::SetVisible(true);
        character.transform().SetPosition({0, 0, 0});
        cameraObject.transform().SetLocalPosition({0, 0, -4});
        SceneObject& rig = rt().CreateObject("Rig");
        tps = rig.Add<TPSCamera>();
        tps->Character = &character;
        tps->CameraCenter = &pivot;
        tps->cam = cameraObject.Add<Camera>();
        tps->yOffset = 1.5f;
        tps->sensitivity = 2.0f;
    }
};

TEST_F(TPS, NothingInTheWayLeavesTheCameraAtItsRestDistance) {
    host->RunFrame();
    EXPECT_EQ(tps->CamDist, Vec3(0, 0, -4));
    EXPECT_FALSE(Cursor::visible());
    EXPECT_EQ(pivot.transform().position(), Vec3(0, 1.5f, 0));
    EXPECT_EQ(cameraObject.transform().localPosition(), Vec3(0, 0, -4));
    EXPECT_FALSE(tps->camHit.has_value());
}

TEST_F(TPS, AnObstaclePullsTheCameraJustInFrontOfIt) {
    // Centred at -3.2 and 0.4 deep, the wall has its near face at z = -3, between the pivot at 0
    // and the camera at -4.
    Box("Wall", {0, 1.5f, -3.2f}, {6, 6, 0.4f});
    host->RunFrame();
    ASSERT_TRUE(tps->camHit.has_value());
    EXPECT_NEAR(tps->camHit->point.z, -3.0f, 1e-3f);
    // On the hit, then 0.1 back towards the pivot along the parent's z.
    EXPECT_NEAR(cameraObject.transform().localPosition().z, -2.9f, 1e-3f);
}

TEST_F(TPS, PointerTurnsThePivotPerFrameWithoutTheStep) {
    rt().pendingInput().axes["Mouse X"] = 3.0f;
    rt().pendingInput().axes["Mouse Y"] = 4.0f;
    host->RunFrame();
    const Vec3 e = pivot.transform().euler();
    // Scaled by a step of 1/60, this would be only 0.1 degrees.
    EXPECT_NEAR(e.y, 6.0f, 1e-3f); // 3 × 2
    EXPECT_NEAR(e.x, 4.0f, 1e-3f); // 4 × 2 × 0.5
}

} // namespace
