/*
 * Checks a collider's shape and material and keeps its place in the world's PhysicsSystem in step
 * with its fields. OnEnable optionally fits the shape to the mesh, runs CheckFields and only then
 * joins the system; OnDisable leaves it. Setters store their value first, then most go through
 * ShapeChanged, which checks again and updates, adds or removes the collider. The subclasses
 * supply just the shape: CheckShape to judge it and SetShapeFromBounds to derive it from a box. A
 * null m_system means the collider has not joined since it was last enabled, while m_record tells
 * whether the system currently holds it.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/detail/FieldTraits.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/Records.h"

namespace engine {

namespace {
// The static lives inside the function, so it is constructed on first use, whatever order static
// objects are initialised in. It is empty until SetMeshBoundsSource runs, which OnEnable tests
// for.
Collider::MeshBoundsSource& BoundsSource() {
    static Collider::MeshBoundsSource source;
    return source;
}

std::string Text(const Vec3& v) {
    std::ostringstream s;
    s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return s.str();
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Collider
// ---------------------------------------------------------------------------------------------

void Collider::SetMeshBoundsSource(MeshBoundsSource source) { BoundsSource() = std::move(source); }

void Collider::Describe(TypeBuilder<Collider>& t) {
    t.Field("m_isTrigger", &Collider::m_isTrigger)
        .Field("m_center", &Collider::m_center)
        .Field("m_fitToMesh", &Collider::m_fitToMesh)
        .Field("m_friction", &Collider::m_friction)
        .Field("m_restitution", &Collider::m_restitution)
        .Operation("SetTrigger", &Collider::SetTrigger);
}

void Collider::OnEnable() {
    World* world = GetWorld();
    if (!world) return;
    if (m_fitToMesh) {
        Vec3 center, size;
        auto& source = BoundsSource();
        if (!source || !source(GetObject(), center, size)) {
            Log::Error(GetTypeName() + ": m_fitToMesh is set but the object draws no mesh; the collider stays inert",
                       &GetObject());
            return;
        }
        // Fitting comes before CheckFields so that the fitted values are the ones judged. A flat
        // mesh of size (2, 0, 2) makes a box fail the check, while a sphere gets radius 1 and
        // passes.
        SetShapeFromBounds(center, size);
    }
    std::string error = CheckFields();
    if (!error.empty()) {
        Log::Error(GetTypeName() + ": " + error + "; the collider stays inert", &GetObject());
        return;
    }
    m_system = &PhysicsSystem::Of(*world);
    m_system->AddCollider(*this);
}

void Collider::OnDisable() {
    if (m_system) m_system->RemoveCollider(*this);
    m_system = nullptr;
}

// An unchanged value returns early and costs the physics system nothing. The shape is not checked
// again, as the flag has no bearing on it.
void Collider::SetTrigger(bool isTrigger) {
    if (m_isTrigger == isTrigger) return;
    m_isTrigger = isTrigger;
    if (m_system) m_system->UpdateCollider(*this);
}

void Collider::SetCenter(const Vec3& center) {
    m_center = center;
    ShapeChanged();
}

// While the collider is inactive the values are only stored, and OnEnable checks them later. With
// m_fitToMesh set, OnEnable then replaces them with the mesh's bounds.
void Collider::FitToBounds(const Vec3& center, const Vec3& size) {
    SetShapeFromBounds(center, size);
    if (IsActiveAndEnabled()) ShapeChanged();
}

std::string Collider::CheckFields() const {
    std::string error = CheckShape();
    if (!error.empty()) return error;
    // The comparisons are negated so that NaN, for which every comparison is false, is reported
    // too.
    if (!(m_friction >= 0.f)) return "m_friction must be 0 or more, found " + std::to_string(m_friction);
    if (!(m_restitution >= 0.f && m_restitution <= 1.f))
        return "m_restitution must be within [0, 1], found " + std::to_string(m_restitution);
    return {};
}

void Collider::SetFriction(float friction) {
    m_friction = friction;
    if (IsActiveAndEnabled()) ShapeChanged();
}

void Collider::SetRestitution(float restitution) {
    m_restitution = restitution;
    if (IsActiveAndEnabled()) ShapeChanged();
}

// The body is reached through the physics record, so the result is null without a record or when
// the record has no owner.
RigidBody* Collider::GetAttachedRigidBody() const {
    return m_record && m_record->owner ? m_record->owner->component : nullptr;
}

// Brings the physics world in line after a field changed. An unusable collider is removed but
// m_system stays set, so the next usable value takes the AddCollider path.
void Collider::ShapeChanged() {
    std::string error = CheckFields();
    if (!error.empty()) {
        // A collider made unusable at run time leaves the world until it is given a usable shape.
        Log::Error(GetTypeName() + ": " + error + "; the collider stays inert", GetWorld() ? &GetObject() : nullptr);
        if (m_system) m_system->RemoveCollider(*this);
        return;
    }
    if (m_system) {
        if (m_record)
            m_system->UpdateCollider(*this);
        else
            m_system->AddCollider(*this);
    } else if (IsActiveAndEnabled()) {
        // Reached when OnEnable gave up on a bad field or a missing mesh: the first usable shape
        // set afterwards lets the collider join without being enabled again.
        m_system = &PhysicsSystem::Of(*GetWorld());
        m_system->AddCollider(*this);
    }
}

// ---------------------------------------------------------------------------------------------
// Shapes
// ---------------------------------------------------------------------------------------------

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) { t.Field("m_size", &BoxCollider::m_size); }

void BoxCollider::SetSize(const Vec3& size) {
    m_size = size;
    ShapeChanged();
}

void BoxCollider::SetShapeFromBounds(const Vec3& center, const Vec3& size) {
    m_center = center;
    m_size = size;
}

std::string BoxCollider::CheckShape() const {
    if (m_size.x > 0.f && m_size.y > 0.f && m_size.z > 0.f) return {};
    return "m_size must be greater than 0 on every axis, found " + Text(m_size);
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) { t.Field("m_radius", &SphereCollider::m_radius); }

void SphereCollider::SetRadius(float radius) {
    m_radius = radius;
    ShapeChanged();
}

// Half the largest edge is used, so bounds of (1, 4, 2) give radius 2 and the sphere reaches the
// box's faces on its longest axis, though not its corners.
void SphereCollider::SetShapeFromBounds(const Vec3& center, const Vec3& size) {
    m_center = center;
    m_radius = std::max({size.x, size.y, size.z}) * 0.5f;
}

std::string SphereCollider::CheckShape() const {
    if (m_radius > 0.f) return {};
    return "m_radius must be greater than 0, found " + std::to_string(m_radius);
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
    t.Field("m_radius", &CapsuleCollider::m_radius)
        .Field("m_height", &CapsuleCollider::m_height)
        .Field("m_direction", &CapsuleCollider::m_direction);
}

void CapsuleCollider::SetRadius(float radius) {
    m_radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    m_height = height;
    ShapeChanged();
}

void CapsuleCollider::SetAxis(CapsuleAxis axis) {
    m_direction = axis;
    ShapeChanged();
}

// The enum value indexes the vector, and the modulo steps to the other two axes. For Y (1) and
// size (1, 3, 2) the height is 3 and the radius is max(2, 1) * 0.5 = 1.
void CapsuleCollider::SetShapeFromBounds(const Vec3& center, const Vec3& size) {
    int axis = static_cast<int>(m_direction);
    m_center = center;
    m_height = size[axis];
    m_radius = std::max(size[(axis + 1) % 3], size[(axis + 2) % 3]) * 0.5f;
}

std::string CapsuleCollider::CheckShape() const {
    if (!(m_radius > 0.f)) return "m_radius must be greater than 0, found " + std::to_string(m_radius);
    if (!(m_height > 0.f)) return "m_height must be greater than 0, found " + std::to_string(m_height);
    return {};
}

}  // namespace engine
