#pragma once
// Letterboxes the camera of its object to a fixed aspect ratio before its first frame: the
// viewport keeps width/height at TARGET_ASPECT, centred, with bars above and below on narrower
// screens and left and right on wider ones. Later changes of the screen size are not followed.

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"

namespace PellGameplay {

class CameraAutoFit : public engine::Component {
public:
    static constexpr float TARGET_ASPECT = 0.56097174f;  // width over height

    void OnFirstFrame() override;

    // The normalised viewport for a screen of that many pixels (both above 0).
    static engine::Rect FitViewport(float screenWidth, float screenHeight);
};

}  // namespace PellGameplay
