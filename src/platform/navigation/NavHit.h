#pragma once

#include "platform/Math.h"

// The nearest point of the navigation mesh found by a position sample.
struct NavHit {
    Vec3 position{0.0f};
    // Straight-line distance from the sampled point to `position`.
    float distance = 0.0f;
};
