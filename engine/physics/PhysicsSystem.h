#pragma once
// The world system that runs the physics world (Bullet behind it) for one engine world.
//
// Each physics step (World::Frame stage 3): bodies and colliders whose transforms were moved are
// brought up to date, the world is stepped once by the fixed step, dynamic bodies write their
// poses back, and the trigger and contact calls of the step are delivered in a fixed order.
// Rigid bodies, colliders and joints find or create the system of their world when they become
// live (PhysicsSystem::Of) and leave it when they stop being live.

#include <memory>
#include <optional>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace engine {

class Collider;
class Joint;
class RigidBody;

class PhysicsSystem : public WorldSystem {
public:
    // The world's physics system, created on first use.
    static PhysicsSystem& Of(World& world);

    PhysicsSystem();
    ~PhysicsSystem() override;

    void OnPhysicsStep(float fixedDeltaTime) override;

    std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                      unsigned layerMask, bool includeTriggers);
    // Brings bodies and colliders up to date with their transforms (done before each step).
    void SyncTransforms();
    // Seconds spent inside the physics world's own step, summed over every step so far: what a
    // frame costs beyond it is the engine's own share.
    double GetWorldStepSeconds() const;

    // --- Called by the components -------------------------------------------------------------
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    void UpdateBodySettings(RigidBody& body);  // mass, drag, gravity, kinematic flag
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void UpdateCollider(Collider& collider);  // shape or trigger flag
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);
    void UpdateJoint(Joint& joint);  // motions and limits

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
