/*
 * Steps a looping scale pulse through a headless host and checks the scale it leaves on each
 * frame. The scene callback builds one object at scale 2 and keeps a pointer to its tween, which a
 * test then plays, steps by frames and reads back through Scale(). A resting scale of 2 and a peak
 * factor of 1.5 put the top at 3, reached on the second frame of a 0.4 s pulse.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/headless/HeadlessHost.h"
#include "platform/Runtime.h"
#include "platform/Time.h"
#include "platform/ui/Tween.h"

namespace {

// A button-sized object with a pulse, stepped at 10 frames a second so that frame n is at n / 10 s.
class TweenTest : public ::testing::Test {
protected:
    TweenTest() : host(0.1f) {
        host.runtime().RegisterScene("Test", 0, [this](Runtime& runtime) {
            SceneObject& object = runtime.CreateObject("RateButton");
            object.transform().SetLocalScale(Vec3(2.0f));
            tween = object.Add<Tween>();
            tween->duration = 0.4f;
            tween->peakScale = 1.5f;
            tween->loops = 2;
        });
        host.runtime().OpenScene(0);
        // The tests use `tween` without a null check, so the scene has to be built before this
        // constructor returns.
        host.RunFrame();
    }

    float Scale() { return tween->transform().localScale().x; }

    HeadlessHost host;
    Tween* tween = nullptr;
};

TEST_F(TweenTest, PulsesAboutTheRestingScaleForItsLoopsThenRests) {
    tween->Play();
    EXPECT_EQ(Scale(), 2.0f) << "nothing moves before the next frame";
    // Frame n after Play: 2 * (1 + 0.5 * sin(pi * phase)), phase = (n * 0.1 mod 0.4) / 0.4.
    const float expected[] = {2.0f * (1.0f + 0.5f * std::sin(3.14159265f * 0.25f)), 3.0f,
                              2.0f * (1.0f + 0.5f * std::sin(3.14159265f * 0.75f))};
    for (const float value : expected) {
        host.RunFrame();
        EXPECT_NEAR(Scale(), value, 1e-4f);
        EXPECT_TRUE(tween->IsPlaying());
    }
    // The phase here is (0.7 mod 0.4) / 0.4 = 0.75, a scale of about 2.71. A frame on a multiple
    // of 0.4 s would be at rest and could not show movement.
    host.RunFrames(4); // 0.7 s: into the second pulse
    EXPECT_TRUE(tween->IsPlaying());
    EXPECT_GT(Scale(), 2.0f);
    host.RunFrame(); // 0.8 s: two pulses done
    EXPECT_FALSE(tween->IsPlaying());
    EXPECT_EQ(Scale(), 2.0f);
}

TEST_F(TweenTest, RunsUnderTimeScaleZeroAndEveryWayOfStoppingRestoresTheScale) {
    Time::SetScale(0.0f);
    tween->Play();
    host.RunFrames(2);
    EXPECT_NEAR(Scale(), 3.0f, 1e-4f) << "real time by default";
    Time::SetScale(1.0f);

    tween->Play(); // again while pulsing: from the same resting scale
    EXPECT_EQ(Scale(), 2.0f);
    host.RunFrame();
    tween->Stop();
    EXPECT_EQ(Scale(), 2.0f);

    tween->Play();
    host.RunFrame();
    tween->object().SetActivated(false);
    EXPECT_EQ(Scale(), 2.0f);
    EXPECT_FALSE(tween->IsPlaying());
}

TEST_F(TweenTest, UnusableSettingsEndThePulseWithoutANaN) {
    for (const float duration :
         {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        tween->duration = duration;
        tween->Play();
        host.RunFrame();
        EXPECT_FALSE(tween->IsPlaying()) << duration;
        EXPECT_EQ(Scale(), 2.0f) << duration;
    }
    // With a usable duration again, the NaN peak is the only bad setting left. NaN equals nothing,
    // so the exact comparison below also fails on a NaN scale.
    tween->duration = 0.4f;
    tween->peakScale = std::numeric_limits<float>::quiet_NaN();
    tween->Play();
    host.RunFrame();
    EXPECT_EQ(Scale(), 2.0f);
}

} // namespace
