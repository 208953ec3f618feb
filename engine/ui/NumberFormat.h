#pragma once
// Numbers as the player sees them, in the current culture's way of writing them.

#include <cstdint>
#include <string>
#include <string_view>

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

}  // namespace engine::ui
