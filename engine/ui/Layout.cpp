/*
 * Stacks a container's children in two passes: the first picks each child's size and adds up the
 * heights, the second writes anchors, size and position. The total has to be known before the
 * first child is placed, since centring and bottom alignment depend on it. Measuring already
 * writes to the child, because a text's wrapped height is read back from its rectangle. Nothing is
 * kept between calls, so each run starts from the sizes the last one left.
 */
#include "engine/ui/Layout.h"

#include "engine/core/SceneObject.h"
#include "engine/core/detail/FieldTraits.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void LayoutElement::Describe(TypeBuilder<LayoutElement>& t) {
    t.Field("m_preferredWidth", &LayoutElement::m_preferredWidth)
        .Field("m_preferredHeight", &LayoutElement::m_preferredHeight)
        .Field("m_ignoreLayout", &LayoutElement::m_ignoreLayout);
}

void VerticalLayoutGroup::Describe(TypeBuilder<VerticalLayoutGroup>& t) {
    t.Field("m_padding", &VerticalLayoutGroup::m_padding)
        .Field("m_spacing", &VerticalLayoutGroup::m_spacing)
        .Field("m_childAlignment", &VerticalLayoutGroup::m_childAlignment)
        .Field("m_childControlWidth", &VerticalLayoutGroup::m_childControlWidth)
        .Field("m_childControlHeight", &VerticalLayoutGroup::m_childControlHeight)
        .Field("m_childForceExpandWidth", &VerticalLayoutGroup::m_childForceExpandWidth);
}

namespace {

// A hint of 0 counts and gives a child no height; only a negative one falls through to the text. A
// disabled text is passed over for the rectangle's height.
float PreferredHeight(SceneObject& child, const RectTransform& rect) {
    if (auto* e = child.GetComponent<LayoutElement>(); e && e->m_preferredHeight >= 0.f) return e->m_preferredHeight;
    if (auto* t = child.GetComponent<Text>(); t && t->IsEnabled()) return t->GetPreferredHeight();
    return rect.GetRect().height;
}

float PreferredWidth(SceneObject& child, const RectTransform& rect) {
    if (auto* e = child.GetComponent<LayoutElement>(); e && e->m_preferredWidth >= 0.f) return e->m_preferredWidth;
    if (auto* t = child.GetComponent<Text>(); t && t->IsEnabled()) return t->GetPreferredWidth();
    return rect.GetRect().width;
}

}  // namespace

void VerticalLayoutGroup::Apply() {
    auto* own = GetObject().GetComponent<RectTransform>();
    if (!own) return;
    const Rect r = own->GetRect();
    // Padding larger than the rectangle leaves an inner size of 0 rather than a negative one.
    const float innerWidth = std::max(0.f, r.width - m_padding.x - m_padding.y);
    const float innerHeight = std::max(0.f, r.height - m_padding.z - m_padding.w);
    // Reads the anchor's value as row * 3 + column, so 5 is row 1 (middle), column 2 (right).
    // Reordering the enum would break this.
    const int column = static_cast<int>(m_childAlignment) % 3, row = static_cast<int>(m_childAlignment) / 3;

    struct Entry {
        RectTransform* rect;
        Vec2 size;
    };
    std::vector<Entry> entries;
    float total = 0.f;
    for (auto& child : GetObject().GetChildren()) {
        if (!child->IsActiveSelf()) continue;
        auto* rect = child->GetComponent<RectTransform>();
        if (!rect) continue;
        if (auto* e = child->GetComponent<LayoutElement>(); e && e->m_ignoreLayout) continue;
        Vec2 size = rect->GetRect().Size();
        if (m_childForceExpandWidth) size.x = innerWidth;
        else if (m_childControlWidth) size.x = std::min(PreferredWidth(*child, *rect), innerWidth);
        if (m_childControlHeight) {
            // A text's wrapped height depends on the width it is about to get.
            rect->SetSizeDelta({size.x, rect->GetSizeDelta().y});
            // The size delta is the whole size only when both anchors coincide. With stretched
            // anchors the width set above would be added to the anchored span, and the text would
            // wrap at the wrong width.
            rect->SetAnchorMin({0.f, 1.f});
            rect->SetAnchorMax({0.f, 1.f});
            size.y = PreferredHeight(*child, *rect);
        }
        // Spacing goes between children only: three of height 20, spaced by 5, total 70.
        if (!entries.empty()) total += m_spacing;
        total += size.y;
        entries.push_back({rect, size});
    }

    // y runs downwards from the container's top edge. With top padding 10, inner height 100 and
    // total 70, the stack starts at 10, 25 or 40 for the top, middle or bottom row.
    float y = m_padding.z;
    if (row == 1) y += (innerHeight - total) * 0.5f;
    if (row == 2) y += innerHeight - total;
    // A stack too tall for the container starts at the top padding in every row, so the excess
    // runs off the bottom.
    if (total > innerHeight) y = m_padding.z;
    for (auto& e : entries) {
        float x = m_padding.x;
        if (column == 1) x += (innerWidth - e.size.x) * 0.5f;
        if (column == 2) x += innerWidth - e.size.x;
        // Anchored at the container's top-left corner; anchored positions go down from there.
        const Vec2 pivot = e.rect->GetPivot();
        e.rect->SetAnchorMin({0.f, 1.f});
        e.rect->SetAnchorMax({0.f, 1.f});
        e.rect->SetSizeDelta(e.size);
        // A pivot's y counts from the child's bottom, hence 1 - pivot.y for the distance below its
        // top edge. A 40 x 20 child with a centred pivot at x 10, y 5 gets (30, -15).
        e.rect->SetAnchoredPosition({x + pivot.x * e.size.x, -(y + (1.f - pivot.y) * e.size.y)});
        y += e.size.y + m_spacing;
    }
}

}  // namespace engine::ui
