#pragma once
// Colliders: the shapes of physics objects, and what a contact with another collider tells.
//
// A collider belongs to the nearest live rigid body on its own object or above it (several
// colliders of one body form one compound shape); a collider with no body above it is static.
// Sizes are in the object's own coordinates and scale with the object. A trigger collider lets
// everything pass and reports overlaps (OnTriggerEntered/Exit) instead of contacts.
//
// Friction and restitution belong to each collider. Where two touch, the frictions multiply (as
// Bullet's do: 0.5 each by default gives 0.25) and the larger restitution applies (0 by default:
// no bounce).
//
// A size of zero or less, a negative friction or a restitution outside [0, 1] is a designer's
// fault: the collider logs one error naming its object and field when it becomes live and stays
// out of the physics world.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class RigidBody;
class PhysicsSystem;
namespace detail {
struct ColliderRecord;
}

// One point of a solid contact, as seen from the collider that receives the call.
struct ContactPoint {
    Vec3 point{0.f};   // world position, halfway between the two surfaces
    Vec3 normal{0.f};  // unit world direction from the other collider towards this one
    float separation = 0.f;  // metres; negative while the shapes overlap
};

// What OnContactEntered/Exit receive. The pointers are valid for the duration of the call only.
struct Contact {
    Collider* collider = nullptr;    // the collider of the receiving side
    Collider* other = nullptr;       // the collider it touched
    RigidBody* otherBody = nullptr;  // the body of that collider; none when it is static
    std::vector<ContactPoint> points;  // empty on exit
};

class Collider : public Component {
public:
    // Finds the bounds (centre and size, in the object's own coordinates) of the mesh drawn by
    // an object; false when the object draws none. The rendering library installs it.
    using MeshBoundsSource = std::function<bool(const SceneObject&, Vec3& center, Vec3& size)>;
    static void SetMeshBoundsSource(MeshBoundsSource source);

    static void Describe(TypeBuilder<Collider>& t);

    bool IsTrigger() const { return m_isTrigger; }
    void SetTrigger(bool isTrigger);
    const Vec3& GetCenter() const { return m_center; }
    void SetCenter(const Vec3& center);
    float GetFriction() const { return m_friction; }
    void SetFriction(float friction);
    float GetRestitution() const { return m_restitution; }
    void SetRestitution(float restitution);
    static constexpr float DEFAULT_FRICTION = 0.5f;
    // The body this collider moves with; none for a static collider or one that is not live.
    RigidBody* GetAttachedRigidBody() const;
    // Takes the shape from bounds given in the object's own coordinates (a mesh's bounds).
    void FitToBounds(const Vec3& center, const Vec3& size);

    void OnEnable() override;
    void OnDisable() override;

protected:
    // An error text naming the bad field, or empty when the shape is usable.
    virtual std::string CheckShape() const = 0;
    // Sets the shape's fields from bounds (centre and full size).
    virtual void SetShapeFromBounds(const Vec3& center, const Vec3& size) = 0;
    void ShapeChanged();

    bool m_isTrigger = false;
    Vec3 m_center{0.f};
    float m_friction = DEFAULT_FRICTION;
    float m_restitution = 0.f;
    bool m_fitToMesh = false;  // take the shape from the object's mesh bounds when it becomes live

private:
    friend class PhysicsSystem;
    // The shape's error, or else the material's; empty when the collider is usable.
    std::string CheckFields() const;

    PhysicsSystem* m_system = nullptr;
    detail::ColliderRecord* m_record = nullptr;
};

class BoxCollider : public Collider {
public:
    static void Describe(TypeBuilder<BoxCollider>& t);
    const Vec3& GetSize() const { return m_size; }
    void SetSize(const Vec3& size);

protected:
    std::string CheckShape() const override;
    void SetShapeFromBounds(const Vec3& center, const Vec3& size) override;

private:
    Vec3 m_size{1.f};  // full edge lengths
};

class SphereCollider : public Collider {
public:
    static void Describe(TypeBuilder<SphereCollider>& t);
    float GetRadius() const { return m_radius; }
    void SetRadius(float radius);

protected:
    std::string CheckShape() const override;
    // The largest half-size becomes the radius.
    void SetShapeFromBounds(const Vec3& center, const Vec3& size) override;

private:
    float m_radius = 0.5f;
};

enum class CapsuleAxis { X, Y, Z };

class CapsuleCollider : public Collider {
public:
    static void Describe(TypeBuilder<CapsuleCollider>& t);
    float GetRadius() const { return m_radius; }
    void SetRadius(float radius);
    // Total length along the axis, end caps included; a height below 2 × radius gives a sphere.
    float GetHeight() const { return m_height; }
    void SetHeight(float height);
    CapsuleAxis GetAxis() const { return m_direction; }
    void SetAxis(CapsuleAxis axis);

protected:
    std::string CheckShape() const override;
    // The size along the axis becomes the height; the larger half-size across it the radius.
    void SetShapeFromBounds(const Vec3& center, const Vec3& size) override;

private:
    float m_radius = 0.5f;
    float m_height = 2.f;
    CapsuleAxis m_direction = CapsuleAxis::Y;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::CapsuleAxis, {"X", engine::CapsuleAxis::X}, {"Y", engine::CapsuleAxis::Y},
                  {"Z", engine::CapsuleAxis::Z});
