#pragma once
// Small geometric value types of the renderer.

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned box given by its centre and full size, in the coordinates of whatever owns it
// (a mesh's bounds are in the mesh's own coordinates, before its object's transform).
struct Bounds {
    Vec3 center{0.f};
    Vec3 size{0.f};

    Vec3 Min() const { return center - size * 0.5f; }
    Vec3 Max() const { return center + size * 0.5f; }
    Vec3 Extents() const { return size * 0.5f; }
    static Bounds FromMinMax(const Vec3& min, const Vec3& max) { return {(min + max) * 0.5f, max - min}; }
};

// A rectangle: x, y is its lower-left corner (y grows upwards, as on the screen).
struct Rect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;

    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(const Vec2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
    static Rect FromMinMax(const Vec2& min, const Vec2& max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
};

}  // namespace engine
