/*
 * Decides whether two shapes meet by comparing the squared distance between their cores with the
 * square of their summed radii, which needs no square root. Overlap is the entry that picks the
 * method: a sphere's core is a point, a capsule's a segment, and a box takes part as a solid of
 * radius zero. Two boxes have no radius to compare, so BoxBox looks for a separating axis instead.
 * Nothing is stored between calls.
 */
#include "engine/physics/PrimitiveOverlap.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using Kind = PrimitiveOverlap::Kind;
using Primitive = PrimitiveOverlap::Primitive;

float PointSegmentDistanceSquared(const Vec3& point, const Vec3& p0, const Vec3& p1) {
    const Vec3 d = p1 - p0;
    const float len2 = glm::dot(d, d);
    // Projects the point onto the line, then clamps to the segment. With zero length t is 0, which
    // leaves the distance to p0 and avoids dividing by zero.
    float t = len2 > 0.0f ? glm::dot(point - p0, d) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const Vec3 c = p0 + d * t;
    return glm::dot(point - c, point - c);
}

Vec3 ToBoxSpace(const Vec3& point, const Primitive& box) {
    const Vec3 rel = point - box.center;
    // Holds only for perpendicular unit axes; then lengths are unchanged, and distances measured
    // in box space equal those in world space.
    return {glm::dot(rel, box.axes[0]), glm::dot(rel, box.axes[1]), glm::dot(rel, box.axes[2])};
}

float LocalPointBoxDistanceSquared(const Vec3& local, const Vec3& half) {
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // An axis on which the point lies within the box adds nothing, so inside points give 0.
        // With half extents (1, 1, 1), the point (3, 0, -2) gives 2² + 1² = 5.
        const float excess = std::abs(local[i]) - half[i];
        if (excess > 0.0f) {
            sum += excess * excess;
        }
    }
    return sum;
}

// The segment's endpoints as capsule cores; a sphere is a capsule of zero length.
void Core(const Primitive& shape, Vec3& p0, Vec3& p1) {
    // The radius is left to the caller. Overlap never passes a box here.
    if (shape.kind == Kind::Capsule) {
        p0 = shape.p0;
        p1 = shape.p1;
    } else {
        p0 = shape.center;
        p1 = shape.center;
    }
}

} // namespace

float PrimitiveOverlap::SegmentSegmentDistanceSquared(const Vec3& p0, const Vec3& p1, const Vec3& q0,
                                                      const Vec3& q1) {
    // Closest points of two segments, clamping each parameter in turn.
    const Vec3 d1 = p1 - p0;
    const Vec3 d2 = q1 - q0;
    const Vec3 r = p0 - q0;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    constexpr float kTiny = 1e-12f;
    float s = 0.0f;
    float t = 0.0f;
    // A segment whose squared length is at most kTiny counts as a point, which keeps a and e out
    // of the divisions below when they are near zero.
    if (a <= kTiny && e <= kTiny) {
        return glm::dot(r, r);
    }
    if (a <= kTiny) {
        // The first segment is a point, so s stays 0 and p0 is projected onto the second.
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // denom nears zero for parallel segments, where many pairs of points are equally
            // close; s = 0 is then a valid start and t follows from it.
            s = denom > kTiny ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Clamping t moves the point on the second segment, so s is solved again for that end.
            // For (0,0,0)-(4,0,0) and (3,1,0)-(3,5,0), t comes out as -0.25 and is set to 0, s is
            // 12/16 = 0.75, and the squared distance is 1.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const Vec3 c1 = p0 + d1 * s;
    const Vec3 c2 = q0 + d2 * t;
    return glm::dot(c1 - c2, c1 - c2);
}

float PrimitiveOverlap::PointBoxDistanceSquared(const Vec3& point, const Primitive& box) {
    return LocalPointBoxDistanceSquared(ToBoxSpace(point, box), box.half);
}

float PrimitiveOverlap::SegmentBoxDistanceSquared(const Vec3& p0, const Vec3& p1, const Primitive& box) {
    // The squared distance to a convex set is convex along the segment, so a golden-section search
    // finds its minimum; 48 rounds narrow the parameter to below a nanometre per metre of segment.
    const Vec3 a = ToBoxSpace(p0, box);
    // The change to box space is affine, so a + d * t is the segment's point at t and only the two
    // ends need converting.
    const Vec3 d = ToBoxSpace(p1, box) - a;
    auto at = [&](float t) { return LocalPointBoxDistanceSquared(a + d * t, box.half); };
    constexpr float kGolden = 0.6180339887f;
    float lo = 0.0f;
    float hi = 1.0f;
    float x1 = hi - kGolden * (hi - lo);
    float x2 = lo + kGolden * (hi - lo);
    float f1 = at(x1);
    float f2 = at(x2);
    // Stops early once a probe is inside or on the box, as no distance is below zero.
    for (int i = 0; i < 48 && f1 > 0.0f && f2 > 0.0f; ++i) {
        // By convexity a minimum lies in [lo, x2], so the right part is dropped. The golden ratio
        // lets the old x1 serve as the new x2, costing one evaluation per round: from [0, 1] the
        // probes 0.382 and 0.618 become 0.236 and 0.382.
        if (f1 <= f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kGolden * (hi - lo);
            f1 = at(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kGolden * (hi - lo);
            f2 = at(x2);
        }
    }
    // The probes stay strictly between the ends, so a minimum at an end would only be approached;
    // testing both ends lets a segment that just touches there give its true distance.
    return std::min({f1, f2, at(0.0f), at(1.0f)});
}

bool PrimitiveOverlap::BoxBox(const Primitive& a, const Primitive& b) {
    // Separating axes: the six face normals and the nine edge cross products. Touching boxes have no
    // axis with a gap, so they overlap.
    float r[3][3];
    float absR[3][3];
    constexpr float kParallel = 1e-6f;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            // Parallel edges have a cross product near zero, where both sides of the edge test
            // vanish and rounding could show a false gap; the small addition prevents that.
            absR[i][j] = std::abs(r[i][j]) + kParallel;
        }
    }
    const Vec3 rel = b.center - a.center;
    const float t[3] = {glm::dot(rel, a.axes[0]), glm::dot(rel, a.axes[1]), glm::dot(rel, a.axes[2])};
    // Normals of `a`: ra and rb are the half widths of the boxes along the axis. Aligned boxes of
    // half extent 1 with centres 2 apart give 2 against just over 2, so they touch.
    for (int i = 0; i < 3; ++i) {
        const float ra = a.half[i];
        const float rb = b.half[0] * absR[i][0] + b.half[1] * absR[i][1] + b.half[2] * absR[i][2];
        if (std::abs(t[i]) > ra + rb) {
            return false;
        }
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = a.half[0] * absR[0][j] + a.half[1] * absR[1][j] + a.half[2] * absR[2][j];
        const float rb = b.half[j];
        // Turns the centre offset from the frame of `a` onto axis j of `b`.
        if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + rb) {
            return false;
        }
    }
    // Axis a[i] × b[j]. It is not normalised, but offset and half widths scale alike, so the
    // comparison holds.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float ra = a.half[i1] * absR[i2][j] + a.half[i2] * absR[i1][j];
            const float rb = b.half[j1] * absR[i][j2] + b.half[j2] * absR[i][j1];
            const float dist = std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
            if (dist > ra + rb) {
                return false;
            }
        }
    }
    return true;
}

bool PrimitiveOverlap::Overlap(const Primitive& first, const Primitive& second) {
    const Primitive* a = &first;
    const Primitive* b = &second;
    if (a->kind == Kind::Box && b->kind == Kind::Box) {
        return BoxBox(*a, *b);
    }
    if (a->kind == Kind::Box) {
        // Overlap is symmetric, so swapping leaves at most one box, and it is always `b`.
        std::swap(a, b);
    }
    Vec3 p0;
    Vec3 p1;
    Core(*a, p0, p1);
    const float reach = a->radius;
    if (b->kind == Kind::Box) {
        const float d2 =
            a->kind == Kind::Sphere ? PointBoxDistanceSquared(p0, *b) : SegmentBoxDistanceSquared(p0, p1, *b);
        return d2 <= reach * reach;
    }
    Vec3 q0;
    Vec3 q1;
    Core(*b, q0, q1);
    const float both = reach + b->radius;
    const float d2 = (a->kind == Kind::Sphere && b->kind == Kind::Sphere) ? glm::dot(p0 - q0, p0 - q0)
                     : a->kind == Kind::Sphere ? PointSegmentDistanceSquared(p0, q0, q1)
                     : b->kind == Kind::Sphere ? PointSegmentDistanceSquared(q0, p0, p1)
                                               : SegmentSegmentDistanceSquared(p0, p1, q0, q1);
    // Equality counts as touching: spheres of radius 1 and 2 with centres 3 apart compare 9 with
    // 9.
    return d2 <= both * both;
}
