#include <gtest/gtest.h>

#include "engine/headless/HeadlessHost.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "player/CameraShake.h"

namespace {

class Shaking : public ::testing::Test {
protected:
    HeadlessHost host; // 1/60 s frames
    Runtime& rt = host.runtime();
    SceneObject& camera = rt.CreateObject("Camera");
    CameraShake* shake = camera.Add<CameraShake>();

    void SetUp() override {
        Random::Seed(7);
        shake->camTransform = &camera;
        camera.transform().SetPosition({0, 5, -10});
        host.RunFrame(); // scene start: Shake cleared, the stabilising wait started
    }

    // Frames until Shake is cleared; returns the scaled time that took and counts frames that moved.
    double RunUntilShakeEnds(int& movedFrames, double limit = 5.0) {
        const double start = Time::SinceStart();
        movedFrames = 0;
        while (shake->Shake && Time::SinceStart() - start < limit) {
            const Vec3 before = camera.transform().position();
            host.RunFrame();
            if (camera.transform().position() != before) {
                ++movedFrames;
            }
        }
        return Time::SinceStart() - start;
    }
};

TEST(ShakeStart, SceneStartClearsShakeEvenWhenSceneDataSetIt) {
    HeadlessHost other;
    SceneObject& cam = other.runtime().CreateObject("Cam");
    auto* s = cam.Add<CameraShake>();
    s->Shake = true;
    s->camTransform = &cam;
    other.RunFrame();
    EXPECT_FALSE(s->Shake);
    EXPECT_EQ(cam.transform().position(), Vec3(0.0f));
}

TEST_F(Shaking, OneShakeJittersAboutPointNineSecondsThenStops) {
    shake->Shake = true;
    int moved = 0;
    const double took = RunUntilShakeEnds(moved);
    // The first re-arm fires 0.7 s after the first step and ends the shake 0.2 s later.
    EXPECT_GE(took, 0.9 - 1e-6);
    EXPECT_LE(took, 0.9 + 2.0 / 60.0);
    EXPECT_GE(moved, 50);
    // The duration never ran out: 4 s against 0.9 s of shaking (re-armed to 0.7 at 0.7 s).
    EXPECT_GT(shake->shakeDuration, 0.0f);
    const Vec3 rest = camera.transform().position();
    host.RunFor(1.5); // the later sequences fire, but Shake stays off: nothing moves
    EXPECT_EQ(camera.transform().position(), rest);
    EXPECT_FALSE(shake->Shake);
    EXPECT_FLOAT_EQ(shake->shakeAmount, 0.0f); // the last of them has set it to 0 by about 1.8 s
}

TEST_F(Shaking, ShakeSetWithNoDurationHoldsStillUntilTheFirstRearm) {
    shake->shakeDuration = 0.0f;
    shake->Shake = true;
    const Vec3 rest = camera.transform().position();
    const double start = Time::SinceStart();
    while (Time::SinceStart() - start < 0.7 - 1.5 / 60.0) {
        host.RunFrame();
        ASSERT_EQ(camera.transform().position(), rest) << "moved at " << Time::SinceStart() - start;
        ASSERT_EQ(shake->shakeDuration, 0.0f);
    }
    int moved = 0;
    RunUntilShakeEnds(moved);
    EXPECT_NEAR(Time::SinceStart() - start, 0.9, 2.0 / 60.0);
    EXPECT_GE(moved, 8); // about 0.2 s of shaking at 60 frames per second
    EXPECT_LE(moved, 14);
}

TEST_F(Shaking, ASingleCallOffsetsOnceThenRearmsAndEndsWithoutShake) {
    const Vec3 rest = camera.transform().position();
    shake->ShakeCamera();
    EXPECT_NE(camera.transform().position(), rest);
    EXPECT_FALSE(shake->Shake);
    const Vec3 offset = camera.transform().position();
    host.RunFor(0.7 - 2.0 / 60.0);
    EXPECT_EQ(camera.transform().position(), offset);
    EXPECT_FLOAT_EQ(shake->shakeAmount, 0.7f);
    host.RunFor(3.0 / 60.0); // past 0.7 s: re-armed
    EXPECT_FLOAT_EQ(shake->shakeAmount, 0.7f);
    EXPECT_FLOAT_EQ(shake->shakeDuration, 0.7f);
    host.RunFor(0.2 + 1.0 / 60.0);
    EXPECT_FLOAT_EQ(shake->shakeAmount, 0.0f);
    EXPECT_FALSE(shake->Shake);
    EXPECT_EQ(camera.transform().position(), offset); // nothing shook in between
}

TEST_F(Shaking, PausedItKeepsJitteringButNeitherDurationNorWaitsRunDown) {
    Time::SetScale(0.0f);
    shake->Shake = true;
    const float duration = shake->shakeDuration;
    int moved = 0;
    for (int i = 0; i < 120; ++i) {
        const Vec3 before = camera.transform().position();
        host.RunFrame();
        moved += camera.transform().position() != before ? 1 : 0;
    }
    EXPECT_EQ(moved, 120);
    EXPECT_EQ(shake->shakeDuration, duration);
    EXPECT_TRUE(shake->Shake); // two real seconds, yet no wait has ended
    Time::SetScale(1.0f);
    int after = 0;
    EXPECT_NEAR(RunUntilShakeEnds(after), 0.9, 2.0 / 60.0);
}

TEST_F(Shaking, OffsetsStayWithinTheAmountOfTheRestPosition) {
    shake->shakeAmount = 0.5f;
    shake->Shake = true;
    for (int i = 0; i < 30; ++i) {
        const Vec3 before = camera.transform().position();
        host.RunFrame();
        EXPECT_LE(glm::length(camera.transform().position() - before), 0.5f + 1e-5f);
    }
}

} // namespace
