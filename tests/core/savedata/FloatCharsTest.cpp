// The save data's two float paths (the C++ library's, and fast_float with fmt for the web)
// must give the same text and values, or a save written on one platform reads differently on
// the other.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "core/savedata/FloatChars.h"
#include "core/savedata/JsonSerializer.h"

namespace {

using namespace PellCore::FloatChars;

// Compares error code, end position and value. The end position matters for partly valid text:
// "1.5x" must stop after three characters on both paths.
template <class T>
void ExpectSameParse(const std::string& text) {
    // Both start from the same odd value, so if only one path writes to its output on a failure,
    // the comparison shows it.
    T a = T(-7), b = T(-7);
    const Parsed s = standard::FromChars(text.data(), text.data() + text.size(), a);
    const Parsed p = portable::FromChars(text.data(), text.data() + text.size(), b);
    EXPECT_EQ(s.ec, p.ec) << '"' << text << '"';
    EXPECT_EQ(s.end - text.data(), p.end - text.data()) << '"' << text << '"';
    using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    // NaN has many bit patterns, so only being NaN is compared. Other values are compared by bits,
    // because == would treat -0 and 0 as equal.
    if (std::isnan(a)) EXPECT_TRUE(std::isnan(b)) << '"' << text << '"';
    else EXPECT_EQ(std::bit_cast<Bits>(a), std::bit_cast<Bits>(b))
        << '"' << text << "\" gives " << a << " and " << b;
}

TEST(FloatChars, BothPathsReadTheSameValuesAndErrors) {
    ASSERT_TRUE(HasStandardPath()) << "the desktop's C++ library has floating-point from_chars";
    const char* cases[] = {
        "0", "-0", "1", "-1", "0.1", "3.14159265358979", "1e10", "1E-5", "2.5e+38", "3.4028235e38",
        "3.4028236e38",  // rounds past FLT_MAX
        "1e39", "-1e39", "1e-38", "1.17549435e-38", "1e-40", "1.4e-45", "1e-46", "7e-46", "1e-400", "1e400",
        "0e999", "0.000000000000000000000000000000000000000000000000000000001", "123456789012345678901234567890",
        "inf", "-inf", "infinity", "nan", "", "-", ".", "e5", "1e", "1e+", "1.5x", "+1", "--1", " 1", "0x10",
        "4.9406564584124654e-324", "2.2250738585072014e-308", "1.7976931348623157e308", "1.8e308",
    };
    // The limits depend on the type: "1e39" overflows a float but is an ordinary double, so both
    // types read the whole list.
    for (const char* text : cases) {
        ExpectSameParse<float>(text);
        ExpectSameParse<double>(text);
    }
}

TEST(FloatChars, BothPathsWriteTheSameTextAndTheWriterRoundTrips) {
    ASSERT_TRUE(HasStandardPath());
    // A fixed seed, so a failing value comes back on the next run.
    std::mt19937_64 random(17);
    std::uniform_int_distribution<std::uint64_t> bits;
    std::uniform_real_distribution<double> game(-1e6, 1e6);
    auto check = [](double v) {
        if (!std::isfinite(v)) return;
        EXPECT_EQ(standard::ToScientific(v, 14), portable::ToScientific(v, 14)) << v;
        EXPECT_EQ(standard::ToScientific(v, 6), portable::ToScientific(v, 6)) << v;
        // What the save data writes for a float reads back as the same float.
        const float f = static_cast<float>(v);
        // A double beyond the float range becomes infinite here and has no number text to read
        // back.
        if (!std::isfinite(f)) return;
        const std::string text = PellCore::JsonSerializer::FormatNumber(f);
        float back = 0;
        const Parsed p = portable::FromChars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(p.ec, std::errc()) << text;
        // Compared with ==, which lets -0 pass: it is written as "0" and loses its sign.
        EXPECT_EQ(back, f) << text;
    };
    for (double v : {0.0, -0.0, 1.0, 0.1, 0.5, 2.5, 1e15, 1e-5, 123456.789, 5e-324, DBL_MAX, 0.3 * 3, 1.0 / 3})
        check(v);
    for (int i = 0; i < 20000; ++i) {
        // Three sources, as one alone leaves gaps. Raw 64-bit patterns reach extreme exponents but
        // usually turn into zero or infinity as a float; the second source gives everyday sizes;
        // the third draws float patterns, so the round trip is tested over the whole float range.
        // Patterns that are not finite are dropped by check.
        check(std::bit_cast<double>(bits(random)));
        check(game(random));
        check(static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(bits(random)))));
    }
}

}  // namespace
