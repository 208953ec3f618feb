#pragma once
// Letterboxing to a fixed aspect ratio: the camera's normalised viewport that keeps width/height
// at TARGET_ASPECT, centred, with bars above and below on narrower screens and left and right on
// wider ones.

namespace PellGameplay {

struct CameraViewport {
    float x = 0.f, y = 0.f, width = 1.f, height = 1.f;  // normalised, 0..1 across the screen
};

struct CameraAutoFit {
    static constexpr float TARGET_ASPECT = 0.56097174f;  // width over height

    // screenWidth and screenHeight in pixels, both above 0.
    static CameraViewport FitViewport(float screenWidth, float screenHeight) {
        const float a = (screenWidth / screenHeight) / TARGET_ASPECT;
        if (a < 1.f) return {0.f, (1.f - a) / 2.f, 1.f, a};
        return {(1.f - 1.f / a) / 2.f, 0.f, 1.f / a, 1.f};
    }
};

}  // namespace PellGameplay
