/*
 * Loads TrueType faces and bakes them on demand into glyph atlases that text layout measures and
 * draws from. LoadFile fills one slot per style, and FaceFor picks a substitute for an empty slot.
 * GetAtlas packs all four styles at one pixel size into a single coverage texture and keeps the
 * result, so the cost is paid once per size. GetKerning goes through the same face choice and size
 * clamp, which keeps spacing in step with the baked glyphs.
 */
#include "engine/ui/Font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine::ui {

// info keeps a pointer into data, so the bytes must stay in place for as long as the face is used.
struct Font::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

namespace {

// The characters baked into every atlas: Latin-1, general punctuation (quotes, dashes, the
// narrow no-break space some cultures group digits with) and the euro sign.
std::vector<int> AtlasCodepoints() {
    std::vector<int> cps;
    for (int c = 32; c < 127; ++c) cps.push_back(c);
    for (int c = 160; c < 256; ++c) cps.push_back(c);
    for (int c = 0x2000; c < 0x2070; ++c) cps.push_back(c);
    cps.push_back(0x20AC);
    cps.push_back(0xFFFD);
    return cps;
}

std::unique_ptr<Font::Face> ReadFace(const std::string& file, std::string& error) {
    auto bytes = ReadWholeFileBytes(file);
    if (!bytes) {
        error = file + ": cannot open the font";
        return nullptr;
    }
    auto face = std::make_unique<Font::Face>();
    // The bytes move to their final home before stbtt_InitFont records their address.
    face->data = std::move(bytes.Value());
    const int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
    if (face->data.size() < 12 || offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
        error = file + ": not a TrueType font";
        return nullptr;
    }
    return face;
}

constexpr int MAX_PIXEL_SIZE = 256;

}  // namespace

const Glyph* GlyphAtlas::Find(FontStyle style, std::uint32_t codepoint) const {
    auto it = glyphs.find(Key(style, codepoint));
    if (it != glyphs.end()) return &it->second;
    // A character outside the baked set, such as U+4E2D, shows as U+FFFD in the same style. The
    // result is null if that is absent too, so callers must check.
    it = glyphs.find(Key(style, 0xFFFD));
    return it != glyphs.end() ? &it->second : nullptr;
}

int GlyphPixelSize(float fontSize, float pixelScale) {
    // Font size 16 at scale 1.5 bakes at 24 pixels. The lower bounds keep a zero or negative scale
    // from asking for a size below 1.
    return std::clamp(static_cast<int>(std::lround(fontSize * std::max(pixelScale, 1e-3f))), 1, MAX_PIXEL_SIZE);
}

// Defined here because destroying the unique_ptr members needs the complete Face type, which the
// header only declares.
Font::~Font() = default;

Result<std::shared_ptr<Font>> Font::LoadFile(const std::string& file) {
    std::string error;
    // Only the regular face is required. It fills slot 0, the last resort of FaceFor, so a font
    // must come from here before its atlas or kerning is requested.
    auto regular = ReadFace(file, error);
    if (!regular) return Error{error};
    auto font = std::make_shared<Font>();
    font->m_faces.resize(4);
    font->m_faces[0] = std::move(regular);
    const std::filesystem::path path(file);
    const char* suffixes[4] = {"", "-Bold", "-Oblique", "-BoldOblique"};
    for (int style = 1; style < 4; ++style) {
        // For "DejaVuSans.ttf" style 1 looks for "DejaVuSans-Bold.ttf" in the same folder. A
        // sibling that exists but cannot be read leaves its slot null, and its error is dropped.
        auto sibling = path.parent_path() / (path.stem().string() + suffixes[style] + path.extension().string());
        std::string ignored;
        if (std::filesystem::exists(sibling)) font->m_faces[static_cast<std::size_t>(style)] = ReadFace(sibling.string(), ignored);
    }
    return font;
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> s_default;
    static bool s_failed = false;
    // Success and failure are both remembered, so later calls neither load again nor repeat the
    // error. The font is therefore shared by later worlds too.
    if (s_default || s_failed) return s_default;
    if (World* world = World::Current(); world && world->GetAssets()) {
        RegisterFontLoader(*world->GetAssets());
        auto loaded = world->GetAssets()->Load<Font>("Fonts/DejaVuSans");
        if (loaded.Ok()) return s_default = loaded.Value();
    }
    auto loaded = LoadFile(std::string(PELL_GENERATED_ASSET_DIR) + "/Fonts/DejaVuSans.ttf");
    if (loaded.Ok()) return s_default = loaded.Value();
    Log::Error("text: the default font is missing: " + loaded.ErrorText());
    s_failed = true;
    return nullptr;
}

Font::Face& Font::FaceFor(FontStyle style) {
    auto& face = m_faces[static_cast<std::size_t>(style)];
    if (face) return *face;
    // Bold italic without its own face: bold, then regular.
    if (style == FontStyle::BOLD_ITALIC && m_faces[1]) return *m_faces[1];
    return *m_faces[0];
}

const GlyphAtlas& Font::GetAtlas(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, MAX_PIXEL_SIZE);
    // References into a std::map survive later insertions, so atlases already handed out stay
    // valid when another size is baked.
    if (auto it = m_atlases.find(pixelSize); it != m_atlases.end()) return it->second;

    static const std::vector<int> codepoints = AtlasCodepoints();
    constexpr int STYLES = 4;
    // One block of entries per style, in codepoint order: style s, character i sits at
    // codepoints.size() * s + i. The loop that builds the glyphs relies on the same layout.
    std::vector<stbtt_packedchar> packed(codepoints.size() * STYLES);
    // Two white rows below the packed area: the patch that plain rectangles sample.
    constexpr int WHITE_ROWS = 2;
    std::vector<std::uint8_t> pixels;
    int side = 128;
    // Tries squares of 128, 256 and so on until all styles fit, stopping at 4096. Each attempt
    // starts with cleared pixels and a new packing context.
    for (;; side *= 2) {
        pixels.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side + WHITE_ROWS), 0);
        stbtt_pack_context pc;
        // The packer is told the height is side, so it leaves the extra rows at the end of the
        // buffer alone.
        if (!stbtt_PackBegin(&pc, pixels.data(), side, side, side, 1, nullptr)) break;
        bool ok = true;
        for (int style = 0; style < STYLES && ok; ++style) {
            stbtt_pack_range range{};
            // STBTT_POINT_SIZE makes the size mean the em square rather than ascent to descent,
            // matching the em scale used for the metrics below.
            range.font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize));
            range.array_of_unicode_codepoints = const_cast<int*>(codepoints.data());
            range.num_chars = static_cast<int>(codepoints.size());
            range.chardata_for_range = packed.data() + codepoints.size() * static_cast<std::size_t>(style);
            // A style without its own file is packed again from its substitute face, so lookups by
            // that style still find glyphs.
            ok = stbtt_PackFontRanges(&pc, FaceFor(static_cast<FontStyle>(style)).data.data(), 0, &range, 1) != 0;
        }
        stbtt_PackEnd(&pc);
        if (ok || side >= 4096) break;
    }
    std::fill(pixels.begin() + static_cast<std::ptrdiff_t>(side) * side, pixels.end(), std::uint8_t{255});
    const int height = side + WHITE_ROWS;

    GlyphAtlas atlas;
    atlas.pixelSize = pixelSize;
    Face& regular = FaceFor(FontStyle::NORMAL);
    const float scale = stbtt_ScaleForMappingEmToPixels(&regular.info, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&regular.info, &ascent, &descent, &gap);
    atlas.ascent = static_cast<float>(ascent) * scale;
    // stb_truetype gives the descent as a negative number below the baseline; it is stored
    // positive.
    atlas.descent = static_cast<float>(-descent) * scale;
    atlas.lineHeight = static_cast<float>(ascent - descent + gap) * scale;
    const auto w = static_cast<float>(side), h = static_cast<float>(height);
    // The point lies where four white texels meet, so linear filtering blends only white. With
    // side 128 the height is 130 and v is 1 - 129/130, the border between the two rows.
    atlas.whiteUv = {1.f / w, 1.f - static_cast<float>(side + 1) / h};
    for (int style = 0; style < STYLES; ++style)
        for (std::size_t i = 0; i < codepoints.size(); ++i) {
            const stbtt_packedchar& p = packed[codepoints.size() * static_cast<std::size_t>(style) + i];
            if (p.x1 == 0 && p.y1 == 0 && p.xadvance == 0.f) continue;  // not in this face
            Glyph g;
            // stb offsets run downwards and the box runs upwards, so the y values swap and change
            // sign: yoff -10 and yoff2 2 become a box from -2 to 10.
            g.box = Rect::FromMinMax({p.xoff, -p.yoff2}, {p.xoff2, -p.yoff});
            g.uv = Rect::FromMinMax({static_cast<float>(p.x0) / w, 1.f - static_cast<float>(p.y1) / h},
                                    {static_cast<float>(p.x1) / w, 1.f - static_cast<float>(p.y0) / h});
            g.advance = p.xadvance;
            atlas.glyphs.emplace(GlyphAtlas::Key(static_cast<FontStyle>(style), static_cast<std::uint32_t>(codepoints[i])), g);
        }
    atlas.texture = std::make_shared<Texture>(side, height, Texture::Format::ALPHA8, std::move(pixels));
    return m_atlases.emplace(pixelSize, std::move(atlas)).first->second;
}

float Font::GetKerning(FontStyle style, int pixelSize, std::uint32_t first, std::uint32_t second) {
    Face& face = FaceFor(style);
    const float scale =
        stbtt_ScaleForMappingEmToPixels(&face.info, static_cast<float>(std::clamp(pixelSize, 1, MAX_PIXEL_SIZE)));
    // The kerning comes in unscaled font units, hence the factor.
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&face.info, static_cast<int>(first), static_cast<int>(second))) *
           scale;
}

void RegisterFontLoader(AssetDatabase& assets) {
    assets.RegisterLoader<Font>({".ttf"}, [](const std::filesystem::path& file, std::string_view, AssetDatabase& db) {
        auto loaded = Font::LoadFile(file.string());
        // Both returns name the full Result type because a lambda's deduced return type must be
        // the same in each.
        if (!loaded.Ok()) return Result<std::shared_ptr<DataAsset>>(Error{db.DisplayName(file) + ": " + loaded.ErrorText()});
        return Result<std::shared_ptr<DataAsset>>(std::static_pointer_cast<DataAsset>(loaded.Value()));
    });
}

}  // namespace engine::ui
