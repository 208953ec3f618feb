#pragma once
// TrueType fonts through stb_truetype. A font holds up to four faces (regular, bold, italic,
// bold italic, found beside the regular file as "-Bold", "-Oblique", "-BoldOblique"; a missing
// face falls back to the regular one) and bakes one glyph atlas per pixel size, holding every
// face and a white patch so that texts of any style and plain UI rectangles draw together.
// Atlases live in memory, so text can be measured without a graphics context.
// Font fields in authored files hold an asset path ("Fonts/DejaVuSans" for the .ttf file).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"

namespace engine::ui {

enum class FontStyle { NORMAL = 0, BOLD = 1, ITALIC = 2, BOLD_ITALIC = 3 };

struct Glyph {
    Rect box;           // pixels, relative to the pen on the baseline, y up
    Rect uv;            // in the atlas, from the bottom-left
    float advance = 0;  // pixels
};

struct GlyphAtlas {
    std::shared_ptr<Texture> texture;  // ALPHA8 coverage
    std::unordered_map<std::uint32_t, Glyph> glyphs;  // by style and codepoint
    Vec2 whiteUv{0.f};   // a point of full coverage
    int pixelSize = 0;   // the em size in pixels
    float ascent = 0.f;  // pixels above the baseline (regular face)
    float descent = 0.f; // pixels below it (positive)
    float lineHeight = 0.f;
    // The glyph of a character in a style; the replacement character's when it has none.
    const Glyph* Find(FontStyle style, std::uint32_t codepoint) const;
    static std::uint32_t Key(FontStyle style, std::uint32_t codepoint) {
        return (static_cast<std::uint32_t>(style) << 22) | (codepoint & 0x3FFFFF);
    }
};

// The pixel size glyphs are baked at for a font size in layout units on a canvas of pixelScale.
int GlyphPixelSize(float fontSize, float pixelScale);

class Font : public DataAsset {
public:
    // The regular face from file; the other faces from files beside it when they exist.
    static Result<std::shared_ptr<Font>> LoadFile(const std::string& file);
    // DejaVu Sans: from the asset path "Fonts/DejaVuSans" of the current world's assets, or from
    // the copy in the build's generated assets. nullptr (after one error) when neither exists.
    static std::shared_ptr<Font> Default();

    ~Font() override;
    const GlyphAtlas& GetAtlas(int pixelSize);
    // Extra advance in pixels between two characters at a pixel size.
    float GetKerning(FontStyle style, int pixelSize, std::uint32_t first, std::uint32_t second);

    struct Face;  // one loaded TrueType file (defined in Font.cpp)

private:
    Face& FaceFor(FontStyle style);
    std::vector<std::unique_ptr<Face>> m_faces;  // index FontStyle; empty slots fall back to regular
    std::map<int, GlyphAtlas> m_atlases;  // by pixel size
};

void RegisterFontLoader(AssetDatabase& assets);

}  // namespace engine::ui

namespace engine {
template <>
struct FieldTraits<std::shared_ptr<ui::Font>> : LoadedAssetFieldTraits<ui::Font, &ui::RegisterFontLoader> {};
}  // namespace engine
