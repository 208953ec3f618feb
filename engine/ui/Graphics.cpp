/*
 * Turns images and texts into coloured, textured quads in a shared UiDrawList. Each Populate
 * computes its draw colour, asks the list for a vertex run with the right texture and appends
 * quads in drawing order. Runs merge only with the one just before, which saves draw calls without
 * changing what covers what. Text also keeps its last layout and repeats the work only when an
 * input changes.
 */
#include "engine/ui/Graphics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/detail/FieldTraits.h"
#include "engine/render/detail/Quads.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"

namespace engine::ui {

void Graphic::Describe(TypeBuilder<Graphic>& t) {
    t.Field("m_color", &Graphic::m_color).Field("m_raycastTarget", &Graphic::m_raycastTarget);
}

void Image::Describe(TypeBuilder<Image>& t) {
    t.Field("m_sprite", &Image::m_sprite)
        .Field("m_type", &Image::m_type)
        .Field("m_fillAmount", &Image::m_fillAmount)
        .Field("m_fillOrigin", &Image::m_fillOrigin);
}

void Text::Describe(TypeBuilder<Text>& t) {
    t.Field("m_text", &Text::m_text)
        .Field("m_font", &Text::m_font)
        .Field("m_fontSize", &Text::m_fontSize)
        .Field("m_alignment", &Text::m_alignment)
        .Field("m_richText", &Text::m_richText)
        .Field("m_wrap", &Text::m_wrap)
        .Field("m_lineSpacing", &Text::m_lineSpacing);
}

std::vector<detail::ColorVertex>& UiDrawList::For(const Texture* texture) {
    // Only the last run is considered, since adding to an earlier one would put the quad beneath
    // elements already queued. Callers here finish appending before asking for another run.
    if (m_runs.empty() || m_runs.back().texture != texture) m_runs.push_back({texture, {}});
    return m_runs.back().vertices;
}

std::vector<detail::ColorVertex>& UiDrawList::For(const Texture* texture, const Vec2& whiteUv) {
    auto& vertices = For(texture);
    // Marks the run as having a white texel, so plain rectangles that follow can join it instead
    // of breaking the batch.
    m_runs.back().hasWhite = true;
    m_runs.back().whiteUv = whiteUv;
    return vertices;
}

std::vector<detail::ColorVertex>& UiDrawList::ForPlain(Vec2& uv) {
    if (!m_runs.empty() && m_runs.back().hasWhite) {
        uv = m_runs.back().whiteUv;
        return m_runs.back().vertices;
    }
    // Without a white point the rectangle goes into an untextured run.
    uv = Vec2(0.5f);
    return For(nullptr);
}

RectTransform* Graphic::GetRectTransform() const { return GetObject().GetComponent<RectTransform>(); }

Color Graphic::GetDrawColor() const {
    // The fade touches alpha only: colour alpha 1, tint alpha 0.5 and fade 0.5 give 0.25.
    return {m_color.r * m_tint.r, m_color.g * m_tint.g, m_color.b * m_tint.b, m_color.a * m_tint.a * m_fade};
}

void Graphic::ReportMissingRectTransform() {
    if (m_reportedMissingRect) return;
    m_reportedMissingRect = true;
    Log::Error(GetTypeName() + ": the object has no RectTransform, so it is not drawn", &GetObject());
}

void Image::SetFillAmount(float amount) { m_fillAmount = std::clamp(amount, 0.f, 1.f); }

void Image::Populate(UiDrawList& out, const Rect& r, float pixelScale) {
    const Color color = GetDrawColor();
    // An image with no sprite, or whose sprite has no texture, is drawn as a plain coloured
    // rectangle.
    const Texture* texture = m_sprite ? m_sprite->GetTexture().get() : nullptr;
    Vec2 white{0.f};
    auto& vertices = texture ? out.For(texture) : out.ForPlain(white);
    // uv of a plain rectangle: every corner samples the white point.
    auto uv = [&](const Rect& spriteUv) { return texture ? spriteUv : Rect{white.x, white.y, 0.f, 0.f}; };
    // Slicing needs a texture; without one the image falls through to the single quad at the end.
    if (m_type == ImageType::SLICED && m_sprite && texture) {
        const Vec2 px = m_sprite->GetPixelSize();
        const Vec4 border = m_sprite->GetBorder();
        // Borders keep their size in canvas units (a sprite's pixels at 100 per unit scale with the canvas).
        detail::AppendSliced(vertices, r, border * pixelScale, border / Vec4(px.x, px.y, px.x, px.y), color);
        return;
    }
    if (m_type == ImageType::FILLED) {
        // Clamped again because m_fillAmount is also a described field and can be set without
        // SetFillAmount.
        const float amount = std::clamp(m_fillAmount, 0.f, 1.f);
        if (amount <= 0.f) return;
        // The sprite is cropped, not squeezed. At 0.25 of a 200-pixel width the quad is 50 wide;
        // filled from the right it starts 150 in and samples u from 0.75 to 1.
        const float w = r.width * amount;
        if (m_fillOrigin == FillOrigin::LEFT)
            detail::AppendQuad(vertices, {r.x, r.y, w, r.height}, uv({0.f, 0.f, amount, 1.f}), color);
        else
            detail::AppendQuad(vertices, {r.x + r.width - w, r.y, w, r.height}, uv({1.f - amount, 0.f, amount, 1.f}), color);
        return;
    }
    detail::AppendQuad(vertices, r, uv({0.f, 0.f, 1.f, 1.f}), color);
}

std::shared_ptr<Font> Text::GetFont() const { return m_font ? m_font : Font::Default(); }

TextSettings Text::GetSettings(float pixelScale) const {
    TextSettings s;
    s.font = GetFont();
    s.fontSize = m_fontSize;
    s.pixelScale = pixelScale;
    s.color = GetDrawColor();
    s.alignment = m_alignment;
    s.richText = m_richText;
    s.wrap = m_wrap;
    s.lineSpacing = m_lineSpacing;
    return s;
}

float Text::GetPreferredWidth() const { return MeasureText(m_text, GetSettings()).x; }

float Text::GetPreferredHeight() const {
    const RectTransform* rect = GetRectTransform();
    // The height depends on the width only when wrapping, so the rectangle's width is passed in
    // that case and 0 otherwise.
    return MeasureText(m_text, GetSettings(), m_wrap && rect ? rect->GetRect().width : 0.f).y;
}

void Text::Populate(UiDrawList& out, const Rect& r, float pixelScale) {
    if (m_text.empty()) return;
    TextSettings settings = GetSettings(pixelScale);
    if (!settings.font) return;
    // Lay out in the element's own, unscaled rectangle and scale what is drawn: an element that
    // grows or shrinks (a pop-in) keeps its lines, and its glyphs grow and shrink with it.
    const RectTransform* rect = GetRectTransform();
    const Vec2 scale = glm::abs(rect ? rect->GetPlacement().scale : Vec2(1.f));
    // Avoids dividing by a scale near zero, where nothing would be visible anyway.
    if (scale.x < 1e-4f || scale.y < 1e-4f) return;
    const Vec2 unit = pixelScale * scale;  // pixels per layout unit along x and y
    // A 300-pixel-wide rectangle at canvas scale 2 and element scale 1.5 has a unit of 3 and lays
    // out 100 wide; at element scale 0.5 it is 100 pixels with a unit of 1, again 100 wide.
    const Rect box{0.f, 0.f, r.width / unit.x, r.height / unit.y};
    CachedLayout& c = m_cache;
    // Any new setting that affects the layout must join both this test and the assignment below,
    // or stale text is drawn. Colour belongs here because it is stored in the quads, so a fading
    // text is laid out again as its alpha changes.
    if (c.text != m_text || c.font != settings.font.get() || c.fontSize != m_fontSize || c.pixelScale != pixelScale ||
        c.lineSpacing != m_lineSpacing || c.color != settings.color || c.alignment != m_alignment || c.richText != m_richText ||
        c.wrap != m_wrap || c.box != box.Size()) {
        c = {m_text, settings.font.get(), m_fontSize, pixelScale, m_lineSpacing, settings.color, m_alignment, m_richText, m_wrap,
             box.Size(), LayoutText(m_text, settings, box)};
    }
    const TextLayout& layout = c.layout;
    // Leaves before a run is requested when there is nothing to draw.
    if (layout.quads.empty()) return;
    auto& vertices = out.For(layout.atlas.get(), layout.whiteUv);
    // Shadow copies go in first so that the text lands on top. They are not part of the cached
    // layout, so changing the effect needs no new layout.
    if (const auto* shadow = GetObject().GetComponent<TextShadow>(); shadow && shadow->IsEnabled()) {
        Color c = shadow->m_effectColor;
        // Makes the shadow fade together with the text.
        c.a *= settings.color.a;
        const float w = std::max(shadow->m_outlineWidth, 0.f);
        // An outline is eight copies at 45-degree steps around the shadow offset, so each glyph
        // costs nine quads in all; with no width there is one offset copy.
        const int copies = w > 0.f ? 8 : 1;
        for (int k = 0; k < copies; ++k) {
            const float a = static_cast<float>(k) * 0.7853982f;
            // Distance and width are in layout units: a width of 2 with a unit of 3 moves the
            // first copy 6 pixels to the right.
            const Vec2 d = (shadow->m_effectDistance + (w > 0.f ? Vec2(std::cos(a), std::sin(a)) * w : Vec2(0.f))) * unit;
            for (const GlyphQuad& q : layout.quads)
                detail::AppendQuad(vertices,
                                   {r.x + d.x + q.rect.x * unit.x, r.y + d.y + q.rect.y * unit.y, q.rect.width * unit.x,
                                    q.rect.height * unit.y},
                                   q.uv, c);
        }
    }
    for (const GlyphQuad& q : layout.quads) {
        const Rect placed{r.x + q.rect.x * unit.x, r.y + q.rect.y * unit.y, q.rect.width * unit.x, q.rect.height * unit.y};
        detail::AppendQuad(vertices, placed, q.uv, q.color);
    }
}

}  // namespace engine::ui
