#pragma once
// A cannon of a level: swings its barrel about its starting angle (or spins), catches the
// ragdoll when the ragdoll's root collider enters its trigger, holds a fresh copy of the level's
// ragdoll in the barrel, and on a tap plays its firing animation, whose event (OnCannonFired)
// flings the ragdoll along the barrel's up axis.
//
// States: empty -> full (capture) -> firing (FireCannon; still full, the ragdoll limp in the
// barrel) -> just fired (launch; empty, captures refused for JUST_FIRED_TIME) -> empty.

#include <cstdint>

#include "engine/animation/AnimationController.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/physics/Joints.h"
#include "engine/physics/RigidBody.h"

class Cannon : public engine::Component {
public:
    static constexpr const char* ANIM_BARREL_FIRE = "BarrelFire";
    static constexpr const char* PLAYER_TAG = "Player";
    // After a launch, captures are refused for this many seconds of game time.
    static constexpr double JUST_FIRED_TIME = 0.1;
    // A swing amplitude of this many degrees or more selects continuous rotation.
    static constexpr float FULL_TURN = 360.f;
    // A launch impulse beyond this many newton-seconds (a ragdoll would leave the level in one
    // frame) is a designer's fault: reported when the level loads, and launches use the limit.
    static constexpr float MAX_CANNON_FORCE = 10000.f;

    static void Describe(engine::TypeBuilder<Cannon>& t);

    // Plays the firing animation and lets the ragdoll go limp; the launch follows at the
    // animation's firing moment.
    void FireCannon();
    // Called by the "BarrelFire" animation's event at the firing moment.
    void OnCannonFired();
    bool IsFull() const { return m_isCannonFull; }
    bool IsJustFired() const { return m_justFired; }
    // The ragdoll copy made at the last capture (still set after the launch).
    engine::SceneObject* HeldRagdoll() const { return m_ragdoll.Get(); }
    float StartAngle() const { return m_startAngle; }

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnTriggerEntered(engine::Collider& other) override;
    void ReportFaults(engine::ValidationReport& report) const override;
    // m_cannonForce held within ±MAX_CANNON_FORCE.
    float UsableCannonForce() const;

    // Designer-set.
    engine::Ref<engine::RigidBody> m_cannonBody;    // no behaviour of the cannon uses it
    engine::Ref<engine::HingeJoint> m_hingejoint;   // no behaviour of the cannon uses it
    float m_cannonForce = 500.f;          // launch impulse, newton-seconds
    float m_cannonMoveAngle = 0.f;        // swing amplitude, degrees
    float m_cameraRotationSpeed = 0.f;    // radians of swing phase per second (a rate factor when spinning)
    engine::Ref<engine::AnimationController> m_cannonAnimator;

private:
    void RagdollEnteredCannon(engine::SceneObject& ragdoll);
    void LaunchRagdoll();
    engine::Routine CannonJustFired();

    bool m_isCannonFull = false;
    bool m_justFired = false;
    engine::Ref<engine::SceneObject> m_ragdoll;
    engine::Ref<engine::RigidBody> m_ragdollBody;
    float m_startAngle = 0.f;  // degrees about z, taken before the first frame
};
