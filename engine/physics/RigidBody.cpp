/*
 * Holds a body's settings and passes changes to the physics system while the component is enabled.
 * Setters store the value first, because UpdateBodySettings reads the component's fields again.
 * Without a system the value simply waits until OnEnable adds the body.
 */
#include "engine/physics/RigidBody.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Validation.h"
#include "engine/core/detail/FieldTraits.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

void RigidBody::Describe(TypeBuilder<RigidBody>& t) {
    t.Field("m_mass", &RigidBody::m_mass)
        .Field("m_drag", &RigidBody::m_drag)
        .Field("m_angularDrag", &RigidBody::m_angularDrag)
        .Field("m_useGravity", &RigidBody::m_useGravity)
        .Field("m_isKinematic", &RigidBody::m_isKinematic)
        .Field("m_neverSleeps", &RigidBody::m_neverSleeps)
        .Operation("SetKinematic", &RigidBody::SetKinematic)
        .Operation("WakeUp", &RigidBody::WakeUp);
}

void RigidBody::OnEnable() {
    if (World* world = GetWorld()) {
        m_system = &PhysicsSystem::Of(*world);
        m_system->AddBody(*this);
    }
}

// The system's destructor clears m_system, so a body that outlives its system skips the removal.
void RigidBody::OnDisable() {
    if (m_system) m_system->RemoveBody(*this);
    m_system = nullptr;
}

bool RigidBody::UsableMass(float kilograms) { return std::isfinite(kilograms) && kilograms > 0.f; }

void RigidBody::ReportFaults(ValidationReport& report) const {
    // A kinematic body passes with a mass of 0, as the simulation gives it none; SetKinematic
    // checks the mass when it becomes dynamic.
    if (m_isKinematic ? std::isfinite(m_mass) : UsableMass(m_mass)) return;
    report.Fault("m_mass", "must be a finite number of kilograms above 0, found " + ShortNumber(m_mass) +
                               (m_isKinematic ? "; the body cannot leave kinematic mode"
                                              : "; the body stays out of the physics world"));
}

// A refused value leaves the old mass in force, for kinematic bodies too.
void RigidBody::SetMass(float kilograms) {
    if (!UsableMass(kilograms)) {
        Log::Error("RigidBody: m_mass must be greater than 0, found " + std::to_string(kilograms) + "; kept " +
                       std::to_string(m_mass),
                   GetWorld() ? &GetObject() : nullptr);
        return;
    }
    m_mass = kilograms;
    if (m_system) m_system->UpdateBodySettings(*this);
}

void RigidBody::SetDrag(float drag) {
    // Negative drag would speed the body up, so -2 is stored as 0.
    m_drag = std::max(drag, 0.f);
    if (m_system) m_system->UpdateBodySettings(*this);
}

void RigidBody::SetAngularDrag(float drag) {
    m_angularDrag = std::max(drag, 0.f);
    if (m_system) m_system->UpdateBodySettings(*this);
}

void RigidBody::SetUseGravity(bool useGravity) {
    m_useGravity = useGravity;
    if (m_system) m_system->UpdateBodySettings(*this);
}

void RigidBody::SetKinematic(bool isKinematic) {
    // Applying settings takes the body out of the Bullet world and adds it again, so an unchanged
    // flag returns early.
    if (m_isKinematic == isKinematic) return;
    if (!isKinematic && !UsableMass(m_mass)) {
        Log::Error("RigidBody: m_mass must be greater than 0 to leave kinematic mode, found " + std::to_string(m_mass),
                   GetWorld() ? &GetObject() : nullptr);
        return;
    }
    m_isKinematic = isKinematic;
    if (m_system) m_system->UpdateBodySettings(*this);
}

void RigidBody::SetNeverSleeps(bool neverSleeps) {
    m_neverSleeps = neverSleeps;
    if (m_system) m_system->UpdateBodySettings(*this);
}

// Only the transform changes here. The physics world follows at its next sync, so until then
// GetPosition of a simulated body still gives the old place.
void RigidBody::MovePosition(const Vec3& position) { GetTransform().SetPosition(position); }

void RigidBody::MoveRotation(const Quat& rotation) { GetTransform().SetRotation(rotation); }

}  // namespace engine
