// What our physics layer costs over Bullet alone: an 11-capsule ragdoll with 10 configurable
// joints falls onto a floor among five swinging kinematic paddles, 2,000 steps of 0.02 s, once
// through scene objects and components and once built on Bullet directly with the same bodies,
// shapes, joints and settings. The two run interleaved, repetition after repetition (the order
// alternating), so that drift of the machine reaches both alike; prints ns per step of each and
// their ratio, from the minimum and from the median of the repetitions.
//
// Usage: engine_physics_bench [repetitions]   (default 11)
// This file includes Bullet on purpose: it is the reference the layer is measured against.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "BenchScenes.h"
#include "engine/physics/PhysicsTypes.h"

namespace {

using engine::Vec3;

// 2,000 steps of 0.02 s simulate 40 s, so the average covers the fall and a long stretch after it.
constexpr int STEPS = 2000;
constexpr float DT = 0.02f;
constexpr float DROP = 2.f;  // the ragdoll starts this far above its standing pose

using bench::BONE_MASS;
using bench::BONES;
using bench::Bone;
using bench::HIGH_X;
using bench::LIMIT_Y;
using bench::LIMIT_Z;
using bench::LOW_X;

constexpr int PADDLES = 5;
const Vec3 PADDLE_SIZE{2.f, 0.2f, 0.4f};
// Places the paddles 1 m apart in x, from -2 to 2, with z alternating between -0.3 and 0.3. Paddle
// 3 stands at (1, 0.3, 0.3).
Vec3 PaddlePosition(int i) { return {-2.f + float(i), 0.3f, 0.6f * float(i % 2) - 0.3f}; }
// Paddles sweep about the vertical axis, out of phase with each other.
float PaddleAngle(int i, double t) { return float(1.0471975 * std::sin(2.0 * t + i)); }

engine::Quat PaddleRotation(int i, double t) { return glm::angleAxis(PaddleAngle(i, t), Vec3(0, 1, 0)); }

// The height is printed so that a reader can see whether the two simulations ended alike; no code
// compares them.
struct Result {
    double nsPerStep = 0;
    float pelvisHeight = 0;
};

// ---------------------------------------------------------------------------------------------
// Through our layer
// ---------------------------------------------------------------------------------------------

class Paddle : public engine::Component {
public:
    int index = 0;
    void OnPhysicsStep() override {
        // The pose depends on the physics clock alone, not on how frames are timed.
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
        // SetSize takes full extents, whereas btBoxShape takes halves: this box is the (20, 0.5,
        // 20) one in DirectScene. Its centre at -0.5 puts the top at y = 0.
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
        pelvis = bench::BuildRagdoll(world, Vec3(0, DROP, 0));
    }
};

Result RunThroughOurLayer() {
    auto scene = std::make_unique<LayerScene>();
    // The clock starts once the scene is built and is read before the scene is destroyed, so only
    // stepping is timed.
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < STEPS; ++i) scene->world.Frame(DT);
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    return {ns / STEPS, scene->pelvis->GetTransform().GetPosition().y};
}

// ---------------------------------------------------------------------------------------------
// Bullet alone
// ---------------------------------------------------------------------------------------------

btVector3 Bt(const Vec3& v) { return {v.x, v.y, v.z}; }
// btQuaternion takes w last; passing the components by name avoids depending on the order in the
// engine's type.
btQuaternion Bt(const engine::Quat& q) { return {q.x, q.y, q.z, q.w}; }

// Turns a drag applied per step as a factor 1 / (1 + drag * DT) into Bullet's damping, the
// fraction of velocity lost per second. Drag 0.05 gives 1 / 1.001 per step; over 50 steps that
// leaves 0.951, so the damping is about 0.049.
btScalar Damping(float drag) { return btScalar(1.0 - std::pow(1.0 / (1.0 + double(drag) * DT), 1.0 / DT)); }

// Member order matters: the world keeps pointers to the four objects above it, so they must be
// built first and destroyed last. Shapes, bodies and joints are owned here, not by the world,
// which only refers to them.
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

    // Mass 0 makes a body immovable by forces, for the floor and the paddles alike, and leaves its
    // inertia at zero. The returned pointer stays valid when the vectors grow, because they hold
    // owning pointers rather than the bodies.
    btRigidBody* Add(std::unique_ptr<btCollisionShape> shape, float mass, const btTransform& pose, bool kinematic) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        // Without a motion state, Bullet takes the starting pose from this field.
        info.m_startWorldTransform = pose;
        auto body = std::make_unique<btRigidBody>(info);
        if (kinematic) {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // A sleeping paddle would stop being treated as moving, so deactivation is turned off
            // for it.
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
            // Bullet's capsule height excludes the round ends, while the bone's height includes
            // them. The pelvis has 0.4 - 2 * 0.15 = 0.1; a height below the diameter is clamped to
            // 0, which leaves a sphere.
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
                // Works because BONES lists each parent before its children; reordering the table
                // could index past the end.
                btRigidBody* parent = bones[static_cast<std::size_t>(b.parent)];
                // The joint frame is given in world space and then expressed in each body's own
                // space. For the head that is y = 1.62 - 1.8 = -0.18, and 1.62 - 1.35 = 0.27 in
                // the spine; DROP cancels out.
                btTransform frame(btQuaternion::getIdentity(), Bt(b.joint + Vec3(0, DROP, 0)));
                auto joint = std::make_unique<btGeneric6DofSpring2Constraint>(
                    *body, *parent, pose.inverse() * frame, parent->getWorldTransform().inverse() * frame, RO_XYZ);
                // Axes 0 to 2 are the linear ones, and equal limits lock them. Axes 3 to 5 are the
                // angular ones, in radians.
                for (int axis = 0; axis < 3; ++axis) joint->setLimit(axis, 0, 0);
                auto rad = [](float d) { return btScalar(d * 0.017453292519943295); };
                joint->setLimit(3, rad(LOW_X), rad(HIGH_X));
                joint->setLimit(4, -rad(LIMIT_Y), rad(LIMIT_Y));
                joint->setLimit(5, -rad(LIMIT_Z), rad(LIMIT_Z));
                // The true flag stops the two jointed bodies from colliding with each other, as
                // their capsules overlap or nearly touch at the joint.
                world.addConstraint(joint.get(), true);
                joints.push_back(std::move(joint));
            }
            bones.push_back(body);
        }
        pelvis = bones[0];
    }

    // Runs while the members still exist. Joints leave the world before the bodies they refer to,
    // and both leave before their owners free them.
    ~DirectScene() {
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }

    void Step() {
        // Time advances first, so the first step moves the paddles from their pose at 0 to the one
        // at 0.02 s.
        time += DT;
        for (int i = 0; i < PADDLES; ++i) {
            btTransform pose(Bt(PaddleRotation(i, time)), Bt(PaddlePosition(i)));
            paddles[static_cast<std::size_t>(i)]->setWorldTransform(pose);
        }
        // With 0 substeps Bullet takes a single step of exactly DT, with no accumulator or
        // interpolation.
        world.stepSimulation(DT, 0);
    }
};

Result RunThroughBulletAlone() {
    auto scene = std::make_unique<DirectScene>();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < STEPS; ++i) scene->Step();
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    return {ns / STEPS, float(scene->pelvis->getWorldTransform().getOrigin().y())};
}

double Min(std::vector<double> v) { return *std::min_element(v.begin(), v.end()); }
// Takes a copy, so sorting leaves the caller's order alone. An even count averages the middle
// pair: 3, 1, 4, 2 gives 2.5. The list must not be empty, which main ensures by running at least
// once.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is not a number parses as 0 and is raised to 1, as are negative counts.
    int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    engine::RegisterPhysicsTypes();
    std::vector<double> layer, direct;
    Result lastLayer, lastDirect;
    for (int r = 0; r < repetitions; ++r) {
        // Even repetitions run Bullet first and odd ones the layer, so neither always gets the
        // warmer or cooler machine.
        if (r % 2) {
            lastLayer = RunThroughOurLayer();
            lastDirect = RunThroughBulletAlone();
        } else {
            lastDirect = RunThroughBulletAlone();
            lastLayer = RunThroughOurLayer();
        }
        layer.push_back(lastLayer.nsPerStep);
        direct.push_back(lastDirect.nsPerStep);
    }
    // Each minimum is found separately, so the ratio may compare two different repetitions.
    std::printf("ragdoll layer/Bullet %d steps x %d: min   layer %.0f ns/step  Bullet %.0f ns/step  ratio %.3f\n", STEPS,
                repetitions, Min(layer), Min(direct), Min(layer) / Min(direct));
    std::printf("ragdoll layer/Bullet %d steps x %d: median layer %.0f ns/step  Bullet %.0f ns/step  ratio %.3f\n",
                STEPS, repetitions, Median(layer), Median(direct), Median(layer) / Median(direct));
    // These heights come from the last repetition only.
    std::printf("ragdoll pelvis height after the run: layer %.3f m, Bullet alone %.3f m\n", lastLayer.pelvisHeight,
                lastDirect.pelvisHeight);
    return 0;
}
