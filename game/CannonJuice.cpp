/*
 * Plays the effects of a cannon's capture and launch, which arrive by different routes. The
 * capture comes through the class-wide RagdollEnteredCannon event, filtered to the Cannon on this
 * object; the launch comes through the registered OnCannonFired operation. The squash runs as a
 * routine over several frames, and m_squashing marks the time during which it owns the scale of
 * m_squashed.
 */
#include "game/CannonJuice.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/detail/FieldTraits.h"
#include "game/Cannon.h"
#include "game/GameplayEvents.h"
#include "game/CameraShake.h"
#include "haptics/HapticsAccess.h"

void CannonJuice::Describe(engine::TypeBuilder<CannonJuice>& t) {
    t.Field("m_squashed", &CannonJuice::m_squashed)
        .Field("m_captureDust", &CannonJuice::m_captureDust)
        .Field("m_muzzleFlash", &CannonJuice::m_muzzleFlash)
        .Field("m_smoke", &CannonJuice::m_smoke)
        .Field("m_squash", &CannonJuice::m_squash)
        .Field("m_squashTime", &CannonJuice::m_squashTime)
        .Field("m_shakeAmplitude", &CannonJuice::m_shakeAmplitude)
        .Field("m_shakeTime", &CannonJuice::m_shakeTime)
        .Operation("OnCannonFired", &CannonJuice::OnCannonFired);
}

void CannonJuice::OnCreate() {
    m_cannon = engine::MakeRef(GetObject().GetComponent<Cannon>());
    GameplayEvents::RagdollEnteredCannon += GameplayEvents::CannonDelegate(this, &CannonJuice::OnRagdollEnteredCannon);
}

void CannonJuice::OnDestroy() {
    GameplayEvents::RagdollEnteredCannon -= GameplayEvents::CannonDelegate(this, &CannonJuice::OnRagdollEnteredCannon);
}

void CannonJuice::OnRagdollEnteredCannon(Cannon* cannon) {
    if (!cannon || cannon != m_cannon.Get()) return;
    if (auto* dust = m_captureDust.Get()) dust->Play();
    // A second squash started midway would record the distorted scale as the rest scale and leave
    // the object misshapen for good.
    if (m_squashed && !m_squashing) StartRoutine(Squash());
}

void CannonJuice::OnCannonFired() {
    // The cannon's handler ran first: a real launch leaves it just fired; a replayed animation
    // with nothing in the barrel does not, and shows nothing either.
    const Cannon* cannon = m_cannon.Get();
    if (!cannon || !cannon->IsJustFired()) return;
    if (auto* flash = m_muzzleFlash.Get()) flash->Play();
    if (auto* smoke = m_smoke.Get()) smoke->Play();
    if (CameraShake* shake = CameraShake::OnMainCamera()) shake->Shake(m_shakeAmplitude, m_shakeTime);
    PellCore::Pellam::TriggerHaptics(PellHaptics::Haptics::HapticsManager::MEDIUM);
}

engine::Routine CannonJuice::Squash() {
    m_squashing = true;
    engine::Transform& t = m_squashed->GetTransform();
    m_restScale = t.GetLocalScale();
    // The object can go away during the wait, so m_squashed is tested again after each resume,
    // before t is used. A squash time of 0 skips the loop, and with it the division by
    // m_squashTime.
    for (float time = 0.f; time < m_squashTime && m_squashed; time += engine::Time::DeltaTime()) {
        // Wider and shorter first, then springing back past its rest, and settling.
        const float f = time / m_squashTime;
        // One full sine turn that fades out linearly. With m_squash 0.25, a quarter of the way in
        // s is 0.25 * 1 * 0.75 = 0.1875, so x and z grow to 1.1875 and y drops to 0.8125; at three
        // quarters s is -0.0625, slightly narrow and tall.
        const float s = m_squash * std::sin(f * 6.2831853f) * (1.f - f);
        t.SetLocalScale({m_restScale.x * (1.f + s), m_restScale.y * (1.f - s), m_restScale.z * (1.f + s)});
        co_await engine::NextFrame();
    }
    // The last frame inside the loop usually falls short of the end, so the exact rest scale is
    // put back here.
    if (m_squashed) m_squashed->GetTransform().SetLocalScale(m_restScale);
    m_squashing = false;
}
