#include "engine/ui/NumberFormat.h"

#include <cmath>

namespace engine::ui {

namespace {
Culture& CurrentCulture() {
    static Culture s_culture;
    return s_culture;
}

std::string Digits(double value, bool grouped) {
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    const double rounded = std::round(value);  // halves away from zero
    const Culture& c = CurrentCulture();
    std::string digits = std::to_string(static_cast<long long>(std::fabs(rounded) < 9.2e18 ? std::fabs(rounded) : 9.2e18));
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (grouped && i > 0 && (digits.size() - i) % 3 == 0) out += c.groupSeparator;
        out += digits[i];
    }
    return rounded < 0.0 ? c.negativeSign + out : out;
}
}  // namespace

const Culture& Culture::Current() { return CurrentCulture(); }
void Culture::SetCurrent(Culture culture) { CurrentCulture() = std::move(culture); }

std::string FormatN0(double value) { return Digits(value, true); }

std::string FormatNumber(std::string_view pattern, double value) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        if (pattern.substr(i, 6) == "{0:n0}") {
            out += FormatN0(value);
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

}  // namespace engine::ui
