#pragma once
// The authoring view's overlay: lines and spheres in world space, drawn over the level after the
// game's own cameras. Each component kind adds its editor-only drawing through a function
// registered by type name (drawing/<Kind>Drawing.cpp); the game never runs any of it.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Component;
}

namespace editor {

struct OverlayLine {
    engine::Vec3 from, to;
    engine::Color color;
};
struct OverlaySphere {
    engine::Vec3 centre;
    float radius;
    engine::Color color;
};

struct OverlayBuilder {
    std::vector<OverlayLine> lines;
    std::vector<OverlaySphere> spheres;
    bool selected = false;  // the component's object is the selection: draw its extra guides
    void Line(const engine::Vec3& a, const engine::Vec3& b, const engine::Color& c) { lines.push_back({a, b, c}); }
    void Sphere(const engine::Vec3& p, float r, const engine::Color& c) { spheres.push_back({p, r, c}); }
    // An arc about the z axis through `centre`, from one angle to another (degrees, 0 along +y).
    void Arc(const engine::Vec3& centre, float radius, float fromDegrees, float toDegrees, const engine::Color& c);
};

using ComponentDrawing = std::function<void(engine::Component&, OverlayBuilder&)>;
// The drawing of each component type, by its registered name.
std::unordered_map<std::string, ComponentDrawing>& ComponentDrawings();


// Every registered kind's drawing for the live objects of a world.
void RegisterComponentDrawings();

}  // namespace editor
