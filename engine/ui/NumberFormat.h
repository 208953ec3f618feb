#pragma once
// Numbers as the player sees them, in the current culture's way of writing them.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine::ui {

struct Culture {
    std::string name = "en-US";
    std::string groupSeparator = ",";  // between groups of three digits
    std::string negativeSign = "-";

    // The culture numbers are shown in; "en-US" until the host or a test sets another.
    static const Culture& Current();
    static void SetCurrent(Culture culture);
};

// "{0:n0}": rounded to a whole number (halves away from zero) with group separators: 1234567 -> "1,234,567".
std::string FormatN0(double value);
// Replaces every "{0:n0}" in pattern with FormatN0(value) and every "{0}" with the plain whole
// number: FormatNumber("{0:n0} coins", 12500) -> "12,500 coins".
std::string FormatNumber(std::string_view pattern, double value);

// The same for whole numbers, digit for digit: a 64-bit balance never passes through a double
// (which has 53 bits and would show 2^53 + 1 as ...992).
struct WholeNumber {
    bool negative = false;
    std::uint64_t magnitude = 0;
};
std::string FormatN0(WholeNumber value);
std::string FormatNumber(std::string_view pattern, WholeNumber value);
template <std::integral T>
WholeNumber ToWholeNumber(T value) {
    if constexpr (std::is_signed_v<T>) {
        // -(value + 1) + 1 stays in range for the most negative value.
        if (value < 0) return {true, static_cast<std::uint64_t>(-(value + 1)) + 1u};
    }
    return {false, static_cast<std::uint64_t>(value)};
}
template <std::integral T>
    requires(!std::is_same_v<T, bool>)
std::string FormatN0(T value) {
    return FormatN0(ToWholeNumber(value));
}
template <std::integral T>
    requires(!std::is_same_v<T, bool>)
std::string FormatNumber(std::string_view pattern, T value) {
    return FormatNumber(pattern, ToWholeNumber(value));
}

}  // namespace engine::ui
