#pragma once
// Shuffles a list in place as a single cycle (Sattolo's variant: every element ends at another
// position), after seeding the shared random generator with the millisecond part (0-999) of the
// current time; later users of the generator continue from that seed.

#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace PellGameplay::detail {

template <class T>
void ShuffleAsCycle(std::vector<T>& list) {
    if (list.empty()) return;
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000;
    engine::Random::InitState(static_cast<std::uint32_t>(milliseconds));
    for (int i = static_cast<int>(list.size()) - 1; i >= 1; --i) {
        int j = engine::Random::Range(0, i);  // 0 .. i - 1
        std::swap(list[i], list[j]);
    }
}

}  // namespace PellGameplay::detail
