// A level chunk while authoring (unless its m_drawGizmos is off): spheres at its position and end
// point, the line between them, and the same line moved by the helper-line offset.

#include "editor/drawing/OverlayBuilder.h"
#include "engine/core/SceneObject.h"
#include "toolkit/motion/Chunk.h"

namespace editor {

void DrawChunk(engine::Component& component, OverlayBuilder& out) {
    auto& chunk = static_cast<PellGameplay::Chunk&>(component);
    if (!chunk.m_drawGizmos) return;
    const engine::Transform& t = chunk.GetTransform();
    const engine::Vec3 start = t.GetPosition(), end = t.TransformPoint(chunk.EndPoint());
    const engine::Color guide{0.3f, 0.8f, 1.f, 1.f};
    out.Sphere(start, 0.2f, guide);
    out.Sphere(end, 0.2f, guide);
    out.Line(start, end, guide);
    if (chunk.m_helperLinesOffset != engine::Vec3(0.f))
        out.Line(start + chunk.m_helperLinesOffset, end + chunk.m_helperLinesOffset, {guide.r, guide.g, guide.b, 0.5f});
}

}  // namespace editor
