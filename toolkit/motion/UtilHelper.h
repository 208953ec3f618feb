#pragma once
// List helpers offered to game code (global namespace, as the opponent-name list expects).

#include <chrono>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

struct UtilHelper {
    // Shuffles in place with Sattolo's variant: every element leaves its position and the result
    // is one single cycle (two elements are always swapped). Seeds the shared random generator
    // with the millisecond part (0-999) of the current time, so later users of that generator
    // continue from this seed.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        if (list.empty()) return;
        auto now = std::chrono::system_clock::now().time_since_epoch();
        auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000;
        engine::Random::InitState(static_cast<std::uint32_t>(millis));
        for (std::size_t i = list.size() - 1; i >= 1; --i) {
            auto j = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(i)));  // 0 .. i-1
            std::swap(list[i], list[j]);
        }
    }
};
