#include <gtest/gtest.h>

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
    car.transform().SetEulerAngles({0, 90, 0});
    seat.transform().SetLocalPosition({0, 1, 2}); // two metres ahead of the car

    ExpectNear(seat.transform().position(), {12, 1, 0});
    ExpectNear(seat.transform().forward(), {1, 0, 0});
    EXPECT_NEAR(seat.transform().eulerAngles().y, 90.0f, 1e-3f);
    ExpectNear(car.transform().InverseTransformPoint({12, 1, 0}), {0, 1, 2});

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

} // namespace
