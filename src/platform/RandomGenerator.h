#pragma once

#include <cstdint>
#include <random>

// One runtime's stream of random numbers: a seeded generator, not the machine's entropy, so a run from
// the same seed and inputs draws the same numbers every time. Game code draws through Random::.
class RandomGenerator {
public:
    // The seed of a runtime whose host names none.
    static constexpr std::uint32_t kDefaultSeed = 20240611u;

    explicit RandomGenerator(std::uint32_t seed = kDefaultSeed) : m_engine(seed), m_seed(seed) {}

    // Restarts the stream from `seed`.
    void Seed(std::uint32_t seed) {
        m_engine.seed(seed);
        m_seed = seed;
    }
    // The seed the stream last started from.
    std::uint32_t seed() const { return m_seed; }

    // Uniform in [0, 1], both ends included.
    float Unit();
    // Uniform integer from `min` (included) to `max` (excluded); `min` when the range is empty.
    int Between(int min, int max);

private:
    std::mt19937 m_engine;
    std::uint32_t m_seed;
};
