#include "platform/RandomGenerator.h"

float RandomGenerator::Unit() {
    // Dividing by the largest draw makes 1 reachable, as an inclusive range needs.
    const auto draw = m_engine();
    return static_cast<float>(static_cast<double>(draw) / static_cast<double>(std::mt19937::max()));
}

int RandomGenerator::Between(int min, int max) {
    if (max <= min) {
        return min;
    }
    std::uniform_int_distribution<int> pick(min, max - 1);
    return pick(m_engine);
}
