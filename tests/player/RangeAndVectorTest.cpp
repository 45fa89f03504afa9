/*
 * Checks the vector helpers of User and the random draws of Range. The vector tests compare
 * against results worked out by hand, while the draw tests build a HeadlessHost first and then
 * seed Random. Draws are judged either by their bounds over many repeats, or by seeding again with
 * the same number and comparing the replayed sequence value by value.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/headless/HeadlessHost.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "player/Range.h"
#include "player/User.h"

namespace {

TEST(UserVectors, ComponentHelpers) {
    const Vec3 v(1, 2, 3);
    EXPECT_EQ(User::SetVectorX(v, 9), Vec3(9, 2, 3));
    EXPECT_EQ(User::SetVectorY(v, 9), Vec3(1, 9, 3));
    EXPECT_EQ(User::SetVectorZ(v, 9), Vec3(1, 2, 9));
    EXPECT_EQ(User::SetVectorXZ(v, 7, 8), Vec3(7, 2, 8));
    EXPECT_EQ(User::AddVectorX(v, 1), Vec3(2, 2, 3));
    EXPECT_EQ(User::AddVectorY(v, 1), Vec3(1, 3, 3));
    EXPECT_EQ(User::AddVectorZ(v, 1), Vec3(1, 2, 4));
    EXPECT_EQ(User::VectorXZ(v), Vec3(1, 0, 3));
    // The heights 100 and -5 must play no part: the flat offsets 3 and 4 give √(9 + 16) = 5.
    EXPECT_FLOAT_EQ(User::Distance2D({0, 100, 0}, {3, -5, 4}), 5.0f);
    EXPECT_EQ(User::MakeUniformScale(2.5f), Vec3(2.5f));
}

TEST(UserVectors, MassIsFivePercentOfTheRadiusCappedAtTen) {
    // 3 × 0.05 = 0.15; a radius of 200 just reaches the cap, and 1000 would give 50 without it.
    const struct { float radius, mass; } cases[] = {{0, 0}, {3, 0.15f}, {100, 5}, {200, 10}, {1000, 10}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(User::CalculateMass(c.radius), c.mass) << c.radius;
    }
}

TEST(UserVectors, LookAt2DChangesOnlyTheHeading) {
    HeadlessHost host;
    SceneObject& o = host.runtime().CreateObject("O");
    // Pitch and roll start non-zero, so losing either of them would show.
    o.transform().SetEuler({10, 0, 5});
    User::LookAt2D(o.transform(), {10, 50, 0}); // to the right and far above
    const Vec3 e = o.transform().euler();
    EXPECT_NEAR(e.x, 10, 1e-3f);
    EXPECT_NEAR(e.y, 90, 1e-3f);
    EXPECT_NEAR(e.z, 5, 1e-3f);
}

TEST(UserVectors, ClearPrintPositionsEmptiesTheList) {
    User::positions().push_back(Vec3(1));
    User::ClearPrintPositions();
    EXPECT_TRUE(User::positions().empty());
}

TEST(RangeDraws, FloatsStayWithinBothEndsInEitherOrder) {
    HeadlessHost host; // the draws come from its runtime
    Random::Seed(1);
    // Ascending, reversed and zero-width ranges; the bounds are sorted below because min may be
    // the larger end.
    for (const Range r : {Range(-2, 3), Range(5, 1), Range(4, 4)}) {
        const float lo = std::min(r.min, r.max), hi = std::max(r.min, r.max);
        for (int i = 0; i < 500; ++i) {
            const float v = r.GetRandom();
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
        }
    }
}

TEST(RangeDraws, UniformVectorUsesOneDrawAndOtherwiseThreeInOrder) {
    HeadlessHost host; // the draws come from its runtime
    const Range r(0, 100);
    Random::Seed(3);
    const Vec3 u = r.GetRandomVector3(true);
    EXPECT_EQ(u.x, u.y);
    EXPECT_EQ(u.y, u.z);
    Random::Seed(3);
    // Each declarator is evaluated in turn, so a, b and c hold the first, second and third draw.
    // Calls written as arguments of one constructor in parentheses would have no fixed order.
    const float a = r.GetRandom(), b = r.GetRandom(), c = r.GetRandom();
    EXPECT_EQ(a, u.x);
    Random::Seed(3);
    EXPECT_EQ(r.GetRandomVector3(false), Vec3(a, b, c));
    Random::Seed(3);
    EXPECT_EQ(Range::GetRandomVector3(Range(0, 100), Range(0, 100), Range(0, 100)), Vec3(a, b, c));
    Random::Seed(3);
    EXPECT_EQ(Range::GetRandomVector3(0.0f, 100.0f), Vec3(a, b, c));
}

TEST(RangeDraws, IntegersTruncateExcludeTheTopAndClamp) {
    HeadlessHost host; // the draws come from its runtime
    Random::Seed(5);
    bool sawLow = false;
    for (int i = 0; i < 400; ++i) {
        const int v = Range(1.9f, 4.7f).GetRandom(-100, 100); // 1, 2 or 3
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 3);
        // Drawing a 1 at least once shows that 1.9 is cut down to 1, not rounded up to 2.
        sawLow |= v == 1;
    }
    EXPECT_TRUE(sawLow);
    for (int i = 0; i < 100; ++i) {
        // Values from outside the limits, such as 0 or 9, have to come back as 4 or 6.
        const int v = Range(0, 10).GetRandom(4, 6);
        ASSERT_GE(v, 4);
        ASSERT_LE(v, 6);
    }
    // Equal ends leave nothing below the excluded top, yet the end itself is returned; -5 is then
    // raised to the lower limit 0.
    EXPECT_EQ(Range(3, 3).GetRandom(0, 10), 3);
    EXPECT_EQ(Range(-5, -5).GetRandom(0, 10), 0);
}

} // namespace
