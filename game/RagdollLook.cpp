/*
 * Adds looks on top of the ragdoll's state without changing that state: flailing limbs and a trail
 * in flight, spread arms in a barrel. OnAfterFrame reads the animator and the body afresh to tell
 * a pose from a flight, then writes local rotations to the listed objects. A weight from 0 to 1
 * fades the flail in and out, and the arms are set after it so that they win where an object is in
 * both lists.
 */
#include "game/RagdollLook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/detail/FieldTraits.h"

void RagdollLook::Describe(engine::TypeBuilder<RagdollLook>& t) {
    t.Field("m_animator", &RagdollLook::m_animator)
        .Field("m_body", &RagdollLook::m_body)
        .Field("m_swings", &RagdollLook::m_swings)
        .Field("m_trail", &RagdollLook::m_trail)
        .Field("m_armsInBarrel", &RagdollLook::m_armsInBarrel)
        .Field("m_armsInBarrelAngle", &RagdollLook::m_armsInBarrelAngle)
        .Field("m_flailAngle", &RagdollLook::m_flailAngle)
        .Field("m_flailRate", &RagdollLook::m_flailRate)
        .Field("m_flightSpeed", &RagdollLook::m_flightSpeed)
        .Field("m_blendTime", &RagdollLook::m_blendTime);
}

void RagdollLook::OnCreate() {
    if (!m_body) engine::Log::Error("RagdollLook: m_body is not set; the limbs never flail and there is no trail", &GetObject());
    if (!m_animator) engine::Log::Error("RagdollLook: m_animator is not set; the look cannot tell a pose from a flight", &GetObject());
}

// Matches what Ragdoll::InCannon leaves behind: animator enabled, speed exactly 0. A walking
// ragdoll has a running animator, a limp one a disabled animator.
bool RagdollLook::IsHeld() const {
    const engine::AnimationController* animator = m_animator.Get();
    return animator && animator->IsEnabled() && animator->GetSpeed() == 0.f;
}

void RagdollLook::OnAfterFrame() {
    const float dt = engine::Time::DeltaTime();
    const engine::AnimationController* animator = m_animator.Get();
    const engine::RigidBody* body = m_body.Get();
    const bool posed = animator && animator->IsEnabled();
    const bool flying = !posed && body && !body->IsKinematic() && glm::length(body->GetVelocity()) >= m_flightSpeed;
    // Share of the fade done this frame: 0.05 s of a 0.25 s blend is 0.2, so five frames complete
    // it. A blend time of 0 switches at once.
    const float step = m_blendTime > 0.f ? dt / m_blendTime : 1.f;
    m_weight = std::clamp(m_weight + (flying ? step : -step), 0.f, 1.f);
    if (posed) m_weight = 0.f;  // a pose shows as the bones give it, at once

    if (engine::ParticleEmitter* trail = m_trail.Get()) {
        // Play and Stop are called on a change alone, so a running trail is not restarted each
        // frame.
        if (flying && !trail->IsEmitting()) trail->Play();
        if (!flying && trail->IsEmitting()) trail->Stop();
    }

    // Advances by a full turn in radians per swing: a rate of 2 gives the first limb two swings a
    // second. It also runs while the weight is 0.
    m_phase += static_cast<double>(dt) * m_flailRate * 6.283185307179586;
    for (std::size_t i = 0; i < m_swings.size(); ++i) {
        engine::SceneObject* swing = m_swings[i].Get();
        if (!swing) continue;
        // Neighbours swing against each other (left against right, arms against legs), each a
        // little off the beat, so the body tumbles rather than waves.
        const double offset = static_cast<double>(i) * 2.4 + (i % 2 ? 3.14159265 : 0.0);
        // The weight scales the reach: at 0.5, a flail angle of 40 swings up to 20 degrees either
        // way. At 0 the rotation written below is the identity.
        const float angle = m_weight * m_flailAngle * static_cast<float>(std::sin(m_phase * (1.0 + 0.13 * static_cast<double>(i)) + offset));
        swing->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(angle), engine::Vec3(1.f, 0.f, 0.f)));
    }
    // After the flail, which leaves a posed ragdoll's swings straight.
    const bool held = IsHeld();
    for (std::size_t i = 0; i < m_armsInBarrel.size(); ++i) {
        engine::SceneObject* arm = m_armsInBarrel[i].Get();
        if (!arm) continue;
        // Even and odd entries turn opposite ways, so the list should alternate sides: 30 gives
        // +30, -30, +30.
        const float angle = held ? (i % 2 ? -m_armsInBarrelAngle : m_armsInBarrelAngle) : 0.f;
        // Also true for one frame after release, which straightens the arms once. After that they
        // are left alone, so a flail on the same object is not overwritten.
        if (held || m_wasHeld)
            arm->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(angle), engine::Vec3(0.f, 0.f, 1.f)));
    }
    m_wasHeld = held;
}
