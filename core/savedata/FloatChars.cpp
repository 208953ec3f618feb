/*
 * Reads and writes floating-point text by one of two paths, chosen at compile time from the
 * library's feature-test macro. The unqualified functions forward to the standard path if it
 * exists and to the portable one otherwise. The portable reader adds range checks so that both
 * report the same errors.
 */
#include "core/savedata/FloatChars.h"

#include <charconv>
#include <cmath>
#include <version>

#define FMT_HEADER_ONLY
#include <fast_float/fast_float.h>
#include <fmt/format.h>

namespace PellCore::FloatChars {

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
// One macro decides the answer of HasStandardPath, the bodies in the standard namespace and the
// targets of the unqualified functions, so the three cannot disagree.
#define PELL_STANDARD_FLOAT_CHARS 1
#else
#define PELL_STANDARD_FLOAT_CHARS 0
#endif

namespace portable {
namespace {

// Whether the number's digits before its exponent hold anything but zeros.
bool HasNonZeroDigit(const char* first, const char* last) {
    // The scan stops at the exponent because its digits say nothing about zero: "0.0e5" is a true
    // zero, while "1e-400" is a value too small to hold.
    for (const char* p = first; p != last && *p != 'e' && *p != 'E'; ++p)
        if (*p >= '1' && *p <= '9') return true;
    return false;
}

// fast_float gives the nearest value even when it is out of the type's range (an infinity, or
// zero from non-zero digits); std::from_chars reports those as out of range instead.
template <class T>
Parsed Parse(const char* first, const char* last, T& out) {
    // Parsing goes into a local, so the caller's variable keeps its value on every error return.
    T value{};
    auto result = fast_float::from_chars(first, last, value);
    if (result.ec != std::errc()) return {result.ptr, result.ec};
    // An infinity is a valid result if the text spells it, as "inf" or "-inf" do; from digits such
    // as "1e999" it means overflow.
    const bool spelledInfinity = std::isinf(value) && [&] {
        const char* p = first;
        if (p != last && *p == '-') ++p;
        return p != last && (*p == 'i' || *p == 'I');
    }();
    if ((std::isinf(value) && !spelledInfinity) || (value == 0 && HasNonZeroDigit(first, result.ptr)))
        return {result.ptr, std::errc::result_out_of_range};
    out = value;
    return {result.ptr, std::errc()};
}

}  // namespace

Parsed FromChars(const char* first, const char* last, float& out) { return Parse(first, last, out); }
Parsed FromChars(const char* first, const char* last, double& out) { return Parse(first, last, out); }

// The inner braces take the precision from the second argument.
std::string ToScientific(double value, int decimals) { return fmt::format("{:.{}e}", value, decimals); }

}  // namespace portable

bool HasStandardPath() { return PELL_STANDARD_FLOAT_CHARS; }

namespace standard {

#if PELL_STANDARD_FLOAT_CHARS
Parsed FromChars(const char* first, const char* last, float& out) {
    auto [end, ec] = std::from_chars(first, last, out);
    return {end, ec};
}
Parsed FromChars(const char* first, const char* last, double& out) {
    auto [end, ec] = std::from_chars(first, last, out);
    return {end, ec};
}
std::string ToScientific(double value, int decimals) {
    // With 14 decimals the longest text is 22 characters, as in "-d.dddddddddddddde-308"; a
    // precision that overruns the buffer gives an empty text.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, decimals);
    if (ec != std::errc()) return {};
    return std::string(buffer, end);
}
#else
// These keep the declared functions defined without library support; returning first says that
// nothing was consumed.
Parsed FromChars(const char* first, const char*, float&) { return {first, std::errc::invalid_argument}; }
Parsed FromChars(const char* first, const char*, double&) { return {first, std::errc::invalid_argument}; }
std::string ToScientific(double, int) { return {}; }
#endif

}  // namespace standard

#if PELL_STANDARD_FLOAT_CHARS
Parsed FromChars(const char* first, const char* last, float& out) { return standard::FromChars(first, last, out); }
Parsed FromChars(const char* first, const char* last, double& out) { return standard::FromChars(first, last, out); }
std::string ToScientific(double value, int decimals) { return standard::ToScientific(value, decimals); }
#else
Parsed FromChars(const char* first, const char* last, float& out) { return portable::FromChars(first, last, out); }
Parsed FromChars(const char* first, const char* last, double& out) { return portable::FromChars(first, last, out); }
std::string ToScientific(double value, int decimals) { return portable::ToScientific(value, decimals); }
#endif

}  // namespace PellCore::FloatChars
