#pragma once

#include <cstdint>

#include "platform/Math.h"

// The game's one source of random numbers. It is a seeded generator, not the machine's entropy, so a
// headless run from the same inputs is the same every time; tests reseed it. Main thread only.
class Random {
public:
    // Restarts the sequence; the program starts as if Seed(kDefaultSeed) had been called.
    static constexpr std::uint32_t kDefaultSeed = 20240611u;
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
