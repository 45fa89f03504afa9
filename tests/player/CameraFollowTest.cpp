/*
 * Checks the follow cameras, a height and distance script, and the frame-rate setter against
 * values worked out by hand. The camera tests place a target and a camera in a headless scene, run
 * frames of a known length and compare position and heading. Frame length matters because the
 * damping factors are multiplied by it; the tests choose the two so that the product is a simple
 * fraction, such as a half or a fifth, or reaches the limit of 1.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/headless/HeadlessHost.h"
#include "platform/Runtime.h"
#include "player/CameraMan.h"
#include "player/CameraMath.h"
#include "player/CameraScript.h"
#include "player/CarFollowCamera.h"
#include "player/FrameRateSetter.h"
#include "player/SmoothFollowCamera.h"

namespace {

// Distance between two headings in degrees, from 0 to 180. For 359 and 1 the plain difference is
// 358, and the smaller of 358 and 2 is returned. Without this a heading of 359.999 would count as
// far from 0.
float AngleDistance(float a, float b) {
    const float d = std::fmod(std::abs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

TEST(ShortestTurn, CrossesZeroTheShortWay) {
    // A half turn may go either way and is expected as +180. The last row shows that a negative
    // heading is accepted as input.
    const struct {
        float current, wanted, turn;
    } cases[] = {{350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {90, 90, 0}, {0, 270, -90}, {-30, 30, 60}};
    for (const auto& c : cases) {
        EXPECT_NEAR(player::ShortestTurn(c.current, c.wanted), c.turn, 1e-4f)
            << c.current << " -> " << c.wanted;
    }
}

class SmoothFollow : public ::testing::Test {
protected:
    HeadlessHost host; // 1/60 s frames
    Runtime& rt = host.runtime();
    SceneObject& target = rt.CreateObject("Target");
    SceneObject& camera = rt.CreateObject("Camera");
};

// A template, so that both follow cameras are held to the same numbers.
template <class Follow>
void CheckFollow(Runtime& rt, SceneObject& target, SceneObject& camera, HeadlessHost& host) {
    target.transform().SetEuler({0, 10, 0});
    camera.transform().SetPosition({0, 2, 0});
    camera.transform().SetEuler({0, 350, 0});
    auto* follow = camera.Add<Follow>();
    follow->target = &target;
    follow->rotationDamping = 0.5f * 60.0f; // rotationDamping × dt = 0.5
    // Zero damping holds the camera at its own height of 2 although the target is at 0. The
    // heading goes from 350 by half of +20 to 360, so the camera ends straight behind the target
    // on -Z.
    follow->heightDamping = 0.0f;
    host.RunFrame();
    // Half of the 20-degree turn across 0, not the long way through 180.
    EXPECT_LT(AngleDistance(camera.transform().euler().y, 0.0f), 1e-3f);
    EXPECT_NEAR(camera.transform().position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(camera.transform().position().z, -10.0f, 1e-4f);
    (void)rt;
}

TEST_F(SmoothFollow, HalfDampingTurnsHalfwayAcrossZero) {
    CheckFollow<SmoothFollowCamera>(rt, target, camera, host);
}

TEST_F(SmoothFollow, CarFollowBehavesTheSame) {
    CheckFollow<CarFollowCamera>(rt, target, camera, host);
}

TEST_F(SmoothFollow, DampingTimesStepOfOneSnapsAndZeroHeightDampingKeepsTheHeight) {
    target.transform().SetPosition({5, 1, 5});
    target.transform().SetEuler({0, 120, 0});
    camera.transform().SetPosition({0, 7, 0});
    auto* follow = camera.Add<SmoothFollowCamera>();
    follow->target = &target;
    follow->distance = 4.0f;
    // The product is about 3.3. Without the clamp the heading would overshoot 120 instead of
    // landing on it, and the repeated frames show that it also stays there.
    follow->rotationDamping = 200.0f; // × 1/60 > 1: clamped to 1
    for (int i = 0; i < 5; ++i) {
        host.RunFrame();
        EXPECT_LT(AngleDistance(camera.transform().euler().y, 120.0f), 1e-3f);
        EXPECT_FLOAT_EQ(camera.transform().position().y, 7.0f);
        // Only x and z are compared with this point, because the height is held at 7 rather than
        // following the target.
        const Vec3 behind = Vec3(5, 1, 5) - 4.0f * (math::FromEuler({0, 120, 0}) * math::Forward());
        EXPECT_NEAR(camera.transform().position().x, behind.x, 1e-4f);
        EXPECT_NEAR(camera.transform().position().z, behind.z, 1e-4f);
    }
}

TEST_F(SmoothFollow, WithoutTargetTheCameraStaysPut) {
    camera.transform().SetPosition({1, 2, 3});
    camera.transform().SetEuler({0, 45, 0});
    camera.Add<SmoothFollowCamera>()->rotationDamping = 10.0f;
    host.RunFrames(10);
    EXPECT_EQ(camera.transform().position(), Vec3(1, 2, 3));
    EXPECT_LT(AngleDistance(camera.transform().euler().y, 45.0f), 1e-3f);
}

TEST(CameraManFollow, SmoothTimesStepOfOneLandsExactlyOnTheWantedPoint) {
    // The long step brings the eased fraction to its limit, so a single frame covers the whole way
    // and the position can be compared exactly.
    HeadlessHost host(0.5f);
    Runtime& rt = host.runtime();
    SceneObject& target = rt.CreateObject("Target");
    target.transform().SetPosition({3, 0, 4});
    target.transform().SetEuler({0, 90, 0}); // forward is +X
    SceneObject& camera = rt.CreateObject("Camera");
    auto* man = camera.Add<CameraMan>();
    man->m_target = &target;
    man->m_heightOffset = 0.5f;
    host.RunFrame();
    // The target faces +X, so one unit behind it is x 3 - 1 = 2, with z unchanged.
    const Vec3 wanted(3 - 1, 1.0f, 4);
    EXPECT_NEAR(man->m_camPosWanted.x, wanted.x, 1e-5f);
    EXPECT_NEAR(man->m_camPosWanted.y, wanted.y, 1e-5f);
    EXPECT_NEAR(man->m_camPosWanted.z, wanted.z, 1e-5f);
    EXPECT_EQ(camera.transform().position(), man->m_camPosWanted);
    EXPECT_EQ(man->m_characterPos.get(), &target);
    // Looking at the target: forward points from the camera to it.
    const Vec3 towards = glm::normalize(target.transform().position() - camera.transform().position());
    EXPECT_GT(glm::dot(camera.transform().forward(), towards), 0.9999f);
}

TEST(CameraManFollow, SmallStepEasesPartOfTheWay) {
    HeadlessHost host(0.05f);
    SceneObject& target = host.runtime().CreateObject("Target");
    SceneObject& camera = host.runtime().CreateObject("Camera");
    // Already at the wanted x and height, so only z changes: from 9 it covers a fifth of the 10
    // units and reaches 7.
    camera.transform().SetPosition({0, 1.5f, 9});
    auto* man = camera.Add<CameraMan>();
    man->m_target = &target;
    host.RunFrame(); // wanted (0, 1.5, -1); 4 × 0.05 = 0.2 of the way
    EXPECT_NEAR(camera.transform().position().z, 9.0f + (-1.0f - 9.0f) * 0.2f, 1e-4f);
}

class CameraScriptTest : public ::testing::Test {
protected:
    HeadlessHost host;
    SceneObject& target = host.runtime().CreateObject("Target");
    SceneObject& camera = host.runtime().CreateObject("Camera");
    CameraScript* script = camera.Add<CameraScript>();
    void SetUp() override {
        script->Target = &target;
        script->CameraMinimumHeight = 0.0f;
        script->CameraMaximumHeight = 100.0f;
        script->MaxDistance = 1000.0f;
        // The rise tests start 5 to 11 units from the target, nearer than this limit. Tests about
        // other rules set it to 0.
        script->MinDistance = 50.0f;
    }
};

TEST_F(CameraScriptTest, RisingFromJustBelowTenLandsExactlyOnTen) {
    // One step of 0.03 would give 10.01, so the rise has to be cut off at 10, and the second frame
    // must not add to it.
    camera.transform().SetPosition({0, 9.98f, -5});
    host.RunFrame();
    EXPECT_FLOAT_EQ(camera.transform().position().y, 10.0f);
    host.RunFrame();
    EXPECT_FLOAT_EQ(camera.transform().position().y, 10.0f);
}

TEST_F(CameraScriptTest, RiseIsPerFrameNotPerSecond) {
    camera.transform().SetPosition({0, 2, -5});
    host.RunFrames(60);
    EXPECT_NEAR(camera.transform().position().y, 2.0f + 60 * 0.03f, 1e-3f);
}

TEST_F(CameraScriptTest, TooFarClosesInAtThreeUnitsPerSecond) {
    // The start is 20 units away, beyond this limit. One second at 3 units per second leaves 17.
    script->MaxDistance = 5.0f;
    script->MinDistance = 0.0f;
    camera.transform().SetPosition({0, 0, -20});
    host.RunFrames(60);
    EXPECT_NEAR(camera.transform().position().z, -17.0f, 1e-3f);
    EXPECT_NEAR(script->Distance, 17.0f + 3.0f / 60.0f, 1e-3f); // measured before the frame's move
}

TEST_F(CameraScriptTest, MinimumHeightIsAppliedLastAndWins) {
    // The limits are crossed on purpose to reveal their order: 20 is first lowered to 3 and then
    // raised to 6. The opposite order would end at 3.
    script->CameraMaximumHeight = 3.0f;
    script->CameraMinimumHeight = 6.0f;
    script->MinDistance = 0.0f;
    camera.transform().SetPosition({0, 20, -5});
    host.RunFrame();
    EXPECT_FLOAT_EQ(camera.transform().position().y, 6.0f);
}

TEST(FrameRate, SetterAsksForSixtyWhenCreated) {
    HeadlessHost host;
    // Starting from 30 proves that the 60 comes from the setter. No frame is run, so adding the
    // component must be enough.
    Time::SetFrameRateTarget(30);
    host.runtime().CreateObject("Rate").Add<FrameRateSetter>();
    EXPECT_EQ(Time::FrameRateTarget(), 60);
}

} // namespace
