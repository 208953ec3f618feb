/*
 * Breaks arcs into short lines and holds the one table of component drawings, created on first use
 * so that it exists whenever registration runs.
 */
#include "editor/drawing/OverlayBuilder.h"

#include <cmath>

namespace editor {

void OverlayBuilder::Arc(const engine::Vec3& centre, float radius, float fromDegrees, float toDegrees,
                         const engine::Color& c) {
    // Roughly one segment per 6 degrees, with a floor of four: a full circle gets 60, a 10-degree
    // arc gets 4.
    const int steps = std::max(4, static_cast<int>(std::fabs(toDegrees - fromDegrees) / 6.f));
    auto at = [&](float degrees) {
        const float r = glm::radians(degrees);
        return centre + engine::Vec3(-std::sin(r), std::cos(r), 0.f) * radius;  // 0 degrees is up, counter-clockwise
    };
    for (int i = 0; i < steps; ++i) {
        const float a = fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(i) / steps;
        const float b = fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(i + 1) / steps;
        Line(at(a), at(b), c);
    }
}

std::unordered_map<std::string, ComponentDrawing>& ComponentDrawings() {
    static std::unordered_map<std::string, ComponentDrawing> drawings;
    return drawings;
}

}  // namespace editor
