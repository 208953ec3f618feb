/*
 * Before the first frame, OnFirstFrame passes the screen's pixel size to FitViewport, which does
 * only arithmetic, and gives the result to the camera.
 */
#include "toolkit/motion/CameraAutoFit.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace PellGameplay {

engine::Rect CameraAutoFit::FitViewport(float screenWidth, float screenHeight) {
    const float a = (screenWidth / screenHeight) / TARGET_ASPECT;
    // For a = 0.8 the view is 0.8 high and starts at y = 0.1; for a = 1.25 it is 0.8 wide and
    // starts at x = 0.1.
    if (a < 1.f) return {0.f, (1.f - a) / 2.f, 1.f, a};
    return {(1.f - 1.f / a) / 2.f, 0.f, 1.f / a, 1.f};
}

void CameraAutoFit::OnFirstFrame() {
    auto* camera = GetObject().GetComponent<engine::Camera>();
    if (!camera) {
        engine::Log::Error("CameraAutoFit needs a camera on its object", &GetObject());
        return;
    }
    // FitViewport divides by the height, so without a real size the viewport is left alone.
    if (engine::Screen::Width() <= 0 || engine::Screen::Height() <= 0) return;
    camera->SetViewportRect(FitViewport(static_cast<float>(engine::Screen::Width()),
                                        static_cast<float>(engine::Screen::Height())));
}

}  // namespace PellGameplay
