#pragma once
// World, screen and viewport positions as positions on a canvas, relative to the canvas's
// centre, in canvas units (global namespace).

#include "engine/core/Math.h"

namespace engine {
class Camera;
namespace ui {
class Canvas;
}
}  // namespace engine

struct CanvasPositioningExtensions {
    // Through `camera`'s viewport, or the main camera's when it is none; the canvas's centre
    // (with an error logged) when there is no camera at all.
    static engine::Vec3 WorldToCanvasPosition(const engine::ui::Canvas& canvas, const engine::Vec3& worldPosition,
                                              const engine::Camera* camera = nullptr);
    // (0.5, 0.5) is the canvas's centre; the input's z is dropped.
    static engine::Vec3 ViewportToCanvasPosition(const engine::ui::Canvas& canvas, const engine::Vec3& viewportPosition);
    // screenPosition in pixels.
    static engine::Vec3 ScreenToCanvasPosition(const engine::ui::Canvas& canvas, const engine::Vec3& screenPosition);
    // A random point of the main camera's view at viewport depth 0, with z replaced by zPos.
    static engine::Vec3 GetRandomVisableWorldPoint(float zPos);

    // The arithmetic of the above for a canvas rectangle of canvasSize and a screen of screenSize.
    static engine::Vec3 ViewportToCanvasPosition(const engine::Vec2& canvasSize, const engine::Vec3& viewportPosition) {
        return {(viewportPosition.x - 0.5f) * canvasSize.x, (viewportPosition.y - 0.5f) * canvasSize.y, 0.f};
    }
    static engine::Vec3 ScreenToCanvasPosition(const engine::Vec2& canvasSize, const engine::Vec3& screenPosition,
                                               const engine::Vec2& screenSize) {
        return ViewportToCanvasPosition(canvasSize,
                                        {screenPosition.x / screenSize.x, screenPosition.y / screenSize.y, 0.f});
    }
};
