#pragma once
// Scores, XP and balances have no range limit: sums wrap like two's-complement integers of their
// width instead of overflowing (which plain signed arithmetic may not do).

#include <type_traits>

namespace PellGameplay::detail {

template <class T>
constexpr T WrappingAdd(T a, T b) {
    static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<U>(a) + static_cast<U>(b));
}

template <class T>
constexpr T WrappingSubtract(T a, T b) {
    static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<U>(a) - static_cast<U>(b));
}

}  // namespace PellGameplay::detail
