#pragma once
// Screen-space canvases and their scalers.
//
// A canvas draws the UI elements below its object over the scene, after every camera, in
// hierarchy order: parents before children, and siblings by their index (a later sibling is
// drawn over an earlier one). Canvases draw in ascending sorting order, then in the order they
// were enabled. A canvas's object always has a rectangle transform (one that stretches over the
// screen is added when it has none), laid out against the whole screen.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Bounds.h"

namespace engine::ui {

class RectTransform;

class Canvas : public Component {
public:
    static void Describe(TypeBuilder<Canvas>& t);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    // Screen pixels per canvas unit (the scaler's factor; 1 without a scaler).
    float GetScaleFactor() const;
    // The canvas's own rectangle transform.
    RectTransform& GetRectTransform() const;
    // Size of the canvas's rectangle in canvas units.
    Vec2 GetSize() const;
    // The outermost canvas at or above this one: the one that draws.
    bool IsRootCanvas() const;

    int m_sortingOrder = 0;
};

enum class ScaleMode { CONSTANT_PIXEL_SIZE, SCALE_WITH_SCREEN_SIZE };

// Sets the canvas's scale factor: constant, or from the screen against a reference resolution,
// matching the width (m_matchWidthOrHeight 0), the height (1) or a blend between them.
class CanvasScaler : public Component {
public:
    static void Describe(TypeBuilder<CanvasScaler>& t);

    const Vec2& GetReferenceResolution() const { return m_referenceResolution; }
    void SetReferenceResolution(const Vec2& r) { m_referenceResolution = r; }
    float GetScaleFactor() const;
    // The scale of a screen against a reference resolution, blended in log space so that
    // matching halfway between width and height treats growing and shrinking alike.
    static float ComputeScale(const Vec2& screen, const Vec2& reference, float matchWidthOrHeight);

    ScaleMode m_uiScaleMode = ScaleMode::SCALE_WITH_SCREEN_SIZE;
    float m_scaleFactor = 1.f;
    Vec2 m_referenceResolution{1080.f, 1920.f};
    float m_matchWidthOrHeight = 0.f;
};

}  // namespace engine::ui

ENGINE_ENUM_NAMES(engine::ui::ScaleMode, {"CONSTANT_PIXEL_SIZE", engine::ui::ScaleMode::CONSTANT_PIXEL_SIZE},
                  {"SCALE_WITH_SCREEN_SIZE", engine::ui::ScaleMode::SCALE_WITH_SCREEN_SIZE});
