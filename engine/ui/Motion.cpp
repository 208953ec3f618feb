/*
 * Drives two per-frame motions that write straight to transforms: a timed entrance and a spring
 * that follows a button's pressed state. Both remember a resting pose and build every frame from
 * it, never from the last frame's result, so errors do not pile up. Both also restore that pose
 * when disabled.
 */
#include "engine/ui/Motion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/detail/FieldTraits.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

// Times outside 0..1 are held at the ends. Halfway, OUT_CUBIC gives 0.875 and OUT_BACK about 1.09.
float EaseValue(Ease ease, float t) {
    t = std::clamp(t, 0.f, 1.f);
    switch (ease) {
        case Ease::LINEAR: return t;
        case Ease::OUT_CUBIC: return 1.f - (1.f - t) * (1.f - t) * (1.f - t);
        case Ease::OUT_BACK: {
            constexpr float s = 1.70158f;
            const float u = t - 1.f;
            return 1.f + (s + 1.f) * u * u * u + s * u * u;
        }
        case Ease::IN_OUT_SINE: return 0.5f - 0.5f * std::cos(t * 3.14159265f);
    }
    return t;
}

// Whatever pose the transform has now becomes the resting one, so the element must stand in its
// final place before it is enabled.
void UiTween::OnEnable() {
    m_restPosition = GetTransform().GetLocalPosition();
    m_restScale = GetTransform().GetLocalScale();
    m_elapsed = 0.f;
    m_playing = m_duration > 0.f || m_delay > 0.f;
    Pose(m_playing ? 0.f : 1.f);
}

// Stopping midway must put the element back at rest, or the next OnEnable would record the
// half-way pose as the resting one.
void UiTween::OnDisable() {
    if (m_playing) Finish();
}

void UiTween::Finish() {
    m_playing = false;
    Pose(1.f);
}

void UiTween::OnFrame() {
    if (!m_playing) return;
    m_elapsed += Time::UnscaledDeltaTime();
    // With delay 0.2 and duration 0.3, 0.35 seconds in gives t = 0.5. During the delay t is
    // negative and the starting pose is held; a zero duration jumps to the end once the delay is
    // over.
    const float t = m_duration > 0.f ? (m_elapsed - m_delay) / m_duration : (m_elapsed >= m_delay ? 1.f : 0.f);
    if (t >= 1.f)
        Finish();
    else
        Pose(std::max(t, 0.f));
}

void UiTween::Pose(float t) {
    const float e = EaseValue(m_ease, t);
    Transform& transform = GetTransform();
    // When the ease goes past 1 this offset changes sign, carrying the element slightly beyond its
    // resting place.
    const Vec2 offset = m_fromOffset * (1.f - e);
    transform.SetLocalPosition(m_restPosition + Vec3(offset, 0.f));
    const Vec2 scale = m_fromScale + (Vec2(1.f) - m_fromScale) * e;
    transform.SetLocalScale(m_restScale * Vec3(scale, 1.f));
    // The fade follows time rather than the ease, so an overshooting ease never lights past full.
    const float fade = m_fromAlpha + (1.f - m_fromAlpha) * std::clamp(t, 0.f, 1.f);
    for (Graphic* g : GetObject().GetComponentsInChildren<Graphic>(true)) g->SetFade(fade);
}

// Taken once, so a scale that other code gives the face later is overwritten by OnFrame.
void ButtonSquash::OnCreate() {
    if (SceneObject* face = Face()) m_restScale = face->GetTransform().GetLocalScale();
}

SceneObject* ButtonSquash::Face() { return m_face ? m_face.Get() : &GetObject(); }

void ButtonSquash::OnDisable() {
    m_scale = Vec2(1.f);
    m_velocity = Vec2(0.f);
    if (SceneObject* face = Face()) face->GetTransform().SetLocalScale(m_restScale);
}

void ButtonSquash::OnFrame() {
    SceneObject* face = Face();
    if (!face) return;
    // The pressed state comes from this object, not from the face; without a selectable here the
    // target stays at rest.
    const Selectable* button = GetObject().GetComponent<Selectable>();
    const Vec2 target = button && button->IsPressed() ? m_pressedScale : Vec2(1.f);
    // A damped spring, stepped in short pieces so that a long frame stays stable.
    float left = std::min(Time::UnscaledDeltaTime(), 0.1f);
    // At most 0.1 seconds are simulated per frame, about twelve steps; after a longer hitch the
    // spring merely lags.
    while (left > 0.f) {
        const float dt = std::min(left, 1.f / 120.f);
        // The spring overshoots while the damping is below twice the square root of the stiffness:
        // by default 22 against about 53.
        m_velocity += ((target - m_scale) * m_stiffness - m_velocity * m_damping) * dt;
        m_scale += m_velocity * dt;
        left -= dt;
    }
    face->GetTransform().SetLocalScale(m_restScale * Vec3(m_scale, 1.f));
}

void UiTween::Describe(TypeBuilder<UiTween>& t) {
    t.Field("m_delay", &UiTween::m_delay)
        .Field("m_duration", &UiTween::m_duration)
        .Field("m_fromOffset", &UiTween::m_fromOffset)
        .Field("m_fromScale", &UiTween::m_fromScale)
        .Field("m_fromAlpha", &UiTween::m_fromAlpha)
        .Field("m_ease", &UiTween::m_ease);
}

void ButtonSquash::Describe(TypeBuilder<ButtonSquash>& t) {
    t.Field("m_face", &ButtonSquash::m_face)
        .Field("m_pressedScale", &ButtonSquash::m_pressedScale)
        .Field("m_stiffness", &ButtonSquash::m_stiffness)
        .Field("m_damping", &ButtonSquash::m_damping);
}

}  // namespace engine::ui
