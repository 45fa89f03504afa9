/*
 * Checks the overlap query between spheres, capsules and boxes against a table of pairs, many of
 * them placed right at the touching distance or a hair beyond it. Three small builders fill in one
 * primitive per kind, and a single loop asks about each pair in both orders, since the answer must
 * not depend on which shape comes first. Exact contact counts as overlap.
 */
#include "engine/physics/PrimitiveOverlap.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using P = PrimitiveOverlap::Primitive;
using Kind = PrimitiveOverlap::Kind;

P Sphere(const Vec3& c, float r) {
    P p;
    p.kind = Kind::Sphere;
    p.center = c;
    p.radius = r;
    return p;
}

// The ends a and b belong to the inner segment, not the rounded tips. From x = -1 to 1 with radius
// 1 the capsule reaches x = 2, so a sphere of radius 0.5 touches it at 2.5.
P Capsule(const Vec3& a, const Vec3& b, float r) {
    P p;
    p.kind = Kind::Capsule;
    p.p0 = a;
    p.p1 = b;
    p.center = (a + b) * 0.5f;
    p.radius = r;
    return p;
}

// Yaw turns the box about Y alone, so the axes stay unit length and perpendicular; at 0 they are
// the world axes.
P Box(const Vec3& c, const Vec3& half, float yawDegrees = 0.0f) {
    P p;
    p.kind = Kind::Box;
    p.center = c;
    p.half = half;
    const float a = yawDegrees * math::kDegToRad;
    p.axes[0] = Vec3(std::cos(a), 0, -std::sin(a));
    p.axes[1] = Vec3(0, 1, 0);
    p.axes[2] = Vec3(std::sin(a), 0, std::cos(a));
    return p;
}

TEST(PrimitiveOverlapTest, TouchingCountsAndAGapDoesNot) {
    struct Case {
        const char* name;
        P a;
        P b;
        bool overlap;
    };
    const float gap = 1e-3f;
    // An offset of 0.4 / sqrt(2), about 0.283, on both x and z lies exactly 0.4 from the edge.
    // With the gap added to each it is about 0.4014, just beyond the capsule's radius.
    const float diagonal = 0.4f / std::sqrt(2.0f);
    // In the turned box rows, a half extent of 1 at 45 degrees reaches about 1.414 along x, so
    // contact ends at 2.414: 2.4 overlaps, 2.45 does not.
    const Case cases[] = {
        {"spheres touching", Sphere({0, 0, 0}, 1), Sphere({2, 0, 0}, 1), true},
        {"spheres apart", Sphere({0, 0, 0}, 1), Sphere({2 + gap, 0, 0}, 1), false},
        {"sphere on capsule side", Sphere({0, 1.5f, 0}, 0.5f), Capsule({-1, 0, 0}, {1, 0, 0}, 1), true},
        {"sphere past capsule end", Sphere({2.5f + gap, 0, 0}, 0.5f), Capsule({-1, 0, 0}, {1, 0, 0}, 1),
         false},
        {"crossed capsules", Capsule({-1, 0, 0}, {1, 0, 0}, 0.5f), Capsule({0, 1, -1}, {0, 1, 1}, 0.5f),
         true},
        {"parallel capsules apart", Capsule({-1, 0, 0}, {1, 0, 0}, 0.5f),
         Capsule({-1, 1 + gap, 0}, {1, 1 + gap, 0}, 0.5f), false},
        {"capsule at box face", Capsule({0.75f, 0.5f, 0}, {0.75f, 1.5f, 0}, 0.25f),
         Box({0, 1, 0}, {0.5f, 1, 0.5f}), true},
        {"capsule off box face", Capsule({0.75f + gap, 0.5f, 0}, {0.75f + gap, 1.5f, 0}, 0.25f),
         Box({0, 1, 0}, {0.5f, 1, 0.5f}), false},
        // Diagonally off a vertical edge: a padded box would report this one.
        {"capsule near box edge",
         Capsule({0.52f + diagonal + gap, 0.5f, 0.5f + diagonal + gap},
                 {0.52f + diagonal + gap, 1.5f, 0.5f + diagonal + gap}, 0.4f),
         Box({0, 1, 0}, {0.52f, 1, 0.5f}), false},
        {"capsule through box", Capsule({0, -5, 0}, {0, 5, 0}, 0.1f), Box({0, 0, 0}, {1, 1, 1}), true},
        {"sphere at box corner", Sphere({1.5f, 1.5f, 1.5f}, std::sqrt(0.75f) + gap),
         Box({0, 0, 0}, {1, 1, 1}), true},
        {"boxes touching", Box({0, 0, 0}, {1, 1, 1}), Box({2, 0, 0}, {1, 1, 1}), true},
        {"boxes apart", Box({0, 0, 0}, {1, 1, 1}), Box({2 + gap, 0, 0}, {1, 1, 1}), false},
        {"turned box corner in", Box({0, 0, 0}, {1, 1, 1}), Box({2.4f, 0, 0}, {1, 1, 1}, 45.0f), true},
        {"turned box corner out", Box({0, 0, 0}, {1, 1, 1}), Box({2.45f, 0, 0}, {1, 1, 1}, 45.0f), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrimitiveOverlap::Overlap(c.a, c.b), c.overlap) << c.name;
        EXPECT_EQ(PrimitiveOverlap::Overlap(c.b, c.a), c.overlap) << c.name << " (swapped)";
    }
}

} // namespace
