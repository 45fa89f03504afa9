#pragma once

#include <cstdint>

#include "platform/Math.h"
#include "platform/RandomGenerator.h"

// The game's random numbers: the current runtime's generator (Runtime::random()), which the host seeds
// (a fixed seed unless told otherwise), so two runs from the same seed and inputs draw the same numbers,
// in one process or in two. Without a current runtime every draw logs one line and returns the low end.
// Main thread only.
class Random {
public:
    static constexpr std::uint32_t kDefaultSeed = RandomGenerator::kDefaultSeed;
    // Restarts the current runtime's stream.
    static void Seed(std::uint32_t seed);

    // Uniform in [0, 1], both ends included.
    static float Unit();
    // Uniform between `a` and `b`, both included, in either order.
    static float Between(float a, float b);
    // Uniform integer from `min` (included) to `max` (excluded); `min` when the range is empty.
    static int Between(int min, int max);
    // A uniform point inside the unit ball (its surface included).
    static Vec3 InBall();
};
