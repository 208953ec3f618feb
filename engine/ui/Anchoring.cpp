/*
 * Recomputes an element's rectangle from the current screen and writes it straight into its
 * RectTransform. Nothing is remembered between calls except the portrait values taken in OnCreate,
 * so a rotation or resize is picked up by the next Apply. Other code's changes to the fields
 * written here last only until then.
 */
#include "engine/ui/Anchoring.h"

#include "engine/core/detail/FieldTraits.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void SafeAreaRect::Apply() {
    auto* rect = GetObject().GetComponent<RectTransform>();
    const float width = static_cast<float>(Screen::Width()), height = static_cast<float>(Screen::Height());
    if (!rect || width <= 0.f || height <= 0.f) return;
    const Rect safe = Screen::SafeArea();
    // Anchors are fractions of the parent: a safe area starting at y 100 with height 1800 on a
    // 2000-pixel-high screen gives 0.05 and 0.95.
    rect->m_anchorMin = Vec2(safe.x / width, safe.y / height);
    rect->m_anchorMax = Vec2((safe.x + safe.width) / width, (safe.y + safe.height) / height);
    rect->m_sizeDelta = Vec2(0.f);
    rect->m_anchoredPosition = Vec2(0.f);
}

// Has to run before the first Apply, which may overwrite the authored values with the landscape
// ones.
void LandscapeRect::OnCreate() {
    if (auto* rect = GetObject().GetComponent<RectTransform>()) {
        m_portrait = {rect->m_anchorMin, rect->m_anchorMax, rect->m_pivot, rect->m_anchoredPosition, rect->m_sizeDelta};
        m_hasPortrait = true;
    }
}

void LandscapeRect::Apply() {
    auto* rect = GetObject().GetComponent<RectTransform>();
    if (!rect || !m_hasPortrait) {
        // Apply runs every frame, so the error is logged once only.
        if (!m_reported) Log::Error("LandscapeRect: the object has no RectTransform to place", &GetObject());
        m_reported = true;
        return;
    }
    const Values v = Screen::IsLandscape() ? Values{m_anchorMin, m_anchorMax, m_pivot, m_anchoredPosition, m_sizeDelta}
                                           : m_portrait;
    rect->m_anchorMin = v.anchorMin;
    rect->m_anchorMax = v.anchorMax;
    rect->m_pivot = v.pivot;
    rect->m_anchoredPosition = v.anchoredPosition;
    rect->m_sizeDelta = v.sizeDelta;
}

void SafeAreaRect::Describe(TypeBuilder<SafeAreaRect>&) {}

void LandscapeRect::Describe(TypeBuilder<LandscapeRect>& t) {
    t.Field("m_anchorMin", &LandscapeRect::m_anchorMin)
        .Field("m_anchorMax", &LandscapeRect::m_anchorMax)
        .Field("m_pivot", &LandscapeRect::m_pivot)
        .Field("m_anchoredPosition", &LandscapeRect::m_anchoredPosition)
        .Field("m_sizeDelta", &LandscapeRect::m_sizeDelta);
}

}  // namespace engine::ui
