/*
 * Draws the game's random numbers from the generator of whichever runtime is current. Every draw
 * goes through Generator(), which checks the calling thread and gives null when no runtime exists;
 * the draw then returns its fallback and no stream moves on. InBall is built on Between and takes
 * three numbers for each try.
 */
#include "platform/Random.h"

#include "platform/Check.h"
#include "platform/Runtime.h"

namespace {

RandomGenerator* Generator() {
    Runtime* runtime = Runtime::Current();
    if (!runtime) {
        return nullptr;
    }
    runtime->AssertOwnThread();
    return &runtime->random();
}

} // namespace

void Random::Seed(std::uint32_t seed) {
    RandomGenerator* generator = Generator();
    FE_FAIL_IF(!generator, "Random::Seed: no runtime is current");
    generator->Seed(seed);
}

float Random::Unit() {
    RandomGenerator* generator = Generator();
    FE_FAIL_IF(!generator, "Random::Unit: no runtime is current; it draws 0", 0.0f);
    return generator->Unit();
}

float Random::Between(float a, float b) {
    RandomGenerator* generator = Generator();
    FE_FAIL_IF(!generator, "Random::Between: no runtime is current; it draws the first end", a);
    // Also holds for a > b: from 2 to -1, a unit draw of 0.5 gives 2 + (-3) * 0.5 = 0.5.
    return a + (b - a) * generator->Unit();
}

int Random::Between(int min, int max) {
    RandomGenerator* generator = Generator();
    FE_FAIL_IF(!generator, "Random::Between: no runtime is current; it draws the low end", min);
    return generator->Between(min, max);
}

Vec3 Random::InBall() {
    RandomGenerator* generator = Generator();
    FE_FAIL_IF(!generator, "Random::InBall: no runtime is current; it draws the centre", Vec3(0.0f));
    // Rejection keeps the density uniform; three in four draws land inside, so this ends quickly.
    for (;;) {
        const Vec3 p(Between(-1.0f, 1.0f), Between(-1.0f, 1.0f), Between(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) {
            return p;
        }
    }
}
