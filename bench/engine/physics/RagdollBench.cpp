// What our physics layer costs over Bullet alone: an 11-capsule ragdoll with 10 configurable
// joints falls onto a floor among five swinging kinematic paddles, 2,000 steps of 0.02 s, once
// through scene objects and components and once built on Bullet directly with the same bodies,
// shapes, joints and settings. Prints ns per step for both and their ratio.
//
// This file includes Bullet on purpose: it is the reference the layer is measured against.

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joints.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"

namespace {

using engine::Vec3;

constexpr int STEPS = 2000;
constexpr float DT = 0.02f;
constexpr float DROP = 2.f;  // the ragdoll starts this far above its standing pose

struct Bone {
    const char* name;
    int parent;
    Vec3 center;  // standing pose, world
    float radius, height;
    engine::CapsuleAxis axis;
    Vec3 joint;  // where it joins its parent, world
};

const Bone BONES[] = {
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

constexpr int PADDLES = 5;
const Vec3 PADDLE_SIZE{2.f, 0.2f, 0.4f};
Vec3 PaddlePosition(int i) { return {-2.f + float(i), 0.3f, 0.6f * float(i % 2) - 0.3f}; }
// Paddles sweep about the vertical axis, out of phase with each other.
float PaddleAngle(int i, double t) { return float(1.0471975 * std::sin(2.0 * t + i)); }

engine::Quat PaddleRotation(int i, double t) { return glm::angleAxis(PaddleAngle(i, t), Vec3(0, 1, 0)); }

struct Result {
    double nsPerStep = 0;
    float pelvisHeight = 0;
};
Result s_layer, s_direct;

// ---------------------------------------------------------------------------------------------
// Through our layer
// ---------------------------------------------------------------------------------------------

class Paddle : public engine::Component {
public:
    int index = 0;
    void OnPhysicsStep() override {
        double t = GetWorld()->GetTime().fixedTime;
        GetTransform().SetRotation(PaddleRotation(index, t));
    }
};

struct LayerScene {
    engine::World world;
    engine::SceneObject* pelvis = nullptr;

    LayerScene() {
        world.MakeCurrent();
        world.CreateScene("Bench");
        auto* floor = world.CreateObject("Floor");
        floor->GetTransform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
        for (int i = 0; i < PADDLES; ++i) {
            auto* paddle = world.CreateObject("Paddle");
            paddle->GetTransform().SetPosition(PaddlePosition(i));
            paddle->GetTransform().SetRotation(PaddleRotation(i, 0));
            paddle->AddComponent<engine::BoxCollider>()->SetSize(PADDLE_SIZE);
            auto body = std::make_shared<engine::RigidBody>();
            body->SetKinematic(true);
            paddle->AddComponent(body);
            paddle->AddComponent<Paddle>()->index = i;
        }
        // Bones hang under each other, as in an authored ragdoll.
        std::vector<engine::SceneObject*> bones;
        for (const Bone& b : BONES) {
            engine::SceneObject* parent = b.parent >= 0 ? bones[static_cast<std::size_t>(b.parent)] : nullptr;
            auto* o = world.CreateObject(b.name, parent);
            Vec3 center = b.center + Vec3(0, DROP, 0);
            o->GetTransform().SetPosition(center);
            auto* capsule = o->AddComponent<engine::CapsuleCollider>();
            capsule->SetAxis(b.axis);
            capsule->SetRadius(b.radius);
            capsule->SetHeight(b.height);
            auto* body = o->AddComponent<engine::RigidBody>();
            body->SetMass(BONE_MASS);
            if (parent) {
                auto joint = std::make_shared<engine::ConfigurableJoint>();
                using M = engine::ConfigurableJoint;
                joint->SetAllMotions(engine::JointMotion::LOCKED);
                for (auto m : {M::ANGULAR_X, M::ANGULAR_Y, M::ANGULAR_Z}) joint->SetMotion(m, engine::JointMotion::LIMITED);
                joint->SetAngularXLimits(LOW_X, HIGH_X);
                joint->SetAngularYLimit(LIMIT_Y);
                joint->SetAngularZLimit(LIMIT_Z);
                joint->SetAnchor(b.joint - b.center);
                joint->SetConnectedBody(parent->GetComponent<engine::RigidBody>());
                o->AddComponent(joint);
            }
            bones.push_back(o);
        }
        pelvis = bones[0];
    }
};

void BM_RagdollThroughOurLayer(benchmark::State& state) {
    engine::RegisterPhysicsTypes();
    double totalNs = 0;
    long steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<LayerScene>();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < STEPS; ++i) scene->world.Frame(DT);
        totalNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        steps += STEPS;
        state.PauseTiming();
        s_layer.pelvisHeight = scene->pelvis->GetTransform().GetPosition().y;
        scene.reset();
        state.ResumeTiming();
    }
    s_layer.nsPerStep = totalNs / double(steps);
    state.counters["ns_per_step"] = s_layer.nsPerStep;
}

// ---------------------------------------------------------------------------------------------
// Bullet alone
// ---------------------------------------------------------------------------------------------

btVector3 Bt(const Vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(const engine::Quat& q) { return {q.x, q.y, q.z, q.w}; }

btScalar Damping(float drag) { return btScalar(1.0 - std::pow(1.0 / (1.0 + double(drag) * DT), 1.0 / DT)); }

struct DirectScene {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    std::vector<btRigidBody*> paddles;
    btRigidBody* pelvis = nullptr;
    double time = 0;

    btRigidBody* Add(std::unique_ptr<btCollisionShape> shape, float mass, const btTransform& pose, bool kinematic) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        info.m_startWorldTransform = pose;
        auto body = std::make_unique<btRigidBody>(info);
        if (kinematic) {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        if (mass > 0) {
            body->setSleepingThresholds(0.05f, 0.05f);
            body->setDamping(0, Damping(0.05f));  // the layer's default angular drag
        }
        world.addRigidBody(body.get());
        shapes.push_back(std::move(shape));
        bodies.push_back(std::move(body));
        return bodies.back().get();
    }

    DirectScene() {
        world.setGravity(btVector3(0, -9.81f, 0));
        Add(std::make_unique<btBoxShape>(btVector3(20, 0.5f, 20)), 0, btTransform(btQuaternion::getIdentity(), {0, -0.5f, 0}),
            false);
        for (int i = 0; i < PADDLES; ++i)
            paddles.push_back(Add(std::make_unique<btBoxShape>(Bt(PADDLE_SIZE * 0.5f)), 0,
                                  btTransform(Bt(PaddleRotation(i, 0)), Bt(PaddlePosition(i))), true));
        std::vector<btRigidBody*> bones;
        for (const Bone& b : BONES) {
            float cylinder = std::max(0.f, b.height - 2 * b.radius);
            std::unique_ptr<btCollisionShape> shape;
            switch (b.axis) {
                case engine::CapsuleAxis::X: shape = std::make_unique<btCapsuleShapeX>(b.radius, cylinder); break;
                case engine::CapsuleAxis::Y: shape = std::make_unique<btCapsuleShape>(b.radius, cylinder); break;
                case engine::CapsuleAxis::Z: shape = std::make_unique<btCapsuleShapeZ>(b.radius, cylinder); break;
            }
            Vec3 center = b.center + Vec3(0, DROP, 0);
            btTransform pose(btQuaternion::getIdentity(), Bt(center));
            btRigidBody* body = Add(std::move(shape), BONE_MASS, pose, false);
            if (b.parent >= 0) {
                btRigidBody* parent = bones[static_cast<std::size_t>(b.parent)];
                btTransform frame(btQuaternion::getIdentity(), Bt(b.joint + Vec3(0, DROP, 0)));
                auto joint = std::make_unique<btGeneric6DofSpring2Constraint>(
                    *body, *parent, pose.inverse() * frame, parent->getWorldTransform().inverse() * frame, RO_XYZ);
                for (int axis = 0; axis < 3; ++axis) joint->setLimit(axis, 0, 0);
                auto rad = [](float d) { return btScalar(d * 0.017453292519943295); };
                joint->setLimit(3, rad(LOW_X), rad(HIGH_X));
                joint->setLimit(4, -rad(LIMIT_Y), rad(LIMIT_Y));
                joint->setLimit(5, -rad(LIMIT_Z), rad(LIMIT_Z));
                world.addConstraint(joint.get(), true);
                joints.push_back(std::move(joint));
            }
            bones.push_back(body);
        }
        pelvis = bones[0];
    }

    ~DirectScene() {
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }

    void Step() {
        time += DT;
        for (int i = 0; i < PADDLES; ++i) {
            btTransform pose(Bt(PaddleRotation(i, time)), Bt(PaddlePosition(i)));
            paddles[static_cast<std::size_t>(i)]->setWorldTransform(pose);
        }
        world.stepSimulation(DT, 0);
    }
};

void BM_RagdollThroughBulletAlone(benchmark::State& state) {
    double totalNs = 0;
    long steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<DirectScene>();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < STEPS; ++i) scene->Step();
        totalNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        steps += STEPS;
        state.PauseTiming();
        s_direct.pelvisHeight = float(scene->pelvis->getWorldTransform().getOrigin().y());
        scene.reset();
        state.ResumeTiming();
    }
    s_direct.nsPerStep = totalNs / double(steps);
    state.counters["ns_per_step"] = s_direct.nsPerStep;
}

BENCHMARK(BM_RagdollThroughBulletAlone)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RagdollThroughOurLayer)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (s_layer.nsPerStep > 0 && s_direct.nsPerStep > 0) {
        std::printf("ragdoll, %d steps: our layer %.0f ns/step, Bullet alone %.0f ns/step, ratio %.3f (goal <= 1.30)\n",
                    STEPS, s_layer.nsPerStep, s_direct.nsPerStep, s_layer.nsPerStep / s_direct.nsPerStep);
        std::printf("pelvis height after the run: our layer %.3f m, Bullet alone %.3f m\n", s_layer.pelvisHeight,
                    s_direct.pelvisHeight);
    }
    return 0;
}
