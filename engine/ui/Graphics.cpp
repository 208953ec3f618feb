#include "engine/ui/Graphics.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/detail/Quads.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

std::vector<detail::ColorVertex>& UiDrawList::For(const Texture* texture) {
    if (m_runs.empty() || m_runs.back().texture != texture) m_runs.push_back({texture, {}});
    return m_runs.back().vertices;
}

RectTransform* Graphic::GetRectTransform() const { return GetObject().GetComponent<RectTransform>(); }

void Image::SetFillAmount(float amount) { m_fillAmount = std::clamp(amount, 0.f, 1.f); }

void Image::Populate(UiDrawList& out, const Rect& r, float pixelScale) {
    const Texture* texture = m_sprite ? m_sprite->GetTexture().get() : nullptr;
    auto& vertices = out.For(texture);
    if (m_type == ImageType::SLICED && m_sprite && texture) {
        const Vec2 px = m_sprite->GetPixelSize();
        const Vec4 border = m_sprite->GetBorder();
        // Borders keep their size in canvas units (a sprite's pixels at 100 per unit scale with the canvas).
        detail::AppendSliced(vertices, r, border * pixelScale, border / Vec4(px.x, px.y, px.x, px.y), m_color);
        return;
    }
    if (m_type == ImageType::FILLED) {
        const float amount = std::clamp(m_fillAmount, 0.f, 1.f);
        if (amount <= 0.f) return;
        const float w = r.width * amount;
        if (m_fillOrigin == FillOrigin::LEFT)
            detail::AppendQuad(vertices, {r.x, r.y, w, r.height}, {0.f, 0.f, amount, 1.f}, m_color);
        else
            detail::AppendQuad(vertices, {r.x + r.width - w, r.y, w, r.height}, {1.f - amount, 0.f, amount, 1.f}, m_color);
        return;
    }
    detail::AppendQuad(vertices, r, {0.f, 0.f, 1.f, 1.f}, m_color);
}

std::shared_ptr<Font> Text::GetFont() const { return m_font ? m_font : Font::Default(); }

TextSettings Text::GetSettings(float pixelScale) const {
    TextSettings s;
    s.font = GetFont();
    s.fontSize = m_fontSize;
    s.pixelScale = pixelScale;
    s.color = m_color;
    s.alignment = m_alignment;
    s.richText = m_richText;
    s.wrap = m_wrap;
    s.lineSpacing = m_lineSpacing;
    return s;
}

float Text::GetPreferredWidth() const { return MeasureText(m_text, GetSettings()).x; }

float Text::GetPreferredHeight() const {
    const RectTransform* rect = GetRectTransform();
    return MeasureText(m_text, GetSettings(), m_wrap && rect ? rect->GetRect().width : 0.f).y;
}

void Text::Populate(UiDrawList& out, const Rect& r, float pixelScale) {
    if (m_text.empty()) return;
    TextSettings settings = GetSettings(pixelScale);
    if (!settings.font) return;
    // Lay out in canvas units inside the rectangle, then place in pixels.
    const Rect box{0.f, 0.f, r.width / pixelScale, r.height / pixelScale};
    const TextLayout layout = LayoutText(m_text, settings, box);
    const int pixelSize = std::clamp(static_cast<int>(std::lround(m_fontSize * pixelScale)), 1, 256);
    for (const GlyphQuad& q : layout.quads) {
        const Texture* atlas = settings.font->GetAtlas(q.style, pixelSize).texture.get();
        const Rect placed{r.x + q.rect.x * pixelScale, r.y + q.rect.y * pixelScale, q.rect.width * pixelScale,
                          q.rect.height * pixelScale};
        detail::AppendQuad(out.For(atlas), placed, q.uv, q.color);
    }
}

}  // namespace engine::ui
