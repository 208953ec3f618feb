// Configurable and hinge joints: locked and freed motions, limits, run-time changes, bad values.

#include <gtest/gtest.h>

#include "engine/physics/Joints.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace engine::testing {
namespace {

class JointTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPhysicsTypes();
        anchor = MakeBox(f.world, "Anchor", {0, 5, 0}, {0.2f, 0.2f, 0.2f});
        anchorBody = AddBody(anchor, 1.f, true);
        arm = MakeBox(f.world, "Arm", {1, 5, 0}, {1.6f, 0.2f, 0.2f});
        AddBody(arm, 2.f);
    }

    // A joint on the arm, set up before it goes live, joined to the anchor.
    template <class T, class Setup>
    T* Join(Setup setup) {
        auto joint = std::make_shared<T>();
        joint->SetAnchor({-1, 0, 0});  // at the anchor body, in the arm's coordinates
        joint->SetConnectedBody(anchorBody);
        setup(*joint);
        arm->AddComponent(joint);
        return joint.get();
    }

    // The arm's pose in the anchor's frame.
    Vec3 RelativePosition() const {
        return anchor->GetTransform().InverseTransformPoint(arm->GetTransform().GetPosition());
    }
    Quat RelativeRotation() const {
        return glm::inverse(anchor->GetTransform().GetRotation()) * arm->GetTransform().GetRotation();
    }
    float ArmAngleDegrees() const {
        Vec3 d = arm->GetTransform().GetPosition() - anchor->GetTransform().GetPosition();
        return glm::degrees(std::atan2(d.y, d.x));
    }

    WorldFixture f;
    SceneObject* anchor = nullptr;
    RigidBody* anchorBody = nullptr;
    SceneObject* arm = nullptr;
};

TEST_F(JointTest, AllMotionsLockedHoldTheRelativePoseAndFreedRotationsSwing) {
    auto* joint = Join<ConfigurableJoint>([](ConfigurableJoint& j) { j.SetAllMotions(JointMotion::LOCKED); });
    // The anchor is a kinematic body that moves and turns: the arm goes with it, gravity or not.
    Vec3 position = RelativePosition();
    Quat rotation = RelativeRotation();
    for (int i = 0; i < 120; ++i) {
        anchor->GetTransform().Translate({0.01f, 0, 0});
        anchor->GetTransform().Rotate({0, 0.5f, 0});
        f.Step();
        // While it moves the arm trails by up to a physics step of the anchor's motion.
        ASSERT_TRUE(Near(RelativePosition(), position, 0.03f)) << "frame " << i;
    }
    f.Step(60);  // at rest again, the solver takes out the lag
    EXPECT_TRUE(Near(RelativePosition(), position, 0.005f));
    EXPECT_TRUE(Near(RelativeRotation(), rotation, 0.005f))
        << glm::degrees(glm::angle(glm::inverse(RelativeRotation()) * rotation)) << " degrees";

    // Free rotations make a ball joint at the anchor: the arm swings down and keeps its
    // distance from the anchor point.
    for (auto m : {ConfigurableJoint::ANGULAR_X, ConfigurableJoint::ANGULAR_Y, ConfigurableJoint::ANGULAR_Z})
        joint->SetMotion(m, JointMotion::FREE);
    float startY = arm->GetTransform().GetPosition().y;
    f.Simulate(0.5);
    EXPECT_LT(arm->GetTransform().GetPosition().y, startY - 0.3f);
    EXPECT_NEAR(glm::length(arm->GetTransform().GetPosition() - anchor->GetTransform().GetPosition()),
                glm::length(position), 0.03f);

    // Everything free: nothing holds it any more.
    joint->SetAllMotions(JointMotion::FREE);
    f.Simulate(1.0);
    EXPECT_LT(arm->GetTransform().GetPosition().y, 0.f);
}

TEST_F(JointTest, LimitedMotionStopsAtItsLimit) {
    Join<ConfigurableJoint>([](ConfigurableJoint& j) {
        j.SetAllMotions(JointMotion::LOCKED);
        j.SetMotion(ConfigurableJoint::ANGULAR_Z, JointMotion::LIMITED);
        j.SetAngularZLimit(30.f);
    });
    f.Simulate(2.0);
    EXPECT_NEAR(ArmAngleDegrees(), -30.f, 1.5f);
}

// Each limited rotation stops at its own low and high angle: gravity swings the arm down
// (negative about world z, by the right-hand rule) and, turned upwards, up. The secondary axis
// decides which of the joint's axes world z is.
TEST_F(JointTest, AsymmetricLimitsHoldOnEachAxisAndTheSecondaryAxisPicksIt) {
    struct Case {
        const char* name;
        ConfigurableJoint::Motion motion;
        Vec3 secondaryAxis;
        float low, high;
    } cases[] = {
        {"about z", ConfigurableJoint::ANGULAR_Z, {0, 1, 0}, -50.f, 10.f},
        {"about y, secondary axis along world z", ConfigurableJoint::ANGULAR_Y, {0, 0, 1}, -15.f, 40.f},
    };
    const Vec3 gravity = Physics::GetGravity();
    for (const Case& c : cases) {
        auto* joint = Join<ConfigurableJoint>([&](ConfigurableJoint& j) {
            j.SetAllMotions(JointMotion::LOCKED);
            j.SetSecondaryAxis(c.secondaryAxis);
            j.SetMotion(c.motion, JointMotion::LIMITED);
            if (c.motion == ConfigurableJoint::ANGULAR_Z)
                j.SetAngularZLimits(c.high, c.low);  // either order
            else
                j.SetAngularYLimits(c.low, c.high);
        });
        f.Simulate(2.0);
        EXPECT_NEAR(ArmAngleDegrees(), c.low, 1.5f) << c.name;
        Physics::SetGravity(-gravity);
        f.Simulate(2.0);
        EXPECT_NEAR(ArmAngleDegrees(), c.high, 1.5f) << c.name;
        Physics::SetGravity(gravity);
        f.world.DestroyImmediate(joint);
        arm->GetTransform().SetPositionAndRotation({1, 5, 0}, Quat(1, 0, 0, 0));
        arm->GetComponent<RigidBody>()->SetVelocity(Vec3(0.f));
        arm->GetComponent<RigidBody>()->SetAngularVelocity(Vec3(0.f));
        f.Step();
    }
}

TEST_F(JointTest, HingeTurnsAboutItsAxisWithinItsLimits) {
    auto* hinge = Join<HingeJoint>([](HingeJoint& j) {
        j.SetAxis({0, 0, 1});
        j.SetLimits(true, -45.f, 45.f);
    });
    f.Simulate(2.0);
    Vec3 p = arm->GetTransform().GetPosition();
    EXPECT_NEAR(p.z, 0.f, 1e-3f);  // stays in the plane across the axis
    EXPECT_NEAR(ArmAngleDegrees(), -45.f, 1.5f);
    // Without limits it swings on, through the bottom and up the other side.
    hinge->SetLimits(false, 0.f, 0.f);
    float lowest = 0.f;
    for (int i = 0; i < 120; ++i) {
        f.Step();
        float a = ArmAngleDegrees();
        lowest = std::min(lowest, a > 90.f ? a - 360.f : a);
        EXPECT_NEAR(arm->GetTransform().GetPosition().z, 0.f, 1e-3f);
    }
    EXPECT_LT(lowest, -110.f);
}

TEST(JointLoadTest, AuthoredJointJoinsBodiesAndAMissingConnectedBodyIsNamed) {
    RegisterPhysicsTypes();
    WorldFixture f;
    auto load = [&](const char* json) {
        auto built = f.assets.BuildObjectsFromText(json, "test.json");
        EXPECT_TRUE(built.Ok()) << built.ErrorText();
        for (auto& root : built.Value()) f.world.AttachAndActivate(root, nullptr, -1);
        return built.Value()[0].get();
    };
    LogCapture log;
    SceneObject* chain = load(R"({"objects": [{"name": "Top", "position": [0, 5, 0],
        "components": [{"type": "RigidBody", "m_isKinematic": true}],
        "children": [{"name": "Link", "position": [0, -1, 0],
            "components": [{"type": "RigidBody"}, {"type": "SphereCollider", "m_radius": 0.2},
                           {"type": "ConfigurableJoint", "m_connectedBody": "Top", "m_anchor": [0, 1, 0],
                            "m_xMotion": "LOCKED", "m_yMotion": "LOCKED", "m_zMotion": "LOCKED"}]}]}]})");
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0);
    SceneObject* link = chain->GetTransform().Find("Link")->GetObject().GetRef().Get();
    link->GetComponent<RigidBody>()->AddImpulse({1, 0, 0});
    // A pendulum of length 1 hanging from the top.
    float widest = 0.f;
    for (int i = 0; i < 60; ++i) {
        f.Step();
        EXPECT_NEAR(glm::length(link->GetTransform().GetPosition() - Vec3(0, 5, 0)), 1.f, 0.02f);
        widest = std::max(widest, link->GetTransform().GetPosition().x);
    }
    EXPECT_GT(widest, 0.25f);

    struct Case {
        const char* components;
        const char* error;
    } cases[] = {
        {R"([{"type": "RigidBody"}, {"type": "ConfigurableJoint"}])", "m_connectedBody is missing"},
        {R"([{"type": "RigidBody"}, {"type": "HingeJoint"}])", "m_connectedBody is missing"},
        {R"([{"type": "ConfigurableJoint", "m_connectedBody": "Other"}])", "needs a RigidBody"},
        {R"([{"type": "RigidBody"}, {"type": "ConfigurableJoint", "m_connectedBody": "Other",
              "m_lowAngularZLimit": 30, "m_highAngularZLimit": -30}])",
         "m_lowAngularZLimit"},
        {R"([{"type": "RigidBody"}, {"type": "ConfigurableJoint", "m_connectedBody": "Other",
              "m_highAngularYLimit": 120}])",
         "m_highAngularYLimit"},
    };
    for (const Case& c : cases) {
        log.Clear();
        std::string json = std::string(R"({"objects": [{"name": "Joined", "components": )") + c.components +
                           R"(}, {"name": "Other", "components": [{"type": "RigidBody"}]}]})";
        load(json.c_str());
        ASSERT_EQ(log.Count(LogLevel::ERROR), 1) << c.components;
        EXPECT_TRUE(log.Contains(LogLevel::ERROR, c.error)) << log.Entries()[0].text;
        EXPECT_EQ(log.Entries()[0].context, "Joined");
        f.Step(3);  // steps as usual
    }
}

}  // namespace
}  // namespace engine::testing
