#pragma once
// How the ragdoll reads in flight, on top of its physics: while it flies limp its limbs swing
// about their joints (drawn only; the bodies don't move for it) and a fading trail follows it.
// On the platform, walking or in a barrel the limbs hang as the bones pose them and the trail
// stops. Sits on the ragdoll's root beside Ragdoll.

#include <vector>

#include "engine/animation/AnimationController.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/physics/RigidBody.h"

class RagdollLook : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<RagdollLook>& t);

    void OnAfterFrame() override;
    // 0 on the platform or in a barrel, up to 1 in full flight.
    float FlailWeight() const { return m_weight; }

    // Designer-set.
    engine::Ref<engine::AnimationController> m_animator;  // enabled while posed (walk, barrel)
    engine::Ref<engine::RigidBody> m_body;                 // whose speed tells flight
    std::vector<engine::Ref<engine::SceneObject>> m_swings;  // each limb's look, turned about its joint
    engine::Ref<engine::ParticleEmitter> m_trail;
    float m_flailAngle = 55.f;    // degrees each way
    float m_flailRate = 2.2f;     // swings per second
    float m_flightSpeed = 3.f;    // units per second from which it flies
    float m_blendTime = 0.15f;    // seconds to start or stop flailing

private:
    float m_weight = 0.f;
    double m_phase = 0.0;
};
