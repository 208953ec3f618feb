/*
 * Turns positions into canvas positions by bringing each to viewport coordinates first: world
 * points through a camera, screen points by dividing by the screen's size. The header's size-based
 * overloads then subtract 0.5 and scale by the canvas's size. The functions here only fetch sizes
 * and cameras for them.
 */
#include "toolkit/motion/CanvasPositioningExtensions.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

engine::Vec3 CanvasPositioningExtensions::ViewportToCanvasPosition(const engine::ui::Canvas& canvas,
                                                                   const engine::Vec3& viewportPosition) {
    return ViewportToCanvasPosition(canvas.GetSize(), viewportPosition);
}

engine::Vec3 CanvasPositioningExtensions::ScreenToCanvasPosition(const engine::ui::Canvas& canvas,
                                                                 const engine::Vec3& screenPosition) {
    // On a 540 x 960 screen, pixel (270, 960) is viewport (0.5, 1), which on a canvas of 1080 x
    // 1920 gives (0, 960), the middle of the top edge.
    const engine::Vec2 screen(static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height()));
    return ScreenToCanvasPosition(canvas.GetSize(), screenPosition, screen);
}

engine::Vec3 CanvasPositioningExtensions::WorldToCanvasPosition(const engine::ui::Canvas& canvas,
                                                                const engine::Vec3& worldPosition,
                                                                const engine::Camera* camera) {
    if (!camera) camera = engine::Camera::Main();
    if (!camera) {
        engine::Log::Error("WorldToCanvasPosition: no camera given and no main camera", &canvas.GetObject());
        return engine::Vec3(0.f);
    }
    return ViewportToCanvasPosition(canvas, camera->WorldToViewportPoint(worldPosition));
}

engine::Vec3 CanvasPositioningExtensions::GetRandomVisableWorldPoint(float zPos) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) {
        engine::Log::Error("GetRandomVisableWorldPoint: there is no main camera");
        return {0.f, 0.f, zPos};
    }
    float x = engine::Random::Value();
    float y = engine::Random::Value();
    engine::Vec3 world = camera->ViewportToWorldPoint({x, y, 0.f});
    // Only z is replaced; x and y stay as found at depth 0 and are not worked out again for zPos.
    world.z = zPos;
    return world;
}
