#pragma once
// The component on the root of the ragdoll template: a character of bones, each with its own
// rigid body and collider, posed by an animation controller.
//
// Ways of being: animated on the start platform (bones kinematic, walking by animation); limp
// (bones left to physics, the root collider a trigger that still enters cannons); posed in a
// barrel (root body kinematic, the "Standing" pose held); gone (captured by a cannon or removed
// with its level). It walks off its platform when the level starts, goes limp when it loses the
// ground or leaves a cannon, and ends the game when it falls out of the main camera's view.
// Every live ragdoll reacts to the cannon events, whichever cannon sends them.

#include <vector>

#include "engine/animation/AnimationController.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joints.h"
#include "engine/physics/RigidBody.h"

class Cannon;

class Ragdoll : public engine::Component {
public:
    static constexpr const char* ANIM_IN_CANNON = "Standing";
    static constexpr const char* PARAM_WALKING = "Walking";
    // Failure margins around the view at the ragdoll's depth, world units.
    static constexpr float BOTTOM_BORDER_OFFSET = 3.0f;
    static constexpr float LEFT_BORDER_OFFSET = 4.0f;
    static constexpr float RIGHT_BORDER_OFFSET = 2.0f;
    // The walk's downward ray looks this far for a platform, world units.
    static constexpr float GROUND_RAY_LENGTH = 5.f;
    // Walking speed along world +x, units per second, and the kick of the fall, newton-seconds.
    static constexpr float WALK_SPEED = 1.f;
    static constexpr float FALL_KICK = 50.f;
    static constexpr const char* STANDING_PLATFORMS_LAYER = "StandingPlatforms";

    static void Describe(engine::TypeBuilder<Ragdoll>& t);

    engine::RigidBody* HipsRigidBody() const { return m_hipsRigidBody.Get(); }
    // Starts the walk off the platform (once per ragdoll: the fall is never undone).
    void WalkOffEdge();
    // Goes limp.
    void ActivateRagdoll();
    // Takes the in-barrel pose.
    void InCannon();

    bool IsFalling() const { return m_falling; }
    bool HasFailed() const { return m_playerFallen; }

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

    // Designer-set.
    engine::Ref<engine::AnimationController> m_animator;
    engine::Ref<engine::RigidBody> m_hipsRigidBody;
    engine::Ref<engine::ConfigurableJoint> m_hipsJoint;
    engine::Ref<engine::SceneObject> m_ragdollParent;  // the top of the bone hierarchy

private:
    // Sets the hips joint's three linear and three angular motions to one mode.
    void UpdateHipsJoint(engine::JointMotion jointMotion);
    void SetRagdollKinematic(bool isKinematic);
    void CheckPlayerFailed();
    engine::Routine WalkOffEdgeRoutine();
    void OnRagdollEnteredCannon(Cannon* cannon);
    void OnRagdollLeftCannon(Cannon* cannon);
    void OnLevelComplete();

    engine::Ref<engine::Collider> m_capsuleCollider;
    bool m_falling = false;
    engine::Ref<engine::RigidBody> m_ragdollMainBody;
    bool m_playerFallen = false;
    bool m_levelComplete = false;
    std::vector<engine::Ref<engine::RigidBody>> m_rigidBodies;
    bool m_rigidBodiesCollected = false;
    bool m_walking = false;
    bool m_reportedMissingCamera = false;
};
