#pragma once
// What a cannon shows and makes felt, beside its rules (Cannon): at a capture the barrel squashes
// and puffs dust; at the launch (the firing animation's moment) a muzzle flash and smoke, a short
// camera shake and a haptic pulse. Sits on the cannon's barrel, next to its Cannon.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/particles/ParticleEmitter.h"

class Cannon;

class CannonJuice : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<CannonJuice>& t);

    // Called by the firing animation's event, after the cannon's own handler.
    void OnCannonFired();

    void OnCreate() override;
    void OnDestroy() override;

    // Designer-set.
    engine::Ref<engine::SceneObject> m_squashed;        // scaled at a capture (the barrel's look)
    engine::Ref<engine::ParticleEmitter> m_captureDust;
    engine::Ref<engine::ParticleEmitter> m_muzzleFlash;
    engine::Ref<engine::ParticleEmitter> m_smoke;
    float m_squash = 0.25f;         // how much wider (and shorter) the barrel gets at a capture
    float m_squashTime = 0.3f;      // seconds
    float m_shakeAmplitude = 0.18f; // world units
    float m_shakeTime = 0.25f;      // seconds

private:
    void OnRagdollEnteredCannon(Cannon* cannon);
    engine::Routine Squash();

    engine::Ref<Cannon> m_cannon;
    engine::Vec3 m_restScale{1.f};
    bool m_squashing = false;
};
