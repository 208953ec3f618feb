/*
 * Turns UTF-8 text into positioned glyph quads. ParseRichText strips the tags and gives each
 * remaining character its style and colour; LayoutText then measures those characters, has
 * BreakLines split them into lines, and places each line in the box by the alignment. The
 * characters, their advances and the line spans share one index, so nothing may be inserted or
 * dropped after parsing. MeasureText runs the same path and keeps only the size.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/Utf8.h"

#include "engine/ui/detail/LineBreaks.h"

namespace engine::ui {

namespace {

int HexDigit(std::uint32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    return -1;
}

// Reads [from, to) as # with six or eight hex digits and leaves out untouched on failure.
// "#ff8000" gives 1, 128/255 and 0, with alpha staying at 1.
bool ParseHexColor(std::u32string_view s, std::size_t from, std::size_t to, Color& out) {
    const std::size_t n = to - from;
    // The length test comes first, so an empty range is refused before s[from] is read.
    if ((n != 7 && n != 9) || s[from] != '#') return false;
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t k = 0; k < (n - 1) / 2; ++k) {
        const int hi = HexDigit(s[from + 1 + 2 * k]), lo = HexDigit(s[from + 2 + 2 * k]);
        if (hi < 0 || lo < 0) return false;
        channels[k] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

bool Matches(std::u32string_view s, std::size_t at, std::string_view word) {
    if (at + word.size() > s.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k)
        if (s[at + k] != static_cast<unsigned char>(word[k])) return false;
    return true;
}

}  // namespace

std::vector<StyledChar> ParseRichText(std::string_view utf8, bool richText, const Color& color) {
    const std::u32string cps = utf8::Decode(utf8);
    std::vector<StyledChar> out;
    out.reserve(cps.size());
    // Counters rather than flags, so nested tags work: in "<b><b>x</b>y</b>" the y is still bold.
    // A surplus closing tag leaves the count at 0.
    int bold = 0, italic = 0;
    std::vector<Color> colors{color};
    auto style = [&] { return static_cast<FontStyle>((bold > 0 ? 1 : 0) | (italic > 0 ? 2 : 0)); };
    for (std::size_t i = 0; i < cps.size(); ++i) {
        if (richText && cps[i] == '<') {
            // Stops at another '<' too, so in "1 < 2 <b>x</b>" the first one stays text and the
            // real tag is still found.
            std::size_t close = i + 1;
            while (close < cps.size() && cps[close] != '>' && cps[close] != '<') ++close;
            if (close < cps.size() && cps[close] == '>') {
                bool known = true;
                Color c;
                if (Matches(cps, i, "<b>")) ++bold;
                else if (Matches(cps, i, "</b>")) bold = std::max(0, bold - 1);
                else if (Matches(cps, i, "<i>")) ++italic;
                else if (Matches(cps, i, "</i>")) italic = std::max(0, italic - 1);
                else if (Matches(cps, i, "</color>")) { if (colors.size() > 1) colors.pop_back(); }
                else if (Matches(cps, i, "<color=") && ParseHexColor(cps, i + 7, close, c))
                    colors.push_back({c.r, c.g, c.b, c.a * color.a});
                else known = false;
                // An unknown tag falls through: its '<' is emitted as a character and the rest
                // follows in later rounds.
                if (known) {
                    i = close;
                    continue;
                }
            }
        }
        out.push_back({cps[i], style(), colors.back()});
    }
    return out;
}

TextLayout LayoutText(std::string_view utf8, const TextSettings& settings, const Rect& box) {
    TextLayout layout;
    if (!settings.font || settings.fontSize <= 0.f) return layout;
    const auto chars = ParseRichText(utf8, settings.richText, settings.color);
    // Glyphs are baked at a whole pixel size, and unit converts back from it. At font size 14 and
    // pixel size 28, unit is 0.5, so an advance of 16 pixels takes 8 layout units.
    const int pixelSize = GlyphPixelSize(settings.fontSize, settings.pixelScale);
    // Atlas pixels to layout units.
    const float unit = settings.fontSize / static_cast<float>(pixelSize);
    Font& font = *settings.font;
    const GlyphAtlas& atlas = font.GetAtlas(pixelSize);
    layout.atlas = atlas.texture;
    layout.whiteUv = atlas.whiteUv;

    std::vector<float> advance(chars.size(), 0.f);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (chars[i].codepoint == '\n') continue;
        const Glyph* g = atlas.Find(chars[i].style, chars[i].codepoint);
        advance[i] = g ? g->advance * unit : 0.f;
        // Kerning goes into the left character's advance, so line breaking and pen movement both
        // include it. Pairs of different styles get none.
        if (i + 1 < chars.size() && chars[i + 1].style == chars[i].style)
            advance[i] += font.GetKerning(chars[i].style, pixelSize, chars[i].codepoint, chars[i + 1].codepoint) * unit;
    }

    std::vector<std::uint32_t> codepoints(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) codepoints[i] = chars[i].codepoint;
    const std::vector<detail::LineSpan> lines = detail::BreakLines(codepoints, advance, settings.wrap ? box.width : 0.f);

    const float lineHeight = atlas.lineHeight * unit * settings.lineSpacing;
    const float ascent = atlas.ascent * unit;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // Relies on TextAnchor being declared row by row, three to a row: MIDDLE_RIGHT is 5, so column
    // 2, row 1.
    const int column = static_cast<int>(settings.alignment) % 3, row = static_cast<int>(settings.alignment) / 3;
    // The top edge of the text block, with y up. A block 40 high in a box 100 high starts at 100,
    // 70 or 40 above the box's bottom for the upper, middle and lower rows.
    float top = box.y + box.height;
    if (row == 1) top = box.y + (box.height + blockHeight) * 0.5f;
    if (row == 2) top = box.y + blockHeight;

    for (std::size_t l = 0; l < lines.size(); ++l) {
        const detail::LineSpan& ln = lines[l];
        float penX = box.x;
        if (column == 1) penX = box.x + (box.width - ln.width) * 0.5f;
        if (column == 2) penX = box.x + box.width - ln.width;
        const float baseline = top - ascent - lineHeight * static_cast<float>(l);
        for (std::size_t i = ln.begin; i < ln.end; ++i) {
            const StyledChar& c = chars[i];
            // Characters with no glyph or an empty one, such as a space, add no quad but still
            // move the pen.
            if (const Glyph* g = atlas.Find(c.style, c.codepoint); g && g->box.width > 0.f)
                layout.quads.push_back({{penX + g->box.x * unit, baseline + g->box.y * unit, g->box.width * unit,
                                         g->box.height * unit},
                                        g->uv, c.color});
            penX += advance[i];
        }
        layout.size.x = std::max(layout.size.x, ln.width);
    }
    // Empty text still counts as one line, because BreakLines closes a final line even with no
    // characters.
    layout.size.y = blockHeight;
    layout.lineCount = static_cast<int>(lines.size());
    return layout;
}

Vec2 MeasureText(std::string_view utf8, const TextSettings& settings, float maxWidth) {
    // The box height can be 0 because it affects only where quads land, not the size.
    return LayoutText(utf8, settings, {0.f, 0.f, maxWidth, 0.f}).size;
}

}  // namespace engine::ui
