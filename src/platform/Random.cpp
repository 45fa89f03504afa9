#include "platform/Random.h"

#include <random>

namespace {

std::mt19937& Engine() {
    static std::mt19937 engine(Random::kDefaultSeed);
    return engine;
}

} // namespace

void Random::Seed(std::uint32_t seed) {
    Engine().seed(seed);
}

float Random::Unit() {
    // Dividing by the largest draw makes 1 reachable, as an inclusive range needs.
    const auto draw = Engine()();
    return static_cast<float>(static_cast<double>(draw) / static_cast<double>(std::mt19937::max()));
}

float Random::Between(float a, float b) {
    return a + (b - a) * Unit();
}

int Random::Between(int min, int max) {
    if (max <= min) {
        return min;
    }
    std::uniform_int_distribution<int> pick(min, max - 1);
    return pick(Engine());
}

Vec3 Random::InBall() {
    // Rejection keeps the density uniform; three in four draws land inside, so this ends quickly.
    for (;;) {
        const Vec3 p(Between(-1.0f, 1.0f), Between(-1.0f, 1.0f), Between(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) {
            return p;
        }
    }
}
