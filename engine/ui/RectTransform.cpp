/*
 * Works out where an element lies by walking up to its canvas and laying out each rectangle inside
 * its parent's on the way back down. The getters all go through Resolve and nothing is cached, so
 * a changed anchor, size or transform shows in the next call, at a cost that grows with depth.
 * Sizes stay unscaled in the element's own coordinates; scale enters only through the placement.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/core/detail/FieldTraits.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
    t.Field("m_anchorMin", &RectTransform::m_anchorMin)
        .Field("m_anchorMax", &RectTransform::m_anchorMax)
        .Field("m_pivot", &RectTransform::m_pivot)
        .Field("m_anchoredPosition", &RectTransform::m_anchoredPosition)
        .Field("m_sizeDelta", &RectTransform::m_sizeDelta);
}

void RectTransform::SetOffsetMin(const Vec2& v) {
    // Read before the size changes, since it is derived from the size; this keeps the upper-right
    // corner still. With a centred pivot, size 100 and position 0, a new minimum of -30 gives size
    // 80 and position 10, and the maximum stays at 50.
    const Vec2 offsetMax = GetOffsetMax();
    m_sizeDelta = offsetMax - v;
    m_anchoredPosition = v + m_sizeDelta * m_pivot;
}

void RectTransform::SetOffsetMax(const Vec2& v) {
    const Vec2 offsetMin = GetOffsetMin();
    m_sizeDelta = v - offsetMin;
    m_anchoredPosition = offsetMin + m_sizeDelta * m_pivot;
}

// The pivot is left alone, so it decides which point of the element lands on the anchor.
void RectTransform::SetFixed(const Vec2& anchor, const Vec2& size, const Vec2& anchoredPosition) {
    m_anchorMin = m_anchorMax = anchor;
    m_sizeDelta = size;
    m_anchoredPosition = anchoredPosition;
}

void RectTransform::SetStretchToParent() {
    m_anchorMin = Vec2(0.f);
    m_anchorMax = Vec2(1.f);
    m_sizeDelta = Vec2(0.f);
    m_anchoredPosition = Vec2(0.f);
}

void RectTransform::Layout(const Rect& parent, const Vec2& anchorMin, const Vec2& anchorMax, const Vec2& pivot,
                           const Vec2& anchoredPosition, const Vec2& sizeDelta, Vec2& pivotPosition, Vec2& size) {
    // In a parent spanning 0 to 200, anchors 0.25 and 0.75 give 50 and 150. A size delta of 20
    // makes the element 120 wide, and a centred pivot lands at 100, so it spans 40 to 160.
    const Vec2 lo = parent.Min() + parent.Size() * anchorMin;
    const Vec2 hi = parent.Min() + parent.Size() * anchorMax;
    size = (hi - lo) + sizeDelta;
    // The pivot sits at the same fraction of the anchored area as of the element, so growing
    // the size keeps the offsets from the anchors consistent.
    pivotPosition = lo + (hi - lo) * pivot + anchoredPosition;
}

void RectTransform::Resolve(Rect& rect, UiPlacement& placement) const {
    Rect parent;
    UiPlacement parentPlacement;
    SceneObject* parentObject = GetObject().GetParent();
    RectTransform* parentRect = parentObject ? parentObject->GetComponent<RectTransform>() : nullptr;
    // An object with its own canvas ends the walk even below another rectangle, and its parent
    // placement stays the identity.
    if (parentRect && !GetObject().GetComponent<Canvas>()) {
        parentRect->Resolve(parent, parentPlacement);
    } else {
        // A canvas (or a loose element) is laid out against the screen in its canvas's units.
        const Canvas* canvas = GetCanvas();
        const float scale = canvas ? canvas->GetScaleFactor() : 1.f;
        // Dividing by the scale turns pixels into canvas units: 1920 pixels at scale 2 are 960
        // units.
        parent = {0.f, 0.f, static_cast<float>(Screen::Width()) / scale, static_cast<float>(Screen::Height()) / scale};
    }
    Vec2 pivotPosition, size;
    Layout(parent, m_anchorMin, m_anchorMax, m_pivot, m_anchoredPosition, m_sizeDelta, pivotPosition, size);
    // Puts the pivot at the origin: 100 x 40 with pivot (0.5, 0) starts at (-50, 0).
    rect = {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
    const Vec3 scale = GetTransform().GetLocalScale();
    const Vec3 moved = GetTransform().GetLocalPosition();
    // The pivot's position is in the parent's own coordinates, so the parent's placement maps it.
    // This element's scale is left out of its origin, which makes it scale about its pivot; scales
    // multiply down the tree, 2 and then 0.5 giving 1.
    placement = {parentPlacement.Apply(pivotPosition + Vec2(moved.x, moved.y)), parentPlacement.scale * Vec2(scale.x, scale.y)};
}

Rect RectTransform::GetRect() const {
    Rect rect;
    UiPlacement placement;
    Resolve(rect, placement);
    return rect;
}

UiPlacement RectTransform::GetPlacement() const {
    Rect rect;
    UiPlacement placement;
    Resolve(rect, placement);
    return placement;
}

Rect RectTransform::GetCanvasRect() const {
    Rect rect;
    UiPlacement placement;
    Resolve(rect, placement);
    return placement.Apply(rect);
}

Rect RectTransform::GetScreenRect() const {
    const Rect r = GetCanvasRect();
    const Canvas* canvas = GetCanvas();
    const float s = canvas ? canvas->GetScaleFactor() : 1.f;
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

Canvas* RectTransform::GetCanvas() const {
    Canvas* found = nullptr;
    // Runs on to the root instead of stopping at the first canvas, so the outermost one wins.
    for (SceneObject* o = &GetObject(); o; o = o->GetParent())
        if (auto* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

}  // namespace engine::ui
