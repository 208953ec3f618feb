#pragma once
// The shared seedable random generator (xoshiro128**). The same seed gives the same sequence on
// every platform.

#include <cstdint>

namespace engine {

class RandomGenerator {
public:
    explicit RandomGenerator(std::uint32_t seed = 0x5eed1234u) { Seed(seed); }
    void Seed(std::uint32_t seed);
    std::uint32_t NextUInt();
    // Uniform in [0, 1].
    float Value();
    // Uniform in [min, max] for floats.
    float Range(float min, float max);
    // Uniform in [min, max) for ints; min when max <= min.
    int Range(int min, int max);

private:
    std::uint32_t m_s[4];
};

class Random {
public:
    static RandomGenerator& Shared();
    static void InitState(std::uint32_t seed) { Shared().Seed(seed); }
    static float Value() { return Shared().Value(); }
    static float Range(float min, float max) { return Shared().Range(min, max); }
    static int Range(int min, int max) { return Shared().Range(min, max); }
};

}  // namespace engine
