/*
 * Checks joints, ties them to the world's PhysicsSystem and passes on changes made while they are
 * live. OnEnable tests the bodies and the axis, then asks the subclass's CheckLimits, and adds the
 * joint only if nothing is wrong; OnDisable takes it out again. Setters of the subclasses write
 * their fields and then call Changed, which updates a joint that has joined and does nothing
 * otherwise. Changed does not run the checks again, so the limit setters put their own values in
 * order. A new connected body is handled by a full disable and enable instead.
 */
#include "engine/physics/Joints.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/detail/FieldTraits.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"

namespace engine {

Joint::~Joint() = default;

void Joint::Describe(TypeBuilder<Joint>& t) {
    t.Field("m_connectedBody", &Joint::m_connectedBody)
        .Field("m_anchor", &Joint::m_anchor)
        .Field("m_axis", &Joint::m_axis)
        .Field("m_enableCollision", &Joint::m_enableCollision);
}

void Joint::OnEnable() {
    World* world = GetWorld();
    if (!world) return;
    std::string error;
    // The order matters: m_connectedBody is tested before it is dereferenced, and CheckLimits runs
    // only when the joint's own fields have passed. Only the first fault found is logged.
    if (!GetObject().GetComponent<RigidBody>())
        error = "needs a RigidBody on its own object";
    else if (!m_connectedBody)
        error = "m_connectedBody is missing";
    else if (&m_connectedBody->GetObject() == &GetObject())
        error = "m_connectedBody is the joint's own body";
    else if (!(glm::length(m_axis) > 1e-6f))
        error = "m_axis must not be zero";
    else
        error = CheckLimits();
    if (!error.empty()) {
        Log::Error(GetTypeName() + ": " + error + "; the joint joins nothing", &GetObject());
        return;
    }
    m_system = &PhysicsSystem::Of(*world);
    m_system->AddJoint(*this);
}

// m_system is null when OnEnable refused the joint, and then there is nothing to remove.
void Joint::OnDisable() {
    if (m_system) m_system->RemoveJoint(*this);
    m_system = nullptr;
}

// Swapping the body of a live joint removes it from the system and runs every OnEnable check on
// the new one. Passing null therefore logs an error and leaves the joint joining nothing; on an
// inactive joint the reference is merely stored.
void Joint::SetConnectedBody(RigidBody* body) {
    m_connectedBody = body ? MakeRef(body) : Ref<RigidBody>();
    if (!IsActiveAndEnabled()) return;
    OnDisable();
    OnEnable();
}

void Joint::Changed() {
    if (m_system) m_system->UpdateJoint(*this);
}

// ---------------------------------------------------------------------------------------------

void ConfigurableJoint::Describe(TypeBuilder<ConfigurableJoint>& t) {
    t.Field("m_secondaryAxis", &ConfigurableJoint::m_secondaryAxis)
        .Field("m_xMotion", &ConfigurableJoint::m_xMotion)
        .Field("m_yMotion", &ConfigurableJoint::m_yMotion)
        .Field("m_zMotion", &ConfigurableJoint::m_zMotion)
        .Field("m_angularXMotion", &ConfigurableJoint::m_angularXMotion)
        .Field("m_angularYMotion", &ConfigurableJoint::m_angularYMotion)
        .Field("m_angularZMotion", &ConfigurableJoint::m_angularZMotion)
        .Field("m_linearLimit", &ConfigurableJoint::m_linearLimit)
        .Field("m_lowAngularXLimit", &ConfigurableJoint::m_lowAngularXLimit)
        .Field("m_highAngularXLimit", &ConfigurableJoint::m_highAngularXLimit)
        .Field("m_lowAngularYLimit", &ConfigurableJoint::m_lowAngularYLimit)
        .Field("m_highAngularYLimit", &ConfigurableJoint::m_highAngularYLimit)
        .Field("m_lowAngularZLimit", &ConfigurableJoint::m_lowAngularZLimit)
        .Field("m_highAngularZLimit", &ConfigurableJoint::m_highAngularZLimit);
}

// Tests each angular range for order and then for its bound, returning the first error. A low of
// 30 with a high of -30 fails the first test; an X range of -400 to 0 fails the second, as -400 is
// below -360. Y has its own bound.
std::string ConfigurableJoint::CheckLimits() const {
    struct Range {
        const char* low;
        const char* high;
        float lowValue, highValue, bound;
    };
    const Range ranges[] = {
        {"m_lowAngularXLimit", "m_highAngularXLimit", m_lowAngularXLimit, m_highAngularXLimit, 360.f},
        {"m_lowAngularYLimit", "m_highAngularYLimit", m_lowAngularYLimit, m_highAngularYLimit, MAX_ANGULAR_Y_LIMIT},
        {"m_lowAngularZLimit", "m_highAngularZLimit", m_lowAngularZLimit, m_highAngularZLimit, 360.f},
    };
    for (const Range& r : ranges) {
        // Written as a negated comparison so that NaN in either limit is refused as well.
        if (!(r.lowValue <= r.highValue))
            return std::string(r.low) + " (" + std::to_string(r.lowValue) + ") must not be above " + r.high + " (" +
                   std::to_string(r.highValue) + ")";
        if (r.lowValue < -r.bound || r.highValue > r.bound)
            return std::string(r.low) + " and " + r.high + " must lie within ±" + std::to_string(int(r.bound)) +
                   " degrees";
    }
    return {};
}

// The array's order must match the values of Motion, here and in SetMotion, or a caller would
// reach the wrong axis. An index out of range reads as FREE.
JointMotion ConfigurableJoint::GetMotion(Motion which) const {
    const JointMotion* motions[] = {&m_xMotion,        &m_yMotion,        &m_zMotion,
                                    &m_angularXMotion, &m_angularYMotion, &m_angularZMotion};
    return which >= 0 && which < MOTION_COUNT ? *motions[which] : JointMotion::FREE;
}

void ConfigurableJoint::SetMotion(Motion which, JointMotion motion) {
    JointMotion* motions[] = {&m_xMotion,        &m_yMotion,        &m_zMotion,
                              &m_angularXMotion, &m_angularYMotion, &m_angularZMotion};
    // An index out of range changes nothing and does not touch the physics system.
    if (which < 0 || which >= MOTION_COUNT) return;
    *motions[which] = motion;
    Changed();
}

// All six fields are written before the single Changed call, so a live joint is updated once and
// not six times.
void ConfigurableJoint::SetAllMotions(JointMotion motion) {
    m_xMotion = m_yMotion = m_zMotion = motion;
    m_angularXMotion = m_angularYMotion = m_angularZMotion = motion;
    Changed();
}

// A negative distance becomes 0: -2 is stored as 0.
void ConfigurableJoint::SetLinearLimit(float metres) {
    m_linearLimit = std::max(metres, 0.f);
    Changed();
}

// The arguments may come in either order: (45, -10) is stored as low -10 and high 45, which keeps
// the order CheckLimits demands.
void ConfigurableJoint::SetAngularXLimits(float lowDegrees, float highDegrees) {
    m_lowAngularXLimit = std::min(lowDegrees, highDegrees);
    m_highAngularXLimit = std::max(lowDegrees, highDegrees);
    Changed();
}

// Both values are clamped after sorting. Clamping to one common range cannot reverse them, so low
// stays at or below high.
void ConfigurableJoint::SetAngularYLimits(float lowDegrees, float highDegrees) {
    m_lowAngularYLimit = std::clamp(std::min(lowDegrees, highDegrees), -MAX_ANGULAR_Y_LIMIT, MAX_ANGULAR_Y_LIMIT);
    m_highAngularYLimit = std::clamp(std::max(lowDegrees, highDegrees), -MAX_ANGULAR_Y_LIMIT, MAX_ANGULAR_Y_LIMIT);
    Changed();
}

void ConfigurableJoint::SetAngularZLimits(float lowDegrees, float highDegrees) {
    m_lowAngularZLimit = std::min(lowDegrees, highDegrees);
    m_highAngularZLimit = std::max(lowDegrees, highDegrees);
    Changed();
}

// ---------------------------------------------------------------------------------------------

void HingeJoint::Describe(TypeBuilder<HingeJoint>& t) {
    t.Field("m_useLimits", &HingeJoint::m_useLimits)
        .Field("m_minAngle", &HingeJoint::m_minAngle)
        .Field("m_maxAngle", &HingeJoint::m_maxAngle);
}

// The angles are sorted and stored even when useLimits is false. For example, (true, 90, -90)
// gives a minimum of -90 and a maximum of 90.
void HingeJoint::SetLimits(bool useLimits, float minDegrees, float maxDegrees) {
    m_useLimits = useLimits;
    m_minAngle = std::min(minDegrees, maxDegrees);
    m_maxAngle = std::max(minDegrees, maxDegrees);
    Changed();
}

}  // namespace engine
