#include "player/Range.h"

#include <cmath>

#include "platform/Random.h"

float Range::GetRandom() const {
    return Random::Between(min, max);
}

Vec3 Range::GetRandomVector3(bool uniform) const {
    if (uniform) {
        const float v = GetRandom();
        return {v, v, v};
    }
    // Separate statements fix the order of the draws, which a braced list would not for function calls
    // on every compiler we care about.
    const float x = GetRandom();
    const float y = GetRandom();
    const float z = GetRandom();
    return {x, y, z};
}

int Range::GetRandom(int clampMin, int clampMax) const {
    // Truncating a float outside int's range is undefined; such a range is a scene error, so pin it.
    auto toInt = [](float f) {
        if (!std::isfinite(f)) {
            return 0;
        }
        const float limited = std::fmax(std::fmin(std::trunc(f), 2147483520.0f), -2147483520.0f);
        return static_cast<int>(limited);
    };
    int value = Random::Between(toInt(min), toInt(max));
    if (value < clampMin) {
        value = clampMin;
    }
    if (value > clampMax) {
        value = clampMax;
    }
    return value;
}

Vec3 Range::GetRandomVector3(const Range& x, const Range& y, const Range& z) {
    const float a = x.GetRandom();
    const float b = y.GetRandom();
    const float c = z.GetRandom();
    return {a, b, c};
}

Vec3 Range::GetRandomVector3(float min, float max) {
    return Range(min, max).GetRandomVector3(false);
}
