#pragma once
// Motion for UI elements, in unscaled time so that a slow-motion moment does not slow the UI.
//
// UiTween eases its element in every time it is enabled: from an offset (canvas units), a scale
// and a fade of every graphic below it, to where and how the element stands, over m_duration
// after m_delay. The starting pose is taken at once, so the element never shows its resting
// pose first. Put it on an element whose position and scale nothing else animates.
//
// ButtonSquash squashes a button's face while the button is held and springs it back with a
// little overshoot on release. Put it beside the Button and point m_face at a child holding what
// the button shows: the button's own rectangle keeps its size, so a release near its edge still
// clicks. Without a face it squashes its own object.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine::ui {

enum class Ease { LINEAR, OUT_CUBIC, OUT_BACK, IN_OUT_SINE };
// The eased fraction of t (0..1); OUT_BACK overshoots 1 before it settles.
float EaseValue(Ease ease, float t);

class UiTween : public Component {
public:
    static void Describe(TypeBuilder<UiTween>& t);

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    bool IsPlaying() const { return m_playing; }
    // Jumps to the end.
    void Finish();

    float m_delay = 0.f;
    float m_duration = 0.3f;
    Vec2 m_fromOffset{0.f};
    Vec2 m_fromScale{1.f};
    float m_fromAlpha = 1.f;
    Ease m_ease = Ease::OUT_CUBIC;

private:
    void Pose(float t);
    Vec3 m_restPosition{0.f};
    Vec3 m_restScale{1.f};
    float m_elapsed = 0.f;
    bool m_playing = false;
};

class ButtonSquash : public Component {
public:
    static void Describe(TypeBuilder<ButtonSquash>& t);

    void OnCreate() override;
    void OnDisable() override;
    void OnFrame() override;

    Ref<SceneObject> m_face;
    Vec2 m_pressedScale{1.06f, 0.86f};  // wider and flatter, as a pressed rubber key
    float m_stiffness = 700.f;          // the spring's pull, per second squared
    float m_damping = 22.f;             // its friction, per second

private:
    SceneObject* Face();
    Vec3 m_restScale{1.f};
    Vec2 m_scale{1.f};
    Vec2 m_velocity{0.f};
};

}  // namespace engine::ui

ENGINE_ENUM_NAMES(engine::ui::Ease, {"LINEAR", engine::ui::Ease::LINEAR}, {"OUT_CUBIC", engine::ui::Ease::OUT_CUBIC},
                  {"OUT_BACK", engine::ui::Ease::OUT_BACK}, {"IN_OUT_SINE", engine::ui::Ease::IN_OUT_SINE});
