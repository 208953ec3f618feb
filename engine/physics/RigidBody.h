#pragma once
// A rigid body: makes its object move under gravity, forces, contacts and joints.
//
// Units: metres, kilograms, seconds; angular values in radians. A dynamic body writes its pose
// to its object's transform after every physics step (parent or not). A transform moved by code
// or animation moves the body before the next step: a dynamic body is placed there (keeping its
// velocity), a kinematic one is moved there over the step, so it pushes what it meets.
//
// A dynamic body whose mass is not a finite number above zero is a designer's fault: its file
// names it once when it loads (ReportFaults), and the body stays out of the physics world with
// its colliders. A kinematic body may have a mass of zero.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class PhysicsSystem;
namespace detail {
struct BodyRecord;
}

class RigidBody : public Component {
public:
    static void Describe(TypeBuilder<RigidBody>& t);

    float GetMass() const { return m_mass; }
    void SetMass(float kilograms);
    // Linear and angular drag: the velocity shrinks by a factor 1 / (1 + drag × dt) per step.
    float GetDrag() const { return m_drag; }
    void SetDrag(float drag);
    float GetAngularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float drag);
    bool GetUseGravity() const { return m_useGravity; }
    void SetUseGravity(bool useGravity);
    // A kinematic body ignores forces and follows its transform; it may be switched at any time.
    bool IsKinematic() const { return m_isKinematic; }
    void SetKinematic(bool isKinematic);

    // World-space velocities (m/s, rad/s).
    Vec3 GetVelocity() const;
    void SetVelocity(const Vec3& velocity);
    Vec3 GetAngularVelocity() const;
    void SetAngularVelocity(const Vec3& radiansPerSecond);

    // A force (newtons) or torque (newton-metres) acting through the next physics step.
    void AddForce(const Vec3& force);
    void AddTorque(const Vec3& torque);
    // An instant change of momentum (newton-seconds): the velocity changes by impulse / mass.
    // Kinematic bodies ignore impulses and forces.
    void AddImpulse(const Vec3& impulse);
    void AddImpulseAtPosition(const Vec3& impulse, const Vec3& worldPoint);

    // The pose the physics world holds (as of the last step, or the transform before the first).
    Vec3 GetPosition() const;
    Quat GetRotation() const;
    // Moves the object there; a kinematic body travels there during the next step.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

    bool IsSleeping() const;
    void WakeUp();
    // A body that never sleeps keeps being simulated when it comes to rest (a dynamic body
    // otherwise sleeps after resting for a while, until something touches or moves it).
    bool GetNeverSleeps() const { return m_neverSleeps; }
    void SetNeverSleeps(bool neverSleeps);
    // Whether the body takes part in the simulation (live and free of configuration faults).
    bool IsSimulated() const;

    void OnEnable() override;
    void OnDisable() override;
    void ReportFaults(ValidationReport& report) const override;
    // A mass the simulation can use: finite and above zero.
    static bool UsableMass(float kilograms);

private:
    friend class PhysicsSystem;
    float m_mass = 1.f;
    float m_drag = 0.f;
    float m_angularDrag = 0.05f;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    bool m_neverSleeps = false;

    PhysicsSystem* m_system = nullptr;
    detail::BodyRecord* m_record = nullptr;
};

}  // namespace engine
