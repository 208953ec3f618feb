#pragma once
// Viewport and screen positions as positions on a canvas, relative to the canvas's centre, in
// canvas units (global namespace). The canvas is given by the size of its rectangle.

#include "engine/core/Math.h"

struct CanvasPositioningExtensions {
    // (0.5, 0.5) is the canvas's centre; the input's z is dropped.
    static engine::Vec3 ViewportToCanvasPosition(const engine::Vec2& canvasSize, const engine::Vec3& viewportPosition) {
        return {(viewportPosition.x - 0.5f) * canvasSize.x, (viewportPosition.y - 0.5f) * canvasSize.y, 0.f};
    }
    // screenPosition in pixels on a screen of screenSize pixels.
    static engine::Vec3 ScreenToCanvasPosition(const engine::Vec2& canvasSize, const engine::Vec3& screenPosition,
                                               const engine::Vec2& screenSize) {
        return ViewportToCanvasPosition(
            canvasSize, {screenPosition.x / screenSize.x, screenPosition.y / screenSize.y, 0.f});
    }
};
