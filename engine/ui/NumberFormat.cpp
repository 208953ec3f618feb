/*
 * Turns numbers into text by building the decimal digits by hand and inserting the separators and
 * sign of one process-wide culture. Doubles are first rounded to a sign and a 64-bit magnitude, so
 * both kinds of number share the same grouping code. The culture is read on each call, so a change
 * affects only text formatted afterwards.
 */
#include "engine/ui/NumberFormat.h"

#include <cmath>

namespace engine::ui {

namespace {
Culture& CurrentCulture() {
    static Culture s_culture;
    return s_culture;
}

std::string Digits(WholeNumber value, bool grouped) {
    const Culture& c = CurrentCulture();
    const std::string digits = std::to_string(value.magnitude);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in where the digits left are a multiple of three: 1234567 gets one with
        // 6 left and one with 3 left. The test on i keeps 123 from starting with one.
        if (grouped && i > 0 && (digits.size() - i) % 3 == 0) out += c.groupSeparator;
        out += digits[i];
    }
    return value.negative ? c.negativeSign + out : out;
}

std::string Digits(double value, bool grouped) {
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    const double rounded = std::round(value);  // halves away from zero
    // Below 2^64 the rounded double converts exactly; beyond it the largest magnitude stands in.
    const double magnitude = std::fabs(rounded);
    // Converting a double beyond the integer's range is undefined, so the limit is tested before
    // the cast.
    const std::uint64_t whole = magnitude < 18446744073709551616.0 ? static_cast<std::uint64_t>(magnitude)
                                                                    : ~std::uint64_t{0};
    // -0.4 rounds to negative zero, which is not below 0, so it prints as 0 without a sign.
    return Digits(WholeNumber{rounded < 0.0, whole}, grouped);
}

// One pass from left to right: inserted digits are not searched again, and any other text, lone
// braces included, is copied as it is.
template <class Number>
std::string Format(std::string_view pattern, Number value) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        if (pattern.substr(i, 6) == "{0:n0}") {
            out += Digits(value, true);
            i += 6;
        } else if (pattern.substr(i, 3) == "{0}") {
            out += Digits(value, false);
            i += 3;
        } else {
            out += pattern[i++];
        }
    }
    return out;
}
}  // namespace

const Culture& Culture::Current() { return CurrentCulture(); }
void Culture::SetCurrent(Culture culture) { CurrentCulture() = std::move(culture); }

std::string FormatN0(double value) { return Digits(value, true); }
std::string FormatN0(WholeNumber value) { return Digits(value, true); }
std::string FormatNumber(std::string_view pattern, double value) { return Format(pattern, value); }
std::string FormatNumber(std::string_view pattern, WholeNumber value) { return Format(pattern, value); }

}  // namespace engine::ui
