#pragma once
// Joints between the rigid body on their own object and a connected body.
//
// The joint holds the two bodies in the relative pose they have when it becomes live. The anchor
// is a point in the object's own coordinates; the axis (and the secondary axis of a configurable
// joint) are directions in them. Angles are in degrees, distances in metres.
// A joint without a connected body, or on an object without a rigid body, is a designer's fault:
// it logs one error naming its object and field when it becomes live and joins nothing.

#include <cmath>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class PhysicsSystem;
class RigidBody;
namespace detail {
struct JointRecord;
}

enum class JointMotion { LOCKED, LIMITED, FREE };

// The common part of the joint kinds; not a component of its own.
class Joint : public Component {
public:
    ~Joint() override = 0;
    static void Describe(TypeBuilder<Joint>& t);

    RigidBody* GetConnectedBody() const { return m_connectedBody.Get(); }
    // Joins the body to another one, in the pose the two have now.
    void SetConnectedBody(RigidBody* body);
    const Vec3& GetAnchor() const { return m_anchor; }
    const Vec3& GetAxis() const { return m_axis; }
    // Anchor and axis take effect when the joint next joins its bodies (SetConnectedBody, or
    // when it becomes live).
    void SetAnchor(const Vec3& anchor) { m_anchor = anchor; }
    void SetAxis(const Vec3& axis) { m_axis = axis; }
    // Whether the two joined bodies collide with each other (off by default).
    bool GetEnableCollision() const { return m_enableCollision; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    void Changed();
    // An error text naming a field of the joint kind that makes it unusable, or empty.
    virtual std::string CheckLimits() const { return {}; }

    Ref<RigidBody> m_connectedBody;
    Vec3 m_anchor{0.f};
    Vec3 m_axis{1.f, 0.f, 0.f};
    bool m_enableCollision = false;

private:
    friend class PhysicsSystem;
    PhysicsSystem* m_system = nullptr;
    detail::JointRecord* m_record = nullptr;
};

// Six motions, each locked, limited or free: movement along and rotation about the joint's axes
// (x = the axis, y = the secondary axis, z = their cross product).
class ConfigurableJoint : public Joint {
public:
    enum Motion { LINEAR_X, LINEAR_Y, LINEAR_Z, ANGULAR_X, ANGULAR_Y, ANGULAR_Z, MOTION_COUNT };
    static void Describe(TypeBuilder<ConfigurableJoint>& t);

    JointMotion GetMotion(Motion which) const;
    void SetMotion(Motion which, JointMotion motion);
    // Sets all six motions at once.
    void SetAllMotions(JointMotion motion);
    const Vec3& GetSecondaryAxis() const { return m_secondaryAxis; }
    // Like the axis, takes effect when the joint next joins its bodies.
    void SetSecondaryAxis(const Vec3& axis) { m_secondaryAxis = axis; }

    // Limited linear motions move at most this far either way from the rest position.
    float GetLinearLimit() const { return m_linearLimit; }
    void SetLinearLimit(float metres);
    // Limited rotation about each axis stays within [low, high] degrees (low <= high; about y
    // within [-89, 89], where the angles about the other two stay well defined).
    float GetLowAngularXLimit() const { return m_lowAngularXLimit; }
    float GetHighAngularXLimit() const { return m_highAngularXLimit; }
    void SetAngularXLimits(float lowDegrees, float highDegrees);
    float GetLowAngularYLimit() const { return m_lowAngularYLimit; }
    float GetHighAngularYLimit() const { return m_highAngularYLimit; }
    void SetAngularYLimits(float lowDegrees, float highDegrees);
    float GetLowAngularZLimit() const { return m_lowAngularZLimit; }
    float GetHighAngularZLimit() const { return m_highAngularZLimit; }
    void SetAngularZLimits(float lowDegrees, float highDegrees);
    // Within ± the limit.
    void SetAngularYLimit(float degrees) { SetAngularYLimits(-std::abs(degrees), std::abs(degrees)); }
    void SetAngularZLimit(float degrees) { SetAngularZLimits(-std::abs(degrees), std::abs(degrees)); }
    static constexpr float MAX_ANGULAR_Y_LIMIT = 89.f;

protected:
    std::string CheckLimits() const override;

private:
    Vec3 m_secondaryAxis{0.f, 1.f, 0.f};
    JointMotion m_xMotion = JointMotion::FREE;
    JointMotion m_yMotion = JointMotion::FREE;
    JointMotion m_zMotion = JointMotion::FREE;
    JointMotion m_angularXMotion = JointMotion::FREE;
    JointMotion m_angularYMotion = JointMotion::FREE;
    JointMotion m_angularZMotion = JointMotion::FREE;
    float m_linearLimit = 0.f;
    float m_lowAngularXLimit = 0.f;
    float m_highAngularXLimit = 0.f;
    float m_lowAngularYLimit = 0.f;
    float m_highAngularYLimit = 0.f;
    float m_lowAngularZLimit = 0.f;
    float m_highAngularZLimit = 0.f;
};

// Rotation about one axis through the anchor, optionally within [min, max] degrees.
class HingeJoint : public Joint {
public:
    static void Describe(TypeBuilder<HingeJoint>& t);
    bool GetUseLimits() const { return m_useLimits; }
    float GetMinAngle() const { return m_minAngle; }
    float GetMaxAngle() const { return m_maxAngle; }
    void SetLimits(bool useLimits, float minDegrees, float maxDegrees);

private:
    bool m_useLimits = false;
    float m_minAngle = -90.f;
    float m_maxAngle = 90.f;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::JointMotion, {"LOCKED", engine::JointMotion::LOCKED},
                  {"LIMITED", engine::JointMotion::LIMITED}, {"FREE", engine::JointMotion::FREE});
