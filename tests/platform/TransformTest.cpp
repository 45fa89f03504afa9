#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/headless/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/Runtime.h"

namespace {

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

float AngleDistance(float a, float b) {
    const float d = std::fmod(std::abs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

TEST(Euler, RoundTripsIntoZeroTo360) {
    const Vec3 cases[] = {{0, 0, 0},   {10, 20, 30},  {-10, -20, -30}, {80, 350, 5},
                          {0, 725, 0}, {300, 90, 45}, {45, 180, 270},  {0, -90, 0}};
    for (const Vec3& euler : cases) {
        const Vec3 back = math::ToEuler(math::FromEuler(euler));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Different angle triples can name one rotation; compare the rotations, and the angles where the
        // triple is the canonical one (pitch within +-90).
        const Quat a = math::FromEuler(euler);
        const Quat b = math::FromEuler(back);
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << euler.x << "," << euler.y << "," << euler.z;
        if (std::abs(std::remainder(euler.x, 360.0f)) < 89.0f) {
            EXPECT_LT(AngleDistance(back.x, euler.x), 1e-3f);
            EXPECT_LT(AngleDistance(back.y, euler.y), 1e-3f);
            EXPECT_LT(AngleDistance(back.z, euler.z), 1e-3f);
        }
    }
}

TEST(Euler, PositiveHeadingTurnsRightAndPositivePitchLooksDown) {
    ExpectNear(math::FromEuler({0, 90, 0}) * math::Forward(), {1, 0, 0});
    ExpectNear(math::FromEuler({0, -90, 0}) * math::Forward(), {-1, 0, 0});
    ExpectNear(math::FromEuler({90, 0, 0}) * math::Forward(), {0, -1, 0});
    ExpectNear(math::FromEuler({0, 0, 90}) * math::Right(), {0, 1, 0});
    EXPECT_FLOAT_EQ(math::WrapDegrees(-90.0f), 270.0f);
    EXPECT_FLOAT_EQ(math::WrapDegrees(720.0f), 0.0f);
}

TEST(TransformHierarchy, WorldAndLocalAgreeThroughParents) {
    HeadlessHost host;
    SceneObject& car = host.runtime().CreateObject("Car");
    SceneObject& seat = host.runtime().CreateObject("Seat", &car);
    car.transform().SetPosition({10, 0, 0});
    car.transform().SetEuler({0, 90, 0});
    seat.transform().SetLocalPosition({0, 1, 2}); // two metres ahead of the car

    ExpectNear(seat.transform().position(), {12, 1, 0});
    ExpectNear(seat.transform().forward(), {1, 0, 0});
    EXPECT_NEAR(seat.transform().euler().y, 90.0f, 1e-3f);
    ExpectNear(car.transform().ToLocalPoint({12, 1, 0}), {0, 1, 2});

    seat.SetParent(nullptr, true);
    ExpectNear(seat.transform().position(), {12, 1, 0});
    ExpectNear(seat.transform().forward(), {1, 0, 0});

    car.transform().RotateAboutUp(-90.0f);
    ExpectNear(car.transform().forward(), {0, 0, 1});
    car.transform().LookAt({10, 0, -5});
    ExpectNear(car.transform().forward(), {0, 0, -1});
}

TEST(TransformHierarchy, NonFiniteValuesNeverReachATransform) {
    HeadlessHost host;
    SceneObject& object = host.runtime().CreateObject("O");
    object.transform().SetPosition({1, 2, 3});
    Log::Clear();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    object.transform().SetPosition({nan, 0, 0});
    object.transform().SetRotation(Quat(nan, 0, 0, 0));
    object.transform().LookAt(object.transform().position()); // looking at itself: no direction
    ExpectNear(object.transform().position(), {1, 2, 3});
    EXPECT_TRUE(math::IsFinite(object.transform().rotation()));
    EXPECT_TRUE(Log::Contains("non-finite position"));
}

// How far apart two rotations carry the three axes, in degrees (a dot product of quaternions is too
// coarse in float to see a few hundredths of a degree).
float RotationGap(const Quat& a, const Quat& b) {
    float gap = 0.0f;
    for (const Vec3& axis : {math::Right(), math::Up(), math::Forward()}) {
        gap = std::max(gap, glm::length(a * axis - b * axis) * math::kRadToDeg);
    }
    return gap;
}

TEST(Euler, NearStraightUpOrDownTheAnglesStillNameTheSameRotation) {
    // Reading the angles, changing one and writing them back is how game code turns things, so a round
    // trip must not move the rotation, right up to looking straight up or down.
    for (const float pitch : {89.0f, 89.5f, 89.75f, 89.9f, 89.99f, 90.0f, 90.01f, 90.3f, 269.7f, 269.99f,
                              270.0f, -89.8f, 450.0f}) {
        for (float heading = 0.0f; heading < 360.0f; heading += 30.0f) {
            for (float roll = 0.0f; roll < 360.0f; roll += 45.0f) {
                const Quat rotation = math::FromEuler({pitch, heading, roll});
                const Vec3 back = math::ToEuler(rotation);
                for (int i = 0; i < 3; ++i) {
                    ASSERT_TRUE(back[i] >= 0.0f && back[i] < 360.0f)
                        << pitch << " " << heading << " " << roll;
                }
                EXPECT_LT(RotationGap(rotation, math::FromEuler(back)), 0.01f)
                    << pitch << " " << heading << " " << roll;
            }
        }
    }
}

TEST(FacingRotation, DegenerateInputsGiveAFiniteRotation) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        Vec3 forward;
        Vec3 up;
        Vec3 expectedForward; // zero: no direction, so no turn at all
    };
    const Case cases[] = {
        {{0, 0, 0}, math::Up(), {0, 0, 0}},
        {{nan, 0, 1}, math::Up(), {0, 0, 0}},
        {{inf, 0, 0}, math::Up(), {0, 0, 0}},
        {{1e20f, 0, 0}, math::Up(), {1, 0, 0}}, // huge but a direction
        {{0, 0, 1}, {nan, 0, 0}, {0, 0, 1}},    // an unusable up means the world's up
        {{0, 0, 1}, {0, inf, 0}, {0, 0, 1}},
        {{0, 0, -1}, {0, 0, 0}, {0, 0, -1}},
        {{0, 1, 0}, math::Up(), {0, 1, 0}}, // along up: any roll will do
        {{0, -1e-3f, 0}, math::Up(), {0, -1, 0}},
        {{1, 0, 0}, {0, 1e30f, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        const Quat q = math::FacingRotation(c.forward, c.up);
        ASSERT_TRUE(math::IsFinite(q)) << c.forward.x << "," << c.forward.y << "," << c.forward.z;
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        const Vec3 expected = c.expectedForward == Vec3(0.0f) ? math::Forward() : c.expectedForward;
        ExpectNear(q * math::Forward(), expected);
        if (std::abs(expected.y) < 0.5f) {
            EXPECT_GT((q * math::Up()).y, 0.99f) << "stays upright";
        }
    }
}

} // namespace
