// The same inputs give bit-identical results.

#include <cstring>

#include <gtest/gtest.h>

#include "engine/physics/Joints.h"
#include "engine/physics/PhysicsTypes.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace engine::testing {
namespace {

// Every pose of a busy scene (a pile, a jointed chain, a kinematic pusher), frame by frame.
std::vector<float> RunBusyScene() {
    // Each call builds its own world, so the second run starts from the same state as the first.
    WorldFixture f;
    MakeBox(f.world, "Floor", {0, -0.5f, 0}, {30, 1, 30});
    std::vector<SceneObject*> watched;
    for (int i = 0; i < 12; ++i) {
        // Twelve crates stacked from y 0.6 to 12.7, shifted and turned by index rather than at
        // random, so both runs build the same pile.
        SceneObject* o = MakeBox(f.world, "Crate", {0.3f * float(i % 3), 0.6f + 1.1f * float(i), 0.2f * float(i % 2)},
                                 {1, 1, 1});
        o->GetTransform().SetEulerAngles({7.f * float(i), 11.f * float(i), 0});
        // Crates 0, 3, 6 and 9 also carry an off-centre sphere.
        if (i % 3 == 0) o->AddComponent<SphereCollider>()->SetCenter({0, 0.5f, 0});
        AddBody(o, 1.f + 0.25f * float(i));
        watched.push_back(o);
    }
    SceneObject* top = MakeBox(f.world, "Top", {4, 6, 0}, {0.2f, 0.2f, 0.2f});
    RigidBody* previous = AddBody(top, 1.f, true);
    SceneObject* parent = top;
    for (int i = 0; i < 5; ++i) {
        SceneObject* link = MakeBox(f.world, "Link", {4.5f + float(i), 6, 0}, {0.9f, 0.2f, 0.2f}, parent);
        RigidBody* body = AddBody(link);
        auto joint = std::make_shared<ConfigurableJoint>();
        joint->SetAllMotions(JointMotion::LOCKED);
        joint->SetMotion(ConfigurableJoint::ANGULAR_Z, JointMotion::FREE);
        joint->SetMotion(ConfigurableJoint::ANGULAR_Y, JointMotion::LIMITED);
        joint->SetAngularYLimit(20.f);
        // Half a unit back from the link's centre, which is where the joint sits: the first link
        // at x 4.5 is held at 4, the place of Top.
        joint->SetAnchor({-0.5f, 0, 0});
        joint->SetConnectedBody(previous);
        link->AddComponent(joint);
        previous = body;
        parent = link;
        watched.push_back(link);
    }
    SceneObject* pusher = MakeBox(f.world, "Pusher", {-6, 0.5f, 0}, {1, 1, 3});
    AddBody(pusher, 1.f, true);
    std::vector<float> poses;
    for (int frame = 0; frame < 300; ++frame) {
        // Over 300 frames the pusher covers 9 units, from x -6 to 3, and so passes through where
        // the crates land.
        pusher->GetTransform().Translate({0.03f, 0, 0});
        f.Step();
        for (SceneObject* o : watched) {
            Vec3 p = o->GetTransform().GetPosition();
            Quat q = o->GetTransform().GetRotation();
            // Seven floats per object, in this order; the index arithmetic in the test below
            // depends on it.
            poses.insert(poses.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
        }
    }
    return poses;
}

TEST(DeterminismTest, TwoRunsGiveTheSamePosesBitForBit) {
    RegisterPhysicsTypes();
    std::vector<float> first = RunBusyScene();
    std::vector<float> second = RunBusyScene();
    ASSERT_EQ(first.size(), second.size());
    // Compares bits, not values: == would take 0 and -0 as equal and would fail on identical NaNs.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // The scene did move: the chain's end swung down from its start at y = 6.
    std::size_t lastFrame = first.size() - 7 * 17;
    // Twelve crates and five links make 17 objects of 7 floats, so the last frame is the final 119
    // floats. Object 16 is the last link, and offset 1 is its y.
    EXPECT_LT(first[lastFrame + 16 * 7 + 1], 5.f);
}

}  // namespace
}  // namespace engine::testing
