#pragma once
// Building triangles for textured rectangles: the simple, nine-sliced and tiled forms shared by
// sprite renderers and UI images.

#include <functional>
#include <vector>

#include "engine/render/Bounds.h"
#include "engine/render/detail/GraphicsDevice.h"

namespace engine::detail {

// Appends the two triangles of a rectangle with the given uv rectangle (0..1, from the bottom-left).
void AppendQuad(std::vector<ColorVertex>& out, const Rect& rect, const Rect& uv, const Color& color);
// Nine pieces: border is left, bottom, right, top in the rectangle's units; uvBorder the same in uv.
// Borders wider than the rectangle shrink to fit.
void AppendSliced(std::vector<ColorVertex>& out, const Rect& rect, const Vec4& border, const Vec4& uvBorder,
                  const Color& color);
// Whole copies of a tile of tileSize from the bottom-left, the last row and column cut short.
void AppendTiled(std::vector<ColorVertex>& out, const Rect& rect, const Vec2& tileSize, const Color& color);

}  // namespace engine::detail
