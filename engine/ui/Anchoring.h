#pragma once
// Rectangles that follow the device. Both place their element when enabled and every frame, drawn
// or not (so a headless bot or a test reads what a player would see), and again before each frame
// is drawn and before pointer presses are tested, parents before children.
//
// SafeAreaRect keeps its element over the screen's safe area (the part no cut-out or rounded
// corner covers); its parent must cover the whole screen, as a screen's root does. Put a
// screen's buttons and texts under it and its full-screen backdrops beside it.
//
// LandscapeRect gives its element a second rectangle, taken while the screen is wider than it
// is tall; the rectangle authored on the element's RectTransform is the portrait one.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine::ui {

class RectTransform;

class SafeAreaRect : public Component {
public:
    static void Describe(TypeBuilder<SafeAreaRect>& t);
    void OnEnable() override { Apply(); }
    void OnFrame() override { Apply(); }
    void Apply();
};

class LandscapeRect : public Component {
public:
    static void Describe(TypeBuilder<LandscapeRect>& t);

    void OnCreate() override;
    void OnEnable() override { Apply(); }
    void OnFrame() override { Apply(); }
    void Apply();

    // The landscape rectangle, as a RectTransform's fields.
    Vec2 m_anchorMin{0.5f, 0.5f};
    Vec2 m_anchorMax{0.5f, 0.5f};
    Vec2 m_pivot{0.5f, 0.5f};
    Vec2 m_anchoredPosition{0.f};
    Vec2 m_sizeDelta{100.f, 100.f};

private:
    struct Values {
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    };
    Values m_portrait{};
    bool m_hasPortrait = false;
    bool m_reported = false;
};

}  // namespace engine::ui
