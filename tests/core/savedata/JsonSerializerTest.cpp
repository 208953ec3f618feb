/*
 * Tests the JSON writer and reader of the save data, first apart and then together. The writer
 * fixes an exact text: numbers with at most 15 significant digits unless they are 64-bit integers,
 * ASCII-only strings, and keys in sorted order. The reader picks a number's type from its text, so
 * a value can come back as another type than it was stored with. The round-trip test at the end
 * records which values keep their type and which do not.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/savedata/JsonSerializer.h"
#include "tests/core/savedata/SaveValuePrint.h"

namespace PellCore {
namespace {

// Returns a null value after a failure, so the caller goes on without reading the Value of a
// failed result. EXPECT is used because ASSERT does not compile in a function that returns a
// value.
SaveValue Decode(std::string_view text) {
    auto result = JsonSerializer::JsonDecode(text);
    EXPECT_TRUE(result.Ok()) << text << ": " << result.ErrorText();
    return result.Ok() ? result.Value() : SaveValue();
}

TEST(JsonSerializerWrite, NumberTextThroughFifteenDigits) {
    struct Case {
        double value;
        const char* text;
    };
    // Plain notation covers decimal exponents from -4 to 14: 1e-4 gives "0.0001" while 1e-5 gives
    // "1E-05", and 123456789012345 stays plain while 1e15 does not. The sixteen digits of
    // 1234567890123456 are rounded to fifteen. Exponents have a sign and at least two digits, and
    // negative zero loses its sign.
    const Case cases[] = {
        {5, "5"},
        {-12, "-12"},
        {0, "0"},
        {-0.0, "0"},
        {static_cast<double>(0.1f), "0.100000001490116"},
        {0.5, "0.5"},
        {1e-5, "1E-05"},
        {1e-4, "0.0001"},
        {1.5e-7, "1.5E-07"},
        {1e20, "1E+20"},
        {1e15, "1E+15"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346E+15"},
        {2147483647, "2147483647"},
        {-2147483648.0, "-2147483648"},
        {0.999999999999999944, "1"},
        {static_cast<double>(3.4028235e38f), "3.40282346638529E+38"},
        {1e100, "1E+100"},
    };
    for (const Case& c : cases) EXPECT_EQ(JsonSerializer::FormatNumber(c.value), c.text) << c.value;
    EXPECT_EQ(JsonSerializer::JsonEncode(SaveValue(std::int64_t{123456789012345})), "123456789012345");
    // This is 2 to the power 53, plus 1, which a double cannot hold. The exact digits show that
    // 64-bit integers do not pass through floating point.
    EXPECT_EQ(JsonSerializer::JsonEncode(SaveValue(std::int64_t{9007199254740993})), "9007199254740993");
}

TEST(JsonSerializerWrite, LayoutAndEscapes) {
    SaveTable table;
    table["b"] = SaveValue(true);
    table["n"] = SaveValue();
    table["i"] = SaveValue(std::int32_t{5});
    table["l"] = SaveValue(SaveList{SaveValue(std::int32_t{1}), SaveValue("x"), SaveValue(SaveTable{})});
    table["s"] = SaveValue(std::string("q\"b\\/\b\f\n\r\t\x01\x7f") + "\xc3\xa9" + "\xf0\x9f\x98\x80" + "\xff");
    // The keys come out sorted, not in the order they were added. A slash is left alone, while
    // 0x7f and non-ASCII characters are escaped. A character above U+FFFF becomes a surrogate
    // pair: 1F600 minus 10000 is F600 in hex, whose upper and lower ten bits give d83d and de00.
    // The stray byte ff becomes the replacement character.
    EXPECT_EQ(JsonSerializer::JsonEncode(SaveValue(table)),
              R"({"b":true, "i":5, "l":[1, "x", {}], "n":null, )"
              R"("s":"q\"b\\/\b\f\n\r\t\u0001\u007f\u00e9\ud83d\ude00\ufffd"})");
}

// The cases are a lead byte with no continuation, a three-byte character cut after two, an
// overlong slash and an encoded surrogate. The replacement count equals the number of bad bytes,
// and the valid letter after them is kept. The literals are split because "\xC3A" would be read as
// a single hex escape.
TEST(JsonSerializerWrite, EachMalformedByteOfAStringIsWrittenAsOneReplacement) {
    struct Case {
        std::string text;
        const char* json;
    } cases[] = {
        {"\xC3" "A", R"("\ufffdA")"},
        {"\xE2\x82" "b", R"("\ufffd\ufffdb")"},
        {"\xC0\xAF", R"("\ufffd\ufffd")"},
        {"\xED\xA0\x80", R"("\ufffd\ufffd\ufffd")"},
    };
    for (const Case& c : cases) EXPECT_EQ(JsonSerializer::JsonEncode(SaveValue(c.text)), c.json) << c.json;
}

// JSON has no number for these. They are written as strings and therefore come back as text, not
// as floats.
TEST(JsonSerializerWrite, FloatsThatAreNotFiniteBecomeText) {
    EXPECT_EQ(JsonSerializer::JsonEncode(SaveValue(std::numeric_limits<float>::quiet_NaN())), "\"NaN\"");
    EXPECT_EQ(JsonSerializer::JsonEncode(SaveValue(-std::numeric_limits<float>::infinity())), "\"-Infinity\"");
}

TEST(JsonSerializerRead, NumberRules) {
    struct Case {
        const char* text;
        SaveValue expected;
    };
    // The type follows the text, not just the size of the value. A point or exponent makes a
    // float, so "2e3" is 2000 as a float. "000000000005" is 64-bit although its value is 5, and
    // "-2147483648" is 64-bit although it would fit in 32, while "-2147483647" stays 32-bit.
    // Underflow is accepted: "1e-50" reads as 0.
    const Case cases[] = {
        {"5", SaveValue(std::int32_t{5})},
        {"-123456789", SaveValue(std::int32_t{-123456789})},
        {"-0", SaveValue(std::int32_t{0})},
        {"2147483647", SaveValue(std::int32_t{2147483647})},
        {"-2147483647", SaveValue(std::int32_t{-2147483647})},
        {"-2147483648", SaveValue(std::int64_t{-2147483648LL})},
        {"2147483648", SaveValue(std::int64_t{2147483648LL})},
        {"12345678901", SaveValue(std::int64_t{12345678901LL})},
        {"000000000005", SaveValue(std::int64_t{5})},
        {"0.100000001490116", SaveValue(0.1f)},
        {"1.5", SaveValue(1.5f)},
        {"1E-05", SaveValue(1e-5f)},
        {"1E+20", SaveValue(1e20f)},
        {"2e3", SaveValue(2000.f)},
        {"1e-50", SaveValue(0.f)},
    };
    for (const Case& c : cases) EXPECT_EQ(Decode(c.text), c.expected) << c.text;
}

TEST(JsonSerializerRead, NumbersThatDoNotParseFailTheWholeRead) {
    // A bad number inside a container is not skipped; the whole text is refused. Overflow counts
    // as bad too: "1e40" is beyond a float and twenty nines are beyond 64 bits.
    for (const char* text : {"[1, 1-2]", "{\"a\":--1}", "-", "1e", "1.2.3", "1e40", "99999999999999999999", "[1, 2+]"})
        EXPECT_FALSE(JsonSerializer::JsonDecode(text).Ok()) << text;
}

TEST(JsonSerializerRead, StringsAndEscapes) {
    EXPECT_EQ(Decode(R"("a\"b\\c\/d\b\f\n\r\t")"), SaveValue("a\"b\\c/d\b\f\n\r\t"));
    EXPECT_EQ(Decode(R"("\u00e9\ud83d\ude00")"), SaveValue("\xc3\xa9\xf0\x9f\x98\x80"));
    // Only the surrogate is replaced; the x after it is kept.
    EXPECT_EQ(Decode(R"("\ud83dx")"), SaveValue("\xef\xbf\xbdx")) << "a lone high surrogate";
    EXPECT_EQ(Decode(R"("\ude00")"), SaveValue("\xef\xbf\xbd")) << "a lone low surrogate";
    EXPECT_EQ(Decode(R"("a\qb")"), SaveValue("ab")) << "an unknown escape is dropped with its character";
    EXPECT_FALSE(JsonSerializer::JsonDecode(R"("\u12g4")").Ok());
    EXPECT_FALSE(JsonSerializer::JsonDecode(R"("abc)").Ok());
    EXPECT_FALSE(JsonSerializer::JsonDecode("\"abc\\").Ok());
}

TEST(JsonSerializerRead, StructureAndWhitespace) {
    SaveValue value = Decode(" \t\r\n{ \"a\" : [ 1 , true , null , \"x\" ] , \"a2\":{}, \"a\":[]} \n");
    const SaveTable* table = value.As<SaveTable>();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->size(), 2u);
    EXPECT_EQ(table->at("a"), SaveValue(SaveList{})) << "a repeated key keeps the last value";
    // Common leniencies are refused: trailing commas, bare or single-quoted names, text after the
    // value, and a number that starts with a point.
    for (const char* bad : {"", " ", "{", "[1,]", "{\"a\":1,}", "{\"a\" 1}", "{a:1}", "tru", "nul", "[1 2]", "{} x",
                            "\x01", "'a'", ".5"})
        EXPECT_FALSE(JsonSerializer::JsonDecode(bad).Ok()) << bad;
}

TEST(JsonSerializerRead, NestingDeeperThanTheLimitFails) {
    // Exactly at the limit, and closed, so it has to be accepted.
    std::string ok(JsonSerializer::MAX_DEPTH, '[');
    ok += std::string(JsonSerializer::MAX_DEPTH, ']');
    EXPECT_TRUE(JsonSerializer::JsonDecode(ok).Ok());
    std::string deep(100000, '[');
    auto result = JsonSerializer::JsonDecode(deep);
    EXPECT_FALSE(result.Ok());
    // The text is also unclosed and would fail anyway. The wording shows that the depth limit
    // stopped it.
    EXPECT_NE(result.ErrorText().find("too deep"), std::string::npos) << result.ErrorText();
}

TEST(JsonSerializerRoundTrip, WrittenTextReadsBackWithTheReaderTypes) {
    SaveTable table;
    table["int"] = SaveValue(std::int32_t{-2147483647});
    table["min"] = SaveValue(std::int32_t{-2147483647 - 1});
    table["float"] = SaveValue(0.1f);
    table["tiny"] = SaveValue(1e-5f);
    // Close to the largest float, about 3.4e38, so rounding to 15 digits must not push it out of
    // range.
    table["huge"] = SaveValue(3.0e38f);
    table["whole"] = SaveValue(3.0f);
    table["text"] = SaveValue("caf\xc3\xa9 \"quoted\"");
    table["nan"] = SaveValue(std::numeric_limits<float>::quiet_NaN());
    table["long"] = SaveValue(std::int64_t{999999999999999});
    table["longer"] = SaveValue(std::int64_t{-9007199254740993});
    SaveValue read = Decode(JsonSerializer::JsonEncode(SaveValue(table)));
    // Refers into read, which has to stay alive for the checks below.
    const SaveTable& t = *read.As<SaveTable>();
    EXPECT_EQ(t.at("int"), table["int"]);
    // Stored as 32-bit and read as 64-bit: the text is the same, but the reader does not give this
    // one value back as a 32-bit integer.
    EXPECT_EQ(t.at("min"), SaveValue(std::int64_t{-2147483648LL})) << "11 characters: a 64-bit int";
    EXPECT_EQ(t.at("float"), SaveValue(0.1f));
    // Fifteen digits are more than the nine that identify a float, so the value returns exactly.
    EXPECT_EQ(*t.at("float").As<float>(), static_cast<float>(0.100000001490116));
    EXPECT_EQ(t.at("tiny"), SaveValue(1e-5f));
    EXPECT_EQ(t.at("huge"), SaveValue(3.0e38f));
    EXPECT_EQ(t.at("whole"), SaveValue(std::int32_t{3})) << "a whole float is written without a point";
    EXPECT_EQ(t.at("text"), table["text"]);
    EXPECT_EQ(t.at("nan"), SaveValue("NaN"));
    EXPECT_EQ(t.at("long"), table["long"]);
    EXPECT_EQ(t.at("longer"), table["longer"]) << "more than 15 digits are kept";
}

}  // namespace
}  // namespace PellCore
