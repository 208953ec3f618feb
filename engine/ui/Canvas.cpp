/*
 * Ties a canvas to its world's UiSystem and works out how many screen pixels one canvas unit
 * covers. The canvas registers while enabled, and its scale comes from the outermost canvas above
 * it, or from its own CanvasScaler when there is none. The scaler reads the screen size on each
 * call, so no cached factor can go stale.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/detail/FieldTraits.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void Canvas::Describe(TypeBuilder<Canvas>& t) {
    t.Field("m_sortingOrder", &Canvas::m_sortingOrder);
}

void CanvasScaler::Describe(TypeBuilder<CanvasScaler>& t) {
    t.Field("m_uiScaleMode", &CanvasScaler::m_uiScaleMode)
        .Field("m_scaleFactor", &CanvasScaler::m_scaleFactor)
        .Field("m_referenceResolution", &CanvasScaler::m_referenceResolution)
        .Field("m_matchWidthOrHeight", &CanvasScaler::m_matchWidthOrHeight);
}

void Canvas::OnCreate() {
    if (!GetObject().GetComponent<RectTransform>()) GetObject().AddComponent<RectTransform>()->SetStretchToParent();
}

void Canvas::OnEnable() { UiSystem::For(*GetWorld()).Register(this); }
void Canvas::OnDisable() {
    // Looked up with a null check, so disabling does nothing when the world has no UiSystem.
    if (auto* s = GetWorld()->GetSystem<UiSystem>()) s->Unregister(this);
}

float Canvas::GetScaleFactor() const {
    // Nested canvases take the scale of the canvas that draws them.
    for (SceneObject* o = GetObject().GetParent(); o; o = o->GetParent())
        if (auto* outer = o->GetComponent<Canvas>()) return outer->GetScaleFactor();
    auto* scaler = GetObject().GetComponent<CanvasScaler>();
    return scaler && scaler->IsEnabled() ? scaler->GetScaleFactor() : 1.f;
}

RectTransform& Canvas::GetRectTransform() const {
    auto* rect = GetObject().GetComponent<RectTransform>();
    // Although const, this can add a component to the object, so callers get a valid reference
    // even if the rectangle is absent.
    if (!rect) {
        rect = GetObject().AddComponent<RectTransform>();
        rect->SetStretchToParent();
    }
    return *rect;
}

Vec2 Canvas::GetSize() const { return GetRectTransform().GetRect().Size(); }

bool Canvas::IsRootCanvas() const {
    for (SceneObject* o = GetObject().GetParent(); o; o = o->GetParent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

float CanvasScaler::GetScaleFactor() const {
    if (m_uiScaleMode == ScaleMode::CONSTANT_PIXEL_SIZE) return m_scaleFactor > 0.f ? m_scaleFactor : 1.f;
    return ComputeScale({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}, m_referenceResolution,
                        m_matchWidthOrHeight);
}

float CanvasScaler::ComputeScale(const Vec2& screen, const Vec2& reference, float match) {
    // Ratios and logarithms need positive sizes; anything else scales by 1.
    if (reference.x <= 0.f || reference.y <= 0.f || screen.x <= 0.f || screen.y <= 0.f) return 1.f;
    const float t = std::clamp(match, 0.f, 1.f);
    const float logWidth = std::log2(screen.x / reference.x), logHeight = std::log2(screen.y / reference.y);
    // A screen of 2160x1920 against 1080x1920 has logs 1 and 0, so match 0 gives 2, match 1 gives
    // 1 and match 0.5 gives about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * t);
}

}  // namespace engine::ui
