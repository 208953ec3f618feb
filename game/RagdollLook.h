#pragma once
// How the ragdoll reads in flight, on top of its physics: while it flies limp its limbs swing
// about their joints (drawn only; the bodies don't move for it) and a fading trail follows it.
// On the platform and walking the limbs hang as the bones pose them and the trail stops. Held in
// a barrel (posed and frozen) the arms' look folds in by m_armsInBarrelAngle, so no arm shows
// through the barrel's wall while the bones keep the pose their launch starts from. Sits on the
// ragdoll's root beside Ragdoll.

#include <vector>

#include "engine/animation/AnimationController.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/physics/RigidBody.h"

class RagdollLook : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<RagdollLook>& t);

    void OnCreate() override;
    void OnAfterFrame() override;
    // 0 on the platform or in a barrel, up to 1 in full flight.
    float FlailWeight() const { return m_weight; }
    // Posed and frozen: held in a barrel.
    bool IsHeld() const;

    // Designer-set.
    engine::Ref<engine::AnimationController> m_animator;  // enabled while posed (walk, barrel)
    engine::Ref<engine::RigidBody> m_body;                 // whose speed tells flight
    std::vector<engine::Ref<engine::SceneObject>> m_swings;  // each limb's look, turned about its joint
    engine::Ref<engine::ParticleEmitter> m_trail;
    std::vector<engine::Ref<engine::SceneObject>> m_armsInBarrel;  // left then right
    float m_armsInBarrelAngle = 0.f;  // degrees about the arm's own z; the right arm turns the other way
    float m_flailAngle = 55.f;    // degrees each way
    float m_flailRate = 2.2f;     // swings per second
    float m_flightSpeed = 3.f;    // units per second from which it flies
    float m_blendTime = 0.15f;    // seconds to start or stop flailing

private:
    float m_weight = 0.f;
    bool m_wasHeld = false;
    double m_phase = 0.0;
};
