/*
 * Shake stores a strength and restarts the clock; OnAfterFrame advances that clock and writes the
 * camera's view offset from the decayed strength. The offset is set outright each frame and not
 * added up, so it returns exactly to zero.
 */
#include "game/CameraShake.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/detail/FieldTraits.h"

void CameraShake::Describe(engine::TypeBuilder<CameraShake>& t) { t.Field("m_frequency", &CameraShake::m_frequency); }

void CameraShake::OnCreate() { m_camera = engine::MakeRef(GetObject().GetComponent<engine::Camera>()); }

CameraShake* CameraShake::OnMainCamera() {
    engine::Camera* camera = engine::Camera::Main();
    return camera ? camera->GetObject().GetComponent<CameraShake>() : nullptr;
}

void CameraShake::Shake(float amplitude, float duration) {
    // Compared with what is left, not with the starting strength: a shake of 1 at half its
    // duration has 0.25 left, so 0.3 replaces it.
    if (amplitude <= 0.f || duration <= 0.f || amplitude < CurrentAmplitude()) return;
    m_amplitude = amplitude;
    m_duration = duration;
    m_elapsed = 0.f;
}

float CameraShake::CurrentAmplitude() const {
    if (m_duration <= 0.f || m_elapsed >= m_duration) return 0.f;
    const float left = 1.f - m_elapsed / m_duration;
    return m_amplitude * left * left;
}

void CameraShake::OnAfterFrame() {
    engine::Camera* camera = m_camera.Get();
    if (!camera) return;
    // Unscaled: a slow-motion moment must not stretch the kick.
    const float dt = engine::Time::UnscaledDeltaTime();
    m_elapsed += dt;
    const float amplitude = CurrentAmplitude();
    if (amplitude <= 0.f) {
        camera->SetViewOffset(engine::Vec3(0.f));
        return;
    }
    // Eased steps between random points: a shake, not white noise.
    m_sinceTurn += dt * m_frequency;
    if (m_sinceTurn >= 1.f) {
        // A long frame makes one turn only, and the rest is capped at 1, because the easing curve
        // below would overshoot beyond that.
        m_sinceTurn = std::min(m_sinceTurn - 1.f, 1.f);
        m_from = m_to;
        m_to = {m_random.Range(-1.f, 1.f), m_random.Range(-1.f, 1.f)};
    }
    const float k = m_sinceTurn * m_sinceTurn * (3.f - 2.f * m_sinceTurn);
    const engine::Vec2 p = glm::mix(m_from, m_to, k) * amplitude;
    camera->SetViewOffset({p.x, p.y, 0.f});
}

void CameraShake::OnDisable() {
    // A shake cut off midway would otherwise leave its last offset on the camera.
    if (engine::Camera* camera = m_camera.Get()) camera->SetViewOffset(engine::Vec3(0.f));
}
