// A cannon while authoring: the arc its barrel swings through and the direction it launches in.

#include "editor/drawing/OverlayBuilder.h"
#include "engine/core/SceneObject.h"
#include "game/Cannon.h"

#include <algorithm>
#include <cmath>

namespace editor {

void DrawCannon(engine::Component& component, OverlayBuilder& out) {
    auto& cannon = static_cast<Cannon&>(component);
    const engine::Transform& t = cannon.GetTransform();
    const engine::Vec3 centre = t.GetPosition();
    float start = t.GetEulerAngles().z;
    if (start > 180.f) start -= 360.f;
    const engine::Color arc = out.selected ? engine::Color{1.f, 0.85f, 0.2f, 1.f} : engine::Color{1.f, 0.85f, 0.2f, 0.6f};
    const float radius = 2.2f;
    if (cannon.m_cannonMoveAngle >= 360.f) {
        out.Arc(centre, radius, 0.f, 360.f, arc);  // a spinning cannon turns all the way round
    } else {
        out.Arc(centre, radius, start - cannon.m_cannonMoveAngle, start + cannon.m_cannonMoveAngle, arc);
        for (float edge : {start - cannon.m_cannonMoveAngle, start + cannon.m_cannonMoveAngle}) {
            const float r = glm::radians(edge);
            out.Line(centre, centre + engine::Vec3(-std::sin(r), std::cos(r), 0.f) * radius, arc);
        }
    }
    // The launch direction grows with the force, so a strong cannon reads as one.
    const float length = 1.5f + std::min(cannon.m_cannonForce, 60.f) * 0.05f;
    out.Line(centre, centre + t.Up() * length, engine::Color{0.3f, 1.f, 0.4f, 1.f});
}

}  // namespace editor
