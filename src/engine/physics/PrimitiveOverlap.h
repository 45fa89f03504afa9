#pragma once

#include "platform/Math.h"

// Exact touch-or-intersect tests between the convex primitives colliders are made of, in world space.
// Trigger reports use these instead of the simulation's contact generation, which pads shapes with a
// collision margin: a trigger must report a body when the two touch, at distance zero, and not before.
class PrimitiveOverlap {
public:
    enum class Kind { Sphere, Capsule, Box };

    // A sphere is `center` and `radius`; a capsule the segment `p0`-`p1` swept by `radius`; a box
    // `center`, its unit `axes` and its `half` extents along them.
    struct Primitive {
        Kind kind = Kind::Sphere;
        Vec3 center{0.0f};
        Vec3 axes[3] = {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
        Vec3 half{0.0f};
        Vec3 p0{0.0f};
        Vec3 p1{0.0f};
        float radius = 0.0f;
    };

    // True when the two shapes touch or intersect (their distance is zero).
    static bool Overlap(const Primitive& a, const Primitive& b);

    // Squared distance between the segments p0-p1 and q0-q1.
    static float SegmentSegmentDistanceSquared(const Vec3& p0, const Vec3& p1, const Vec3& q0,
                                               const Vec3& q1);
    // Squared distance from a point to a box.
    static float PointBoxDistanceSquared(const Vec3& point, const Primitive& box);
    // Squared distance from the segment p0-p1 to a box.
    static float SegmentBoxDistanceSquared(const Vec3& p0, const Vec3& p1, const Primitive& box);
    static bool BoxBox(const Primitive& a, const Primitive& b);
};
