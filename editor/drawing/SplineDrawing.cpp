// A spline while authoring: its curve, each anchor, and each handle with its line to its anchor.
// A selected spline shows its handles larger, since those are what a designer drags.

#include "editor/drawing/OverlayBuilder.h"
#include "engine/core/SceneObject.h"
#include "toolkit/motion/Spline.h"

#include <algorithm>

namespace editor {

void DrawSpline(engine::Component& component, OverlayBuilder& out) {
    auto& spline = static_cast<PellGameplay::Spline&>(component);
    const engine::Transform& t = spline.GetTransform();
    const auto& points = spline.Points();
    if (points.size() < 4) return;
    const engine::Color curve{1.f, 1.f, 1.f, 1.f}, anchor{1.f, 1.f, 1.f, 1.f}, handle{0.6f, 0.6f, 0.6f, 1.f};
    const int steps = std::max(1, spline.CurveCount()) * 16;
    engine::Vec3 previous = t.TransformPoint(points.front());
    for (int i = 1; i <= steps; ++i) {
        const float u = static_cast<float>(i) / steps;
        const engine::Vec3 local = spline.IsInWorldSpace() ? t.InverseTransformPoint(spline.GetPoint(u)) : spline.GetPoint(u);
        const engine::Vec3 p = t.TransformPoint(local);
        out.Line(previous, p, curve);
        previous = p;
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        const engine::Vec3 p = t.TransformPoint(points[i]);
        if (i % 3 == 0) {
            out.Sphere(p, 0.15f, anchor);
        } else {
            out.Sphere(p, out.selected ? 0.12f : 0.08f, handle);
            const std::size_t owner = i % 3 == 1 ? i - 1 : i + 1;  // the anchor this handle belongs to
            if (owner < points.size()) out.Line(t.TransformPoint(points[owner]), p, handle);
        }
    }
}

}  // namespace editor
