#pragma once

#include "platform/Math.h"

// A min/max pair of floats with random draws (from the game's seeded Random). `min` need not be below
// `max`: a draw lies between the two either way.
struct Range {
    float min = 0.0f;
    float max = 0.0f;

    Range() = default;
    Range(float min, float max) : min(min), max(max) {}

    // Uniform between min and max, both included.
    float GetRandom() const;
    // One draw for all three components when `uniform`, else three draws for x, y, z in that order.
    Vec3 GetRandomVector3(bool uniform) const;
    // A uniform integer from min to max, each truncated towards zero (lower included, upper excluded),
    // then clamped into [clampMin, clampMax] (clampMin checked first).
    int GetRandom(int clampMin, int clampMax) const;

    // (x.GetRandom(), y.GetRandom(), z.GetRandom()), drawn in that order.
    static Vec3 GetRandomVector3(const Range& x, const Range& y, const Range& z);
    // Three draws between the two floats, for x, y and z.
    static Vec3 GetRandomVector3(float min, float max);
};
