/*
 * Turns sprites and lines into coloured, textured triangles and passes them to the render context
 * with their sorting order. Both renderers build their vertices on the CPU and bring them to world
 * space before AddTriangles, which is given no model matrix. A sprite is a plain, sliced or tiled
 * rectangle around its origin, while a line becomes a strip widened sideways at each point to face
 * the camera.
 */
#include "engine/render/Sprites.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/detail/FieldTraits.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/detail/Quads.h"
#include "engine/core/Validation.h"

namespace engine {

void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& t) {
    t.Field("m_sprite", &SpriteRenderer::m_sprite)
        .Field("m_color", &SpriteRenderer::m_color)
        .Field("m_drawMode", &SpriteRenderer::m_drawMode)
        .Field("m_size", &SpriteRenderer::m_size)
        .Field("m_sortingOrder", &SpriteRenderer::m_sortingOrder);
}

void LineRenderer::Describe(TypeBuilder<LineRenderer>& t) {
    t.Field("m_positions", &LineRenderer::m_positions)
        .Field("m_useWorldSpace", &LineRenderer::m_useWorldSpace)
        .Field("m_widthCurve", &LineRenderer::m_widthCurve)
        .Field("m_widthMultiplier", &LineRenderer::m_widthMultiplier)
        .Field("m_material", &LineRenderer::m_material)
        .Field("m_color", &LineRenderer::m_color)
        .Field("m_sortingOrder", &LineRenderer::m_sortingOrder);
}

namespace {
Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

Vec2 SpriteRenderer::GetDrawnSize() const {
    if (m_drawMode != SpriteDrawMode::SIMPLE) return m_size;
    // SIMPLE without a picture is 1 x 1; otherwise a 200 x 100 picture at 100 pixels per unit is
    // drawn 2 x 1.
    if (!m_sprite || !m_sprite->GetTexture()) return Vec2(1.f);
    return m_sprite->GetPixelSize() / m_sprite->GetPixelsPerUnit();
}

void SpriteRenderer::Render(RenderContext& context) {
    const Vec2 size = GetDrawnSize();
    const Rect rect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    std::vector<detail::ColorVertex> vertices;
    const Texture* texture = m_sprite ? m_sprite->GetTexture().get() : nullptr;
    // Without a texture the whole rectangle is one quad in every draw mode, so the branches below
    // can rely on m_sprite being set.
    if (!texture || m_drawMode == SpriteDrawMode::SIMPLE) {
        detail::AppendQuad(vertices, rect, {0.f, 0.f, 1.f, 1.f}, m_color);
    } else if (m_drawMode == SpriteDrawMode::SLICED) {
        const Vec2 px = m_sprite->GetPixelSize();
        const Vec4 border = m_sprite->GetBorder();
        // The border goes in twice, as a size in object units and as a fraction of the picture. A
        // 20 pixel left border on an 80 pixel wide picture at 100 pixels per unit is 0.2 units and
        // 0.25 of the texture.
        detail::AppendSliced(vertices, rect, border / m_sprite->GetPixelsPerUnit(),
                             border / Vec4(px.x, px.y, px.x, px.y), m_color);
    } else {
        detail::AppendTiled(vertices, rect, m_sprite->GetPixelSize() / m_sprite->GetPixelsPerUnit(), m_color);
    }
    const Mat4 model = GetTransform().LocalToWorldMatrix();
    for (auto& v : vertices) v.position = Vec3(model * Vec4(v.position, 1.f));
    context.AddTriangles(m_sortingOrder, texture, std::move(vertices));
}

// A negative count is taken as 0 and empties the line.
void LineRenderer::SetPositionCount(int count) { m_positions.resize(static_cast<std::size_t>(std::max(count, 0)), Vec3(0.f)); }

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= GetPositionCount()) return Vec3(0.f);
    return m_positions[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPosition(int index, const Vec3& position) {
    if (index >= 0 && index < GetPositionCount()) m_positions[static_cast<std::size_t>(index)] = position;
}

float LineRenderer::GetWidthAt(float fraction) const {
    return (m_widthCurve.Empty() ? 1.f : m_widthCurve.Evaluate(fraction)) * m_widthMultiplier;
}

void LineRenderer::Render(RenderContext& context) {
    const std::size_t n = m_positions.size();
    // One point has no direction to widen across, so a strip needs at least two.
    if (n < 2) return;
    std::vector<Vec3> points = m_positions;
    if (!m_useWorldSpace) {
        const Mat4 model = GetTransform().LocalToWorldMatrix();
        for (auto& p : points) p = Vec3(model * Vec4(p, 1.f));
    }
    std::vector<float> along(n, 0.f);
    // Distance from the start, measured after the transform: points at x = 0, 3 and 4 give 0, 3,
    // 4, and so fractions 0, 0.75 and 1 for the width curve and the texture.
    for (std::size_t i = 1; i < n; ++i) along[i] = along[i - 1] + glm::length(points[i] - points[i - 1]);
    const float total = along.back();

    const Color color = Multiply(m_material ? m_material->GetColor() : Color::White(), m_color);
    // Left and right edge of the strip at every point.
    std::vector<Vec3> left(n), right(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Inner points take the direction between their two neighbours, which joins the segments
        // at a shared edge; the end points have only their single segment.
        Vec3 tangent = points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0];
        // Coinciding neighbours leave no direction, and normalizing a zero vector would spread NaN
        // into the vertices.
        if (glm::length(tangent) < 1e-6f) tangent = VEC3_RIGHT;
        tangent = glm::normalize(tangent);
        // Across the line as the camera sees the point: towards it for perspective views.
        const Vec3 view = context.camera.m_projection == CameraProjection::PERSPECTIVE
                              ? points[i] - context.cameraPosition
                              : context.cameraForward;
        Vec3 side = glm::cross(tangent, view);
        // A line running straight along the view has no sideways direction, so world up stands in
        // for the view, and a fixed axis if the line is vertical as well.
        if (glm::length(side) < 1e-6f) side = glm::cross(tangent, VEC3_UP);
        if (glm::length(side) < 1e-6f) side = VEC3_RIGHT;
        // Half the width goes to each side: a width of 0.4 moves the edges 0.2 from the point.
        side = glm::normalize(side) * (GetWidthAt(total > 0.f ? along[i] / total : 0.f) * 0.5f);
        left[i] = points[i] - side;
        right[i] = points[i] + side;
    }
    std::vector<detail::ColorVertex> vertices;
    vertices.reserve((n - 1) * 6);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // When all points coincide the total is 0; the fixed values avoid dividing by it.
        const float u0 = total > 0.f ? along[i] / total : 0.f, u1 = total > 0.f ? along[i + 1] / total : 1.f;
        const detail::ColorVertex a{left[i], {u0, 0.f}, color}, b{right[i], {u0, 1.f}, color},
            c{right[i + 1], {u1, 1.f}, color}, d{left[i + 1], {u1, 0.f}, color};
        // Two triangles per segment, sharing the diagonal from a to c.
        vertices.insert(vertices.end(), {a, b, c, a, c, d});
    }
    const Texture* texture = m_material && m_material->GetTexture() ? m_material->GetTexture()->GetTexture().get() : nullptr;
    context.AddTriangles(m_sortingOrder, texture, std::move(vertices));
}

void LineRenderer::ReportFaults(ValidationReport& report) const {
    ReportCurveFaults(report, "m_widthCurve", m_widthCurve, false);
}

}  // namespace engine
