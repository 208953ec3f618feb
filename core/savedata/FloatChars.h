#pragma once
// Floating-point text for the save data: std::from_chars and std::to_chars where the C++
// library has them for floating point (libstdc++), and a second path with the same text and
// values where it does not (the web's libc++ 13): fast_float for reading, fmt for writing.
// FromChars and ToScientific choose the first path that the library offers; both paths stay
// callable on the desktop so that a test holds them to the same results.

#include <string>
#include <string_view>
#include <system_error>

namespace PellCore::FloatChars {

struct Parsed {
    const char* end;
    std::errc ec;
};

// As std::from_chars(first, last, out) with chars_format::general: out is left alone on error
// (result_out_of_range for a magnitude the type cannot hold, invalid_argument for no number).
Parsed FromChars(const char* first, const char* last, float& out);
Parsed FromChars(const char* first, const char* last, double& out);
// As std::to_chars(..., chars_format::scientific, decimals) for a finite value.
std::string ToScientific(double value, int decimals);

namespace portable {
Parsed FromChars(const char* first, const char* last, float& out);
Parsed FromChars(const char* first, const char* last, double& out);
std::string ToScientific(double value, int decimals);
}  // namespace portable

// Whether the C++ library's own path exists here (then the functions above use it).
bool HasStandardPath();
namespace standard {
// Only when HasStandardPath(); otherwise they give invalid_argument and an empty text.
Parsed FromChars(const char* first, const char* last, float& out);
Parsed FromChars(const char* first, const char* last, double& out);
std::string ToScientific(double value, int decimals);
}  // namespace standard

}  // namespace PellCore::FloatChars
