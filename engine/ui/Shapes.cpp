/*
 * Turns a rounded rectangle into plain triangles: Populate works out the radius in pixels, traces
 * the outline and a ring just outside it, and appends a fan plus that ring to the draw list.
 * Nothing is added for an empty rectangle or a fully transparent colour. The Describe methods bind
 * field names to members for the type system.
 */
#include "engine/ui/Shapes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/detail/FieldTraits.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void RoundedRect::Populate(UiDrawList& out, const Rect& r, float pixelScale) {
    if (r.width <= 0.f || r.height <= 0.f) return;
    const Color color = GetDrawColor();
    if (color.a <= 0.f) return;
    const RectTransform* rect = GetRectTransform();
    const Vec2 scale = glm::abs(rect ? rect->GetPlacement().scale : Vec2(1.f));
    // The smaller axis scale counts, so corners stay round under uneven scaling. A radius of 24 at
    // pixelScale 2 and scale 1 gives 48, but a 200 by 60 rectangle caps it at 30.
    const float radius =
        std::clamp(m_cornerRadius * pixelScale * std::min(scale.x, scale.y), 0.f, std::min(r.width, r.height) * 0.5f);
    Vec2 uv;
    auto& vertices = out.ForPlain(uv);
    // A fan from the centre round the outline: four quarter circles joined by the straight sides.
    constexpr int STEPS = 8;
    const Vec2 centre = r.Center();
    const Vec2 corners[4] = {{r.x + r.width - radius, r.y + r.height - radius},
                             {r.x + radius, r.y + r.height - radius},
                             {r.x + radius, r.y + radius},
                             {r.x + r.width - radius, r.y + radius}};
    // A one-pixel ring outside it fades to nothing, so the curves are smooth without multisampling.
    Vec2 outline[4 * (STEPS + 1)], fringe[4 * (STEPS + 1)];
    int n = 0;
    for (int c = 0; c < 4; ++c)
        for (int s = 0; s <= STEPS; ++s) {
            // Quarter turns from the right, so the order of corners must match: corner 1, step 4
            // is 135 degrees, the upper left.
            const float a = (static_cast<float>(c) + static_cast<float>(s) / STEPS) * 1.5707964f;
            const Vec2 direction(std::cos(a), std::sin(a));
            outline[n] = corners[c] + direction * radius;
            fringe[n++] = corners[c] + direction * (radius + 1.f);
        }
    // Same colour with only the alpha dropped, so the ring fades without darkening.
    Color clear = color;
    clear.a = 0.f;
    auto vertex = [&](const Vec2& p, const Color& c) { vertices.push_back({Vec3(p, 0.f), uv, c}); };
    for (int i = 0; i < n; ++i) {
        // Wraps to the first point, which closes the right-hand side.
        const int j = (i + 1) % n;
        vertex(centre, color);
        vertex(outline[i], color);
        vertex(outline[j], color);
        vertex(outline[i], color);
        vertex(fringe[i], clear);
        vertex(fringe[j], clear);
        vertex(outline[i], color);
        vertex(fringe[j], clear);
        vertex(outline[j], color);
    }
}

void RoundedRect::Describe(TypeBuilder<RoundedRect>& t) {
    t.Field("m_cornerRadius", &RoundedRect::m_cornerRadius);
}

void TextShadow::Describe(TypeBuilder<TextShadow>& t) {
    t.Field("m_effectColor", &TextShadow::m_effectColor)
        .Field("m_effectDistance", &TextShadow::m_effectDistance)
        .Field("m_outlineWidth", &TextShadow::m_outlineWidth);
}

}  // namespace engine::ui
