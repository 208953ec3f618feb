// An object path while authoring: a red sphere of radius 0.2 at each waypoint, white lines between
// them, and the closing line of a closed path.

#include "editor/drawing/OverlayBuilder.h"
#include "engine/core/SceneObject.h"
#include "game/ObjectPath.h"

namespace editor {

void DrawObjectPath(engine::Component& component, OverlayBuilder& out) {
    auto& path = static_cast<ObjectPath&>(component);
    engine::SceneObject* points = path.m_pointsContainer.Get();
    if (!points) return;
    std::vector<engine::Vec3> waypoints;
    for (int i = 0; i < points->GetTransform().GetChildCount(); ++i)
        waypoints.push_back(points->GetTransform().GetChild(i)->GetPosition());
    const engine::Color red{1.f, 0.f, 0.f, 1.f}, white = engine::Color::White();
    for (const auto& p : waypoints) out.Sphere(p, 0.2f, red);
    for (std::size_t i = 1; i < waypoints.size(); ++i) out.Line(waypoints[i - 1], waypoints[i], white);
    if (path.m_closed && waypoints.size() > 2) out.Line(waypoints.back(), waypoints.front(), white);
}

}  // namespace editor
