#pragma once
// Layout containers: they place their children's rectangles before each frame is drawn and
// before pointer presses are tested.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

// Size hints a child gives its layout container (values below 0 mean "no hint").
class LayoutElement : public Component {
public:
    static void Describe(TypeBuilder<LayoutElement>& t);
    float m_preferredWidth = -1.f;
    float m_preferredHeight = -1.f;
    bool m_ignoreLayout = false;
};

// Stacks its active children from the top down, m_spacing apart, inside its rectangle less the
// padding (left, right, top, bottom). A child's height is its preferred height when the
// container controls heights (a layout element's hint, a text's wrapped height, else its own),
// and its own height otherwise; widths likewise, or the full inner width when forced to expand.
// Children narrower than the inner width, and the whole stack when shorter than the inner
// height, are placed by m_childAlignment.
class VerticalLayoutGroup : public Component {
public:
    static void Describe(TypeBuilder<VerticalLayoutGroup>& t);

    // Places the children now.
    void Apply();

    Vec4 m_padding{0.f};  // left, right, top, bottom
    float m_spacing = 0.f;
    TextAnchor m_childAlignment = TextAnchor::UPPER_LEFT;
    bool m_childControlWidth = false;
    bool m_childControlHeight = false;
    bool m_childForceExpandWidth = true;
};

}  // namespace engine::ui
