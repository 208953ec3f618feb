#pragma once
// Laying out text: rich-text tags, line breaks and wrapping, alignment in a box.
// Rich text understands <b>, <i>, <color=#rrggbb> (or #rrggbbaa) and their closing tags; any
// other text between angle brackets is shown as written.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Bounds.h"
#include "engine/ui/Font.h"

namespace engine::ui {

enum class TextAnchor {
    UPPER_LEFT, UPPER_CENTER, UPPER_RIGHT,
    MIDDLE_LEFT, MIDDLE_CENTER, MIDDLE_RIGHT,
    LOWER_LEFT, LOWER_CENTER, LOWER_RIGHT,
};

struct TextSettings {
    std::shared_ptr<Font> font;
    float fontSize = 14.f;   // em size in layout units
    float pixelScale = 1.f;  // pixels per layout unit: glyphs are baked at fontSize x pixelScale
    Color color = Color::White();
    TextAnchor alignment = TextAnchor::UPPER_LEFT;
    bool richText = true;
    bool wrap = true;        // break lines wider than the box at spaces (or anywhere if needed)
    float lineSpacing = 1.f;
};

struct GlyphQuad {
    Rect rect;  // layout units
    Rect uv;
    Color color;
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    std::shared_ptr<Texture> atlas;  // the picture the quads' uv refer to
    Vec2 whiteUv{0.f};               // a point of full coverage in it
    Vec2 size{0.f};  // width of the widest line and height of all lines, layout units
    int lineCount = 0;
};

// One character with the style and colour the tags gave it.
struct StyledChar {
    std::uint32_t codepoint = 0;
    FontStyle style = FontStyle::NORMAL;
    Color color;
};
std::vector<StyledChar> ParseRichText(std::string_view utf8, bool richText, const Color& color);

// Lays text out in box (layout units, y up). A box width of 0 or less never wraps.
TextLayout LayoutText(std::string_view utf8, const TextSettings& settings, const Rect& box);
// The size text takes when it may be as wide as maxWidth (0 or less: unlimited).
Vec2 MeasureText(std::string_view utf8, const TextSettings& settings, float maxWidth = 0.f);

}  // namespace engine::ui

ENGINE_ENUM_NAMES(engine::ui::TextAnchor, {"UPPER_LEFT", engine::ui::TextAnchor::UPPER_LEFT},
                  {"UPPER_CENTER", engine::ui::TextAnchor::UPPER_CENTER}, {"UPPER_RIGHT", engine::ui::TextAnchor::UPPER_RIGHT},
                  {"MIDDLE_LEFT", engine::ui::TextAnchor::MIDDLE_LEFT}, {"MIDDLE_CENTER", engine::ui::TextAnchor::MIDDLE_CENTER},
                  {"MIDDLE_RIGHT", engine::ui::TextAnchor::MIDDLE_RIGHT}, {"LOWER_LEFT", engine::ui::TextAnchor::LOWER_LEFT},
                  {"LOWER_CENTER", engine::ui::TextAnchor::LOWER_CENTER}, {"LOWER_RIGHT", engine::ui::TextAnchor::LOWER_RIGHT});
