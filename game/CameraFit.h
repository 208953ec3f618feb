#pragma once
// Frames the active level on the camera of its own object (an orthographic one): every time a
// level is loaded it measures what the level draws (the start platform and the ragdoll on it,
// the cannons over their whole swing or spin, the objects that paths carry at every waypoint,
// the goal) and sets the camera's size and position so that all of it, with m_margin around it,
// lies inside the playfield: the screen's safe area less the insets that the screens keep for
// their own elements. The measurement is kept, so a change of screen size or safe area refits
// the same level at once. Nothing here is per level: a new level is framed from its content.
//
// The camera's object is scaled by size / the camera's authored size, so a backdrop placed under
// the camera for the authored size keeps its place in the picture at every framing.
//
// A camera that is missing or not orthographic is a designer's fault: one error, and the camera
// is left alone.

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

class CameraFit : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<CameraFit>& t);

    // The rectangle (x, y in the camera's own axes, world units) that everything the level
    // under root draws covers while it plays, before the margin. Inactive objects count only when
    // asked (a tool measuring a stand-in it keeps inert).
    static engine::Rect MeasureContent(const engine::SceneObject& root, const engine::Camera& camera,
                                       bool includeInactive = false);
    // The playfield in screen pixels for the current screen: the safe area less the insets.
    engine::Rect GetPlayfield() const;
    // The playfield of a safe area less insets (left, right, top, bottom, in pixels), or the whole
    // safe area when the insets leave (almost) nothing.
    static engine::Rect Playfield(const engine::Rect& safe, const engine::Vec4& insets);
    // The orthographic size and the centre (in the camera's own axes) that frame `content` with
    // `margin` around it inside `playfield`, for a camera drawing into `pixels` on the screen.
    struct Framing {
        float size = 0.f;
        engine::Vec2 centre{0.f};
    };
    static std::optional<Framing> Frame(const engine::Rect& content, float margin, float minSize,
                                        const engine::Rect& pixels, const engine::Rect& playfield);
    // Frames the active level (measured anew) on the camera, or does nothing without one.
    void Fit();
    bool HasContent() const { return m_hasContent; }
    const engine::Rect& GetContent() const { return m_content; }

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnAfterFrame() override;
    void OnDestroy() override;

    // Designer-set.
    float m_margin = 0.5f;              // world units kept free around the content
    float m_minOrthographicSize = 0.f;  // the closest the camera comes (half the view's height)
    // Screen edges kept for the screens' own elements, in units of m_canvas (pixels without
    // one): left, right, top, bottom; portrait when the screen is at least as tall as wide.
    engine::Vec4 m_portraitInsets{0.f};
    engine::Vec4 m_landscapeInsets{0.f};
    engine::Ref<engine::ui::Canvas> m_canvas;

private:
    void OnLevelLoaded();
    void Apply();
    engine::Camera* UsableCamera();

    engine::Rect m_content;
    bool m_hasContent = false;
    float m_authoredSize = 0.f;
    bool m_reported = false;
    // What the last framing was made for.
    engine::Vec2 m_fittedScreen{0.f};
    engine::Rect m_fittedSafeArea;
    float m_fittedCanvasScale = 0.f;
};
