/*
 * Checks how text becomes lines, glyph quads and digits. The fixture tests pass one shared
 * settings object to measuring and layout, and take most expected sizes from other measurements,
 * so few of them depend on exact glyph widths. The line breaker is also tested alone with
 * unit-wide characters, where the exact lines can be written down. Number formatting and byte
 * decoding need no world or font and run from tables of cases.
 */
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/testing/WorldFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/detail/LineBreaks.h"
#include "engine/ui/NumberFormat.h"
#include "engine/ui/TextLayout.h"

using namespace engine::ui;

namespace {

struct TextTest : ::testing::Test {
    engine::testing::WorldFixture f;
    TextSettings settings;
    void SetUp() override {
        settings.font = Font::Default();
        // A fatal assertion in SetUp makes GoogleTest skip the test body, so no test lays out text
        // without a font.
        ASSERT_TRUE(settings.font);
        settings.fontSize = 20.f;
    }
};

TEST_F(TextTest, WidthGrowsWithTheTextAndOneLineIsOneLineHigh) {
    const engine::Vec2 one = MeasureText("Hello", settings);
    const engine::Vec2 two = MeasureText("HelloHello", settings);
    EXPECT_GT(one.x, 20.f);
    EXPECT_LT(one.x, 80.f);
    EXPECT_NEAR(two.x, 2.f * one.x, 1.f);
    EXPECT_FLOAT_EQ(one.y, two.y);
    EXPECT_NEAR(one.y, 20.f * 1.164f, 1.f);  // DejaVu Sans: ascent + descent is 1.164 em
    settings.fontSize = 40.f;
    EXPECT_NEAR(MeasureText("Hello", settings).x, 2.f * one.x, 1.f);
    EXPECT_EQ(MeasureText("", settings).x, 0.f);
}

TEST_F(TextTest, LinesBreakAtNewlinesAndWrapAtSpacesWithinTheWidth) {
    const float lineHeight = MeasureText("A", settings).y;
    EXPECT_FLOAT_EQ(MeasureText("one\ntwo\nthree", settings).y, 3.f * lineHeight);

    // One unit wider than the first two words, so the five words cannot share a line and at least
    // two lines are needed.
    const float limit = MeasureText("lorem ipsum", settings).x + 1.f;
    const TextLayout wrapped = LayoutText("lorem ipsum dolor sit amet", settings, {0.f, 0.f, limit, 100.f});
    EXPECT_GE(wrapped.lineCount, 2);
    EXPECT_LE(wrapped.size.x, limit);
    // One word longer than the box breaks inside the word rather than overflowing.
    const TextLayout longWord = LayoutText("abcdefghijklmnopqrstuvwxyz", settings, {0.f, 0.f, 60.f, 100.f});
    EXPECT_GT(longWord.lineCount, 1);
    EXPECT_LE(longWord.size.x, 60.f);
    settings.wrap = false;
    EXPECT_EQ(LayoutText("lorem ipsum dolor sit amet", settings, {0.f, 0.f, limit, 100.f}).lineCount, 1);
}

TEST_F(TextTest, RichTextTagsStyleAndColourAndAreNotShown) {
    const auto chars = ParseRichText("a<b>b</b><i>c</i><color=#ff0000>d</color>e<u>", true, engine::Color::White());
    // The five letters count once each and their tags not at all. The unrecognised u tag is kept
    // as three ordinary characters, which makes eight.
    ASSERT_EQ(chars.size(), 8u);  // a b c d e < u >
    EXPECT_EQ(chars[0].style, FontStyle::NORMAL);
    EXPECT_EQ(chars[1].style, FontStyle::BOLD);
    EXPECT_EQ(chars[2].style, FontStyle::ITALIC);
    EXPECT_EQ(chars[3].color, (engine::Color{1.f, 0.f, 0.f, 1.f}));
    EXPECT_EQ(chars[4].color, engine::Color::White());
    EXPECT_EQ(chars[5].codepoint, static_cast<std::uint32_t>('<'));

    EXPECT_EQ(ParseRichText("<b>x</b>", false, engine::Color::White()).size(), 8u);
    // Bold glyphs are wider than regular ones.
    EXPECT_GT(MeasureText("<b>Wide</b>", settings).x, MeasureText("Wide", settings).x);
}

TEST_F(TextTest, AlignmentPlacesLinesInTheBox) {
    const engine::Rect box{0.f, 0.f, 300.f, 100.f};
    auto firstGlyphX = [&](TextAnchor a) {
        settings.alignment = a;
        // The glyph's own offset from the start of the line is the same for each alignment, so it
        // cancels out in the differences below.
        return LayoutText("Hi", settings, box).quads.front().rect.x;
    };
    const float left = firstGlyphX(TextAnchor::UPPER_LEFT);
    const float centre = firstGlyphX(TextAnchor::MIDDLE_CENTER);
    const float right = firstGlyphX(TextAnchor::LOWER_RIGHT);
    const float width = MeasureText("Hi", settings).x;
    EXPECT_NEAR(centre - left, (300.f - width) * 0.5f, 0.5f);
    EXPECT_NEAR(right - left, 300.f - width, 0.5f);
}

// Every character one unit wide: the lines as strings.
std::vector<std::string> Broken(const std::string& text, float width) {
    // One byte becomes one code point, so this helper suits ASCII only. That is also what lets the
    // indexes in a line serve as byte offsets in substr.
    std::vector<std::uint32_t> cps(text.begin(), text.end());
    const std::vector<float> advances(text.size(), 1.f);
    std::vector<std::string> out;
    for (const auto& line : detail::BreakLines(cps, advances, width)) out.push_back(text.substr(line.begin, line.end - line.begin));
    return out;
}

TEST(LineBreaksTest, AWordThatFitsALineOnItsOwnIsNeverSplit) {
    using Lines = std::vector<std::string>;
    // A break at a space leaves the space on the earlier line without counting it towards the
    // width: at width 4, "a bb " holds five characters because its last space may hang over the
    // edge. A newline belongs to neither line, so two in a row give an empty line between them.
    struct Case {
        const char* text;
        float width;
        Lines lines;
    } cases[] = {
        {"Try again", 9.f, {"Try again"}},
        {"Try again", 8.f, {"Try ", "again"}},
        {"Try again", 5.f, {"Try ", "again"}},          // the word fits a line exactly
        {"Try again", 4.f, {"Try ", "agai", "n"}},      // wider than a line: split where it reaches the edge
        {"a bb ccc dddd", 4.f, {"a bb ", "ccc ", "dddd"}},
        {"abcdefgh xy", 3.f, {"abc", "def", "gh ", "xy"}},
        {"one\ntwo three", 0.f, {"one", "two three"}},  // no width: newlines only
        {"one\n\ntwo", 3.f, {"one", "", "two"}},
        {"", 5.f, {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(Broken(c.text, c.width), c.lines) << '"' << c.text << "\" in " << c.width;
}

TEST_F(TextTest, TheWrappedWidthOfALineLeavesOutItsTrailingSpaces) {
    const float word = MeasureText("again", settings).x;
    const float both = MeasureText("Try again", settings).x;
    // The boxes run from exactly the width of the second word to one unit short of the whole text.
    // Each holds that word but not both, so the answer is two lines: not one, and not three from
    // splitting a word.
    for (float extra : {0.f, 1.f, (both - word) * 0.5f, both - word - 1.f}) {
        const TextLayout layout = LayoutText("Try again", settings, {0.f, 0.f, word + extra, 100.f});
        EXPECT_EQ(layout.lineCount, 2) << "box " << word + extra;
        EXPECT_LE(layout.size.x, word + extra + 1e-3f);
    }
}

TEST_F(TextTest, ScalingATextScalesWhatItDrawsAndKeepsItsLines) {
    auto* canvas = f.world.CreateObject("Canvas")->AddComponent<Canvas>();
    auto* o = f.world.CreateObject("Title", &canvas->GetObject());
    o->AddComponent<RectTransform>()->SetFixed({0.5f, 0.5f}, {1000.f, 200.f});
    auto* text = o->AddComponent<Text>();
    text->SetText("Try again");
    text->m_fontSize = 110.f;
    text->m_alignment = TextAnchor::MIDDLE_CENTER;
    // Builds the draw list directly, without stepping a frame, and returns the size of the box
    // around all vertices. The bounds start inverted, so an empty list would give a negative size;
    // the vertex count rules that out.
    auto drawn = [&](float scale, std::size_t& vertices) {
        o->GetTransform().SetLocalScale({scale, scale, 1.f});
        UiDrawList list;
        UiSystem::For(f.world).BuildDrawList(list);
        engine::Vec2 lo(1e9f), hi(-1e9f);
        vertices = 0;
        for (const auto& run : list.GetRuns())
            for (const auto& v : run.vertices) {
                lo = glm::min(lo, engine::Vec2(v.position));
                hi = glm::max(hi, engine::Vec2(v.position));
                ++vertices;
            }
        return hi - lo;
    };
    std::size_t full = 0, popped = 0;
    const engine::Vec2 size = drawn(1.f, full);
    ASSERT_GT(full, 0u);
    // Wrapping has to be worked out in unscaled units. At 0.2 the 1000-unit box is only 200 on
    // screen, and breaking text of size 110 against that would give more lines.
    for (float scale : {0.2f, 0.5f, 1.15f}) {
        const engine::Vec2 scaled = drawn(scale, popped);
        EXPECT_EQ(popped, full) << scale;
        EXPECT_NEAR(scaled.x, size.x * scale, 2.f) << scale;
        EXPECT_NEAR(scaled.y, size.y * scale, 2.f) << scale << ": one line, scaled, not three";
    }
}

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. Rounding comes before grouping:
// 999999.6 becomes 1000000 first and so needs a second separator.
TEST(NumberFormatTest, N0GroupsThousandsWithTheCurrentCulture) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {-1234, "-1,234"},
                 {2.5, "3"}, {-2.5, "-3"}, {999999.6, "1,000,000"}};
    for (auto& c : cases) EXPECT_EQ(FormatN0(c.value), c.text) << c.value;
    EXPECT_EQ(FormatNumber("{0:n0} coins, level {0}", 12500), "12,500 coins, level 12500");

    const Culture saved = Culture::Current();
    // The culture is shared state, so the saved one goes back at the end. The check in between is
    // an EXPECT, which carries on after a mismatch, so the restore still runs.
    Culture::SetCurrent({"de-DE", ".", "-"});
    EXPECT_EQ(FormatN0(1234567), "1.234.567");
    Culture::SetCurrent(saved);
}

// A double cannot hold 9007199254740993, which would come out ending in 992. The smallest int64 is
// another edge: its magnitude, 9223372036854775808, does not fit int64 and needs the unsigned
// range.
TEST(NumberFormatTest, WholeNumbersKeepEveryDigit) {
    struct Case {
        WholeNumber value;
        const char* text;
    } cases[] = {
        {ToWholeNumber(std::int64_t{9007199254740993}), "9,007,199,254,740,993"},  // 2^53 + 1
        {ToWholeNumber(std::numeric_limits<std::int64_t>::max()), "9,223,372,036,854,775,807"},
        {ToWholeNumber(std::numeric_limits<std::int64_t>::min()), "-9,223,372,036,854,775,808"},
        {ToWholeNumber(std::numeric_limits<std::uint64_t>::max()), "18,446,744,073,709,551,615"},
        {ToWholeNumber(-1), "-1"},
        {ToWholeNumber(0), "0"},
    };
    for (auto& c : cases) EXPECT_EQ(FormatN0(c.value), c.text);
    EXPECT_EQ(FormatNumber("{0} / {0:n0}", std::int64_t{9007199254740993}), "9007199254740993 / 9,007,199,254,740,993");
    EXPECT_EQ(FormatN0(1e30), "18,446,744,073,709,551,615") << "a double beyond every integer shows the largest";
}

// The rule is one replacement per bad byte, not per bad sequence: ED A0 80, an encoded surrogate,
// gives three, and the cut-off E2 82 gives two. A lead byte without its continuation does not
// swallow what follows, so the A after C3 survives.
TEST(TextDecodingTest, MalformedBytesEachShowOneReplacementCharacter) {
    struct Case {
        const char* bytes;
        std::vector<std::uint32_t> shown;
    } cases[] = {
        {"\xC3" "A", {0xFFFD, 'A'}},
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},  // an overlong "/" is not a slash
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
        {"x\xE2\x82", {'x', 0xFFFD, 0xFFFD}},
    };
    for (auto& c : cases) {
        std::vector<std::uint32_t> shown;
        for (const StyledChar& ch : ParseRichText(c.bytes, false, engine::Color::White())) shown.push_back(ch.codepoint);
        EXPECT_EQ(shown, c.shown) << c.bytes;
    }
}

}  // namespace
