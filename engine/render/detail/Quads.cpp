/*
 * Turns rectangles into vertex triples that GraphicsDevice::DrawTriangles can take. The sliced and
 * tiled forms cut their rectangle into pieces and pass each to AppendQuad, which writes the
 * vertices. Nothing is kept between calls and output is only appended, so several shapes can share
 * one vector.
 */
#include "engine/render/detail/Quads.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

void AppendQuad(std::vector<ColorVertex>& out, const Rect& r, const Rect& uv, const Color& color) {
    const ColorVertex a{{r.x, r.y, 0.f}, {uv.x, uv.y}, color};
    const ColorVertex b{{r.x + r.width, r.y, 0.f}, {uv.x + uv.width, uv.y}, color};
    const ColorVertex c{{r.x + r.width, r.y + r.height, 0.f}, {uv.x + uv.width, uv.y + uv.height}, color};
    const ColorVertex d{{r.x, r.y + r.height, 0.f}, {uv.x, uv.y + uv.height}, color};
    // Both triangles share the diagonal from a to c and run the same way round.
    out.insert(out.end(), {a, b, c, a, c, d});
}

void AppendSliced(std::vector<ColorVertex>& out, const Rect& r, const Vec4& border, const Vec4& uvBorder,
                  const Color& color) {
    // Scale the borders down when they don't fit side by side.
    const float sx = border.x + border.z > r.width && border.x + border.z > 0.f ? r.width / (border.x + border.z) : 1.f;
    // Borders of 30 and 10 on a height of 20 give 0.5, so they become 15 and 5.
    const float sy = border.y + border.w > r.height && border.y + border.w > 0.f ? r.height / (border.y + border.w) : 1.f;
    const float xs[4] = {r.x, r.x + border.x * sx, r.x + r.width - border.z * sx, r.x + r.width};
    const float ys[4] = {r.y, r.y + border.y * sy, r.y + r.height - border.w * sy, r.y + r.height};
    const float us[4] = {0.f, uvBorder.x, 1.f - uvBorder.z, 1.f};
    const float vs[4] = {0.f, uvBorder.y, 1.f - uvBorder.w, 1.f};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Skips empty strips, such as a zero border or a middle squeezed out by shrunken
            // borders.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            AppendQuad(out, Rect::FromMinMax({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}),
                       Rect::FromMinMax({us[i], vs[j]}, {us[i + 1], vs[j + 1]}), color);
        }
}

void AppendTiled(std::vector<ColorVertex>& out, const Rect& r, const Vec2& tile, const Color& color) {
    // Also keeps the divisions and the loop steps below valid.
    if (tile.x <= 0.f || tile.y <= 0.f || r.width <= 0.f || r.height <= 0.f) return;
    // A guard against a tiny tile on a huge rectangle producing millions of quads.
    const float nx = std::ceil(r.width / tile.x), ny = std::ceil(r.height / tile.y);
    if (nx * ny > 10000.f) {
        AppendQuad(out, r, {0.f, 0.f, 1.f, 1.f}, color);
        return;
    }
    for (float y = 0.f; y < r.height - 1e-5f; y += tile.y)
        for (float x = 0.f; x < r.width - 1e-5f; x += tile.x) {
            // Width 2.5 with tile 1 gives pieces of 1, 1 and 0.5, the last showing half the
            // texture.
            const float w = std::min(tile.x, r.width - x), h = std::min(tile.y, r.height - y);
            AppendQuad(out, {r.x + x, r.y + y, w, h}, {0.f, 0.f, w / tile.x, h / tile.y}, color);
        }
}

}  // namespace engine::detail
