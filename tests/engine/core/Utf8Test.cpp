// The one UTF-8 rule of the engine: every byte that is not part of a well-formed sequence reads
// as one U+FFFD, and reading goes on with the next byte.

#include <gtest/gtest.h>

#include "engine/core/Utf8.h"

namespace engine::utf8 {
namespace {

constexpr char32_t R = REPLACEMENT;

// One row of the table: the raw bytes and the code points they must decode to. Name is used only
// for the trace.
struct Case {
    const char* name;
    std::string bytes;
    std::u32string decoded;
};

// Malformed input is counted per byte, not per sequence: E2 82 before a letter gives two
// replacements, and F4 90 80 80 gives four. Literals such as "\xC3" "A" stay split because a hex
// escape takes every hex digit after it, so "\xC3A" would be a single escape. The row with the
// embedded zero passes a length, since building from a plain literal would stop at the zero.
const Case CASES[] = {
    {"ascii", "Ab1", U"Ab1"},
    {"two, three and four bytes", "\xC3\xA1\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u00E1\u20AC\U0001F600"},
    {"a lead byte followed by a letter", "\xC3" "A", {R, U'A'}},
    {"a lead byte at the end", "a\xC3", {U'a', R}},
    {"a three-byte sequence cut short", "\xE2\x82" "A", {R, R, U'A'}},
    {"a lone continuation byte", "\x80" "x", {R, U'x'}},
    {"an overlong slash", "\xC0\xAF", {R, R}},
    {"an overlong three-byte zero", "\xE0\x80\x80", {R, R, R}},
    {"a surrogate half", "\xED\xA0\x80", {R, R, R}},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
    {"bytes that never start anything", "\xFE\xFF", {R, R}},
    {"a well-formed U+FFFD stays one character", "\xEF\xBF\xBD", {R}},
    {"an embedded zero", std::string("a\0b", 3), {U'a', U'\0', U'b'}},
};

TEST(Utf8Test, EachMalformedByteIsOneReplacementCharacter) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Decode(c.bytes), c.decoded);
        std::string encoded;
        for (char32_t cp : c.decoded) Append(encoded, cp);
        EXPECT_EQ(Sanitize(c.bytes), encoded) << "sanitizing is decoding and encoding again";
        // Bytes are valid exactly when encoding gives them back. EF BF BD returns as itself and is
        // valid, while a lone 80 comes back as those three bytes and is not.
        EXPECT_EQ(IsValid(c.bytes), encoded == c.bytes);
        EXPECT_TRUE(IsValid(Sanitize(c.bytes)));
    }
}

TEST(Utf8Test, Utf16HasSurrogatePairsAboveTheBasicPlane) {
    // U+1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, make D83D, and its lower ten,
    // 0x200, make DE00.
    EXPECT_EQ(DecodeToUtf16("a\xF0\x9F\x98\x80"), (std::u16string{u'a', 0xD83D, 0xDE00}));
    EXPECT_EQ(DecodeToUtf16("\xC3" "A"), (std::u16string{0xFFFD, u'A'}));
}

TEST(Utf8Test, CodePointsWithoutAnEncodingAreWrittenAsReplacement) {
    // Both ends of the surrogate range, and the first value past U+10FFFF.
    for (char32_t cp : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}}) {
        std::string out;
        Append(out, cp);
        EXPECT_EQ(out, "\xEF\xBF\xBD") << static_cast<unsigned>(cp);
    }
}

}  // namespace
}  // namespace engine::utf8
