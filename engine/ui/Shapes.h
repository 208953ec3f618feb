#pragma once
// Plain shapes and effects for buttons, panels, pills and dots. RoundedRect: a rectangle of
// colour with rounded corners.
// The radius is in canvas units and shrinks to half the shorter side, which makes a circle of a
// square and a pill of a long rectangle. Drawn from the font atlas's white patch where there is
// one, so it adds no draw call between texts.

#include "engine/ui/Graphics.h"

namespace engine::ui {

class RoundedRect : public Graphic {
public:
    static void Describe(TypeBuilder<RoundedRect>& t);

    void Populate(UiDrawList& out, const Rect& screenRect, float pixelScale) override;

    float m_cornerRadius = 24.f;
};

// A drop shadow for the Text on the same object: the text drawn again, behind itself, moved by
// m_effectDistance (canvas units) in m_effectColor (its alpha times the text's). With an outline
// width it is drawn eight times round that offset, which rims the text so that it reads over a
// background of any colour.
class TextShadow : public Component {
public:
    static void Describe(TypeBuilder<TextShadow>& t);

    Color m_effectColor{0.f, 0.f, 0.f, 0.3f};
    Vec2 m_effectDistance{4.f, -5.f};
    float m_outlineWidth = 0.f;
};

}  // namespace engine::ui
