#pragma once
// Scenes the physics benchmarks build through scene objects and components: an 11-capsule
// ragdoll on configurable joints, and swinging kinematic cannons with a solid barrel and a
// trigger at the mouth (the shape of the game's cannons).

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joints.h"
#include "engine/physics/RigidBody.h"

namespace bench {

using engine::Vec3;

struct Bone {
    const char* name;
    int parent;
    Vec3 center;  // standing pose, world
    float radius, height;
    engine::CapsuleAxis axis;
    Vec3 joint;  // where it joins its parent, world
};

inline const Bone BONES[] = {
    {"Pelvis", -1, {0, 1.0f, 0}, 0.15f, 0.4f, engine::CapsuleAxis::X, {}},
    {"Spine", 0, {0, 1.35f, 0}, 0.14f, 0.5f, engine::CapsuleAxis::Y, {0, 1.15f, 0}},
    {"Head", 1, {0, 1.8f, 0}, 0.12f, 0.3f, engine::CapsuleAxis::Y, {0, 1.62f, 0}},
    {"UpperArmL", 1, {-0.35f, 1.5f, 0}, 0.06f, 0.35f, engine::CapsuleAxis::X, {-0.18f, 1.5f, 0}},
    {"LowerArmL", 3, {-0.7f, 1.5f, 0}, 0.05f, 0.35f, engine::CapsuleAxis::X, {-0.52f, 1.5f, 0}},
    {"UpperArmR", 1, {0.35f, 1.5f, 0}, 0.06f, 0.35f, engine::CapsuleAxis::X, {0.18f, 1.5f, 0}},
    {"LowerArmR", 5, {0.7f, 1.5f, 0}, 0.05f, 0.35f, engine::CapsuleAxis::X, {0.52f, 1.5f, 0}},
    {"ThighL", 0, {-0.12f, 0.65f, 0}, 0.08f, 0.45f, engine::CapsuleAxis::Y, {-0.12f, 0.87f, 0}},
    {"ShinL", 7, {-0.12f, 0.22f, 0}, 0.06f, 0.45f, engine::CapsuleAxis::Y, {-0.12f, 0.43f, 0}},
    {"ThighR", 0, {0.12f, 0.65f, 0}, 0.08f, 0.45f, engine::CapsuleAxis::Y, {0.12f, 0.87f, 0}},
    {"ShinR", 9, {0.12f, 0.22f, 0}, 0.06f, 0.45f, engine::CapsuleAxis::Y, {0.12f, 0.43f, 0}},
};
constexpr int BONE_COUNT = 11;
constexpr float BONE_MASS = 3.f;
// Joint limits, degrees: rotation about x within [low, high], about y and z within ± the limit.
constexpr float LOW_X = -30.f, HIGH_X = 60.f, LIMIT_Y = 20.f, LIMIT_Z = 30.f;

// A ragdoll whose bones hang under each other, as in an authored one; returns the pelvis.
inline engine::SceneObject* BuildRagdoll(engine::World& world, const Vec3& offset, engine::SceneObject* under = nullptr) {
    std::vector<engine::SceneObject*> bones;
    for (const Bone& b : BONES) {
        engine::SceneObject* parent = b.parent >= 0 ? bones[static_cast<std::size_t>(b.parent)] : under;
        auto* o = world.CreateObject(b.name, parent);
        o->GetTransform().SetPosition(b.center + offset);
        auto* capsule = o->AddComponent<engine::CapsuleCollider>();
        capsule->SetAxis(b.axis);
        capsule->SetRadius(b.radius);
        capsule->SetHeight(b.height);
        auto* body = o->AddComponent<engine::RigidBody>();
        body->SetMass(BONE_MASS);
        if (b.parent >= 0) {
            auto joint = std::make_shared<engine::ConfigurableJoint>();
            using M = engine::ConfigurableJoint;
            joint->SetAllMotions(engine::JointMotion::LOCKED);
            for (auto m : {M::ANGULAR_X, M::ANGULAR_Y, M::ANGULAR_Z}) joint->SetMotion(m, engine::JointMotion::LIMITED);
            joint->SetAngularXLimits(LOW_X, HIGH_X);
            joint->SetAngularYLimit(LIMIT_Y);
            joint->SetAngularZLimit(LIMIT_Z);
            joint->SetAnchor(b.joint - b.center);
            joint->SetConnectedBody(bones[static_cast<std::size_t>(b.parent)]->GetComponent<engine::RigidBody>());
            o->AddComponent(joint);
        }
        bones.push_back(o);
    }
    return bones[0];
}

// Swings its object about the vertical axis, out of phase with its neighbours.
class Swing : public engine::Component {
public:
    int index = 0;
    Vec3 position{0.f};
    static engine::Quat RotationAt(int i, double t) {
        return glm::angleAxis(float(1.0471975 * std::sin(2.0 * t + i)), Vec3(0, 1, 0));
    }
    void OnPhysicsStep() override { GetTransform().SetRotation(RotationAt(index, GetWorld()->GetTime().fixedTime)); }
};

// A kinematic cannon body with a solid barrel below it and a trigger sphere at the barrel's mouth.
inline engine::SceneObject* BuildCannon(engine::World& world, int index, const Vec3& position) {
    auto* cannon = world.CreateObject("Cannon");
    cannon->GetTransform().SetPosition(position);
    cannon->GetTransform().SetRotation(Swing::RotationAt(index, 0));
    auto body = std::make_shared<engine::RigidBody>();
    body->SetKinematic(true);
    cannon->AddComponent(body);
    cannon->AddComponent<Swing>()->index = index;
    auto* barrel = world.CreateObject("Barrel", cannon);
    barrel->GetTransform().SetLocalPosition({0.6f, 0.f, 0.f});
    barrel->AddComponent<engine::BoxCollider>()->SetSize({1.2f, 0.5f, 0.5f});
    auto* mouth = world.CreateObject("Mouth", barrel);
    mouth->GetTransform().SetLocalPosition({0.7f, 0.f, 0.f});
    auto* trigger = mouth->AddComponent<engine::SphereCollider>();
    trigger->SetRadius(0.4f);
    trigger->SetTrigger(true);
    return cannon;
}

// A static floor under everything.
inline void BuildFloor(engine::World& world, float size) {
    auto* floor = world.CreateObject("Floor");
    floor->GetTransform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({size, 1, size});
}

}  // namespace bench
