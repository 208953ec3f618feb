#pragma once
// The rectangle of a UI element, laid out inside its parent's rectangle.
//
// Anchors (0..1 of the parent's rectangle) mark where the element's corners attach; with equal
// anchors the element has a fixed size (m_sizeDelta), with different ones it stretches and
// m_sizeDelta is how much larger than the anchored area it is. The pivot (0..1 of the element)
// is the point placed at the anchors plus m_anchoredPosition, and the point it scales about.
// Units are canvas units (pixels divided by the canvas's scale factor). The root of a canvas
// is laid out against the whole screen. The object's transform scale (x, y) scales the element
// and its children about the pivot, and its transform's local position (x, y; zero unless code
// or an animation moves it) moves them further, in the parent's canvas units.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Bounds.h"

namespace engine::ui {

class Canvas;

// Maps an element's own coordinates (its pivot at 0, 0) into canvas units.
struct UiPlacement {
    Vec2 origin{0.f};
    Vec2 scale{1.f};
    Vec2 Apply(const Vec2& local) const { return origin + scale * local; }
    Rect Apply(const Rect& local) const { return Rect::FromMinMax(Apply(local.Min()), Apply(local.Max())); }
};

class RectTransform : public Component {
public:
    static void Describe(TypeBuilder<RectTransform>& t);

    const Vec2& GetAnchorMin() const { return m_anchorMin; }
    void SetAnchorMin(const Vec2& v) { m_anchorMin = v; }
    const Vec2& GetAnchorMax() const { return m_anchorMax; }
    void SetAnchorMax(const Vec2& v) { m_anchorMax = v; }
    const Vec2& GetPivot() const { return m_pivot; }
    void SetPivot(const Vec2& v) { m_pivot = v; }
    const Vec2& GetAnchoredPosition() const { return m_anchoredPosition; }
    void SetAnchoredPosition(const Vec2& v) { m_anchoredPosition = v; }
    const Vec2& GetSizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(const Vec2& v) { m_sizeDelta = v; }
    // Distances of the lower-left and upper-right corners from their anchors.
    Vec2 GetOffsetMin() const { return m_anchoredPosition - m_sizeDelta * m_pivot; }
    Vec2 GetOffsetMax() const { return m_anchoredPosition + m_sizeDelta * (Vec2(1.f) - m_pivot); }
    void SetOffsetMin(const Vec2& v);
    void SetOffsetMax(const Vec2& v);
    // Anchors on one point and the given size: a fixed-size element.
    void SetFixed(const Vec2& anchor, const Vec2& size, const Vec2& anchoredPosition = Vec2(0.f));
    // Anchors on the parent's corners with no offsets: the element covers its parent.
    void SetStretchToParent();

    // The rectangle in the element's own coordinates (pivot at the origin), canvas units.
    Rect GetRect() const;
    // The rectangle in canvas units from the canvas's lower-left corner, and in screen pixels.
    Rect GetCanvasRect() const;
    Rect GetScreenRect() const;
    UiPlacement GetPlacement() const;
    // The canvas this element is drawn on (the outermost one above it), or nullptr.
    Canvas* GetCanvas() const;

    // The layout of a rectangle inside a parent rectangle (both in the parent's coordinates):
    // where the pivot lands and the element's size.
    static void Layout(const Rect& parent, const Vec2& anchorMin, const Vec2& anchorMax, const Vec2& pivot,
                       const Vec2& anchoredPosition, const Vec2& sizeDelta, Vec2& pivotPosition, Vec2& size);

    Vec2 m_anchorMin{0.5f, 0.5f};
    Vec2 m_anchorMax{0.5f, 0.5f};
    Vec2 m_pivot{0.5f, 0.5f};
    Vec2 m_anchoredPosition{0.f};
    Vec2 m_sizeDelta{100.f, 100.f};

private:
    // This element's rectangle (own coordinates) and placement, from the parents' down.
    void Resolve(Rect& rect, UiPlacement& placement) const;
};

}  // namespace engine::ui
