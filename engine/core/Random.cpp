/*
 * Turns a 32-bit seed into four state words and steps them to yield repeatable numbers; the float
 * and int ranges are both derived from NextUInt, so each draw advances the same sequence.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
std::uint32_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 16);
}
}  // namespace

void RandomGenerator::Seed(std::uint32_t seed) {
    std::uint64_t state = seed;
    for (auto& s : m_s) s = SplitMix(state);
    // An all-zero state would yield zero forever, since the step only shifts, rotates and XORs.
    if ((m_s[0] | m_s[1] | m_s[2] | m_s[3]) == 0) m_s[0] = 1;
}

std::uint32_t RandomGenerator::NextUInt() {
    std::uint32_t result = Rotl(m_s[1] * 5, 7) * 9;
    std::uint32_t t = m_s[1] << 9;
    m_s[2] ^= m_s[0];
    m_s[3] ^= m_s[1];
    m_s[1] ^= m_s[2];
    m_s[0] ^= m_s[3];
    m_s[2] ^= t;
    m_s[3] = Rotl(m_s[3], 11);
    return result;
}

// The top 24 bits fit a float exactly, so both 0 and 1 can come out.
float RandomGenerator::Value() { return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1); }

float RandomGenerator::Range(float min, float max) { return min + (max - min) * Value(); }

int RandomGenerator::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first: INT_MIN to INT_MAX spans 4294967295, which overflows int.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(NextUInt() % span));
}

RandomGenerator& Random::Shared() {
    static RandomGenerator shared;
    return shared;
}

}  // namespace engine
