// Rigid bodies, colliders, the step and write-back, triggers and contacts, ray casts, layers
// and the checks of designers' values.

#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace engine::testing {
namespace {

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterPhysicsTypes(); }

    // Builds objects from an authored document, the way scene files load.
    SceneObject* Load(const std::string& json) {
        auto built = f.assets.BuildObjectsFromText(json, "test.json");
        EXPECT_TRUE(built.Ok()) << built.ErrorText();
        if (!built.Ok()) return nullptr;
        SceneObject* first = built.Value()[0].get();
        for (auto& root : built.Value()) f.world.AttachAndActivate(root, nullptr, -1);
        return first;
    }

    SceneObject* Floor() { return MakeBox(f.world, "Floor", {0, -0.5f, 0}, {20, 1, 20}); }

    WorldFixture f;
};

TEST_F(PhysicsTest, DroppedBoxComesToRestOnTheFloorAtItsHalfHeight) {
    Floor();
    SceneObject* box = MakeBox(f.world, "Box", {0.3f, 3, -0.2f}, {1, 0.6f, 1});
    RigidBody* body = AddBody(box, 2.f);
    f.Simulate(3.0);
    Vec3 p = box->GetTransform().GetPosition();
    EXPECT_NEAR(p.y, 0.3f, 0.02f);
    EXPECT_NEAR(p.x, 0.3f, 1e-3f);
    EXPECT_NEAR(p.z, -0.2f, 1e-3f);
    EXPECT_LT(glm::length(body->GetVelocity()), 0.05f);
    EXPECT_TRUE(Near(body->GetPosition(), p, 1e-5f));
}

TEST_F(PhysicsTest, ImpulseChangesVelocityByImpulseOverMass) {
    for (float mass : {0.5f, 2.f, 10.f}) {
        SceneObject* o = MakeBox(f.world, "Body", {0, 10, 0}, {1, 1, 1});
        RigidBody* body = AddBody(o, mass);
        body->SetUseGravity(false);
        body->SetVelocity({0, 1, 0});
        body->AddImpulse({4, 0, -2});
        EXPECT_TRUE(Near(body->GetVelocity(), Vec3(4 / mass, 1, -2 / mass), 1e-5f)) << "mass " << mass;
        f.Step(3);
        EXPECT_TRUE(Near(body->GetVelocity(), Vec3(4 / mass, 1, -2 / mass), 1e-4f)) << "mass " << mass;
        f.world.Destroy(o);
        f.Step();
    }
}

TEST_F(PhysicsTest, KinematicBodiesIgnoreImpulsesAndGravityUntilSwitched) {
    SceneObject* o = MakeBox(f.world, "Body", {0, 5, 0}, {1, 1, 1});
    RigidBody* body = AddBody(o, 1.f, true);
    body->AddImpulse({10, 0, 0});
    f.Simulate(0.5);
    EXPECT_TRUE(Near(o->GetTransform().GetPosition(), {0, 5, 0}));
    body->SetKinematic(false);
    body->AddImpulse({2, 0, 0});
    EXPECT_TRUE(Near(body->GetVelocity(), {2, 0, 0}, 1e-5f));
    f.Simulate(0.5);
    EXPECT_LT(o->GetTransform().GetPosition().y, 4.f);
    EXPECT_GT(o->GetTransform().GetPosition().x, 0.5f);
}

TEST_F(PhysicsTest, DynamicBodyUnderAMovingParentWritesItsWorldPose) {
    SceneObject* parent = f.world.CreateObject("Parent");
    parent->GetTransform().SetPosition({5, 0, 0});
    parent->GetTransform().SetEulerAngles({0, 90, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    SceneObject* o = MakeBox(f.world, "Body", {5, 10, 1}, {0.5f, 0.5f, 0.5f}, parent);
    RigidBody* body = AddBody(o);
    body->SetUseGravity(false);
    body->SetVelocity({1, 0, 0});
    f.Simulate(1.0);
    Vec3 expected{5 + body->GetVelocity().x * float(f.world.GetTime().fixedTime), 10, 1};
    EXPECT_TRUE(Near(o->GetTransform().GetPosition(), expected, 1e-3f));
    EXPECT_TRUE(Near(o->GetTransform().GetPosition(), body->GetPosition(), 1e-4f));
}

TEST_F(PhysicsTest, ReparentingADynamicBodyKeepsItsWorldPose) {
    SceneObject* a = f.world.CreateObject("A");
    SceneObject* b = f.world.CreateObject("B");
    b->GetTransform().SetPosition({-3, 2, 7});
    b->GetTransform().SetEulerAngles({10, 40, 0});
    SceneObject* o = MakeBox(f.world, "Body", {1, 4, 0}, {1, 1, 1}, a);
    o->GetTransform().SetEulerAngles({0, 0, 30});
    RigidBody* body = AddBody(o);
    body->SetUseGravity(false);
    f.Step(3);
    Vec3 position = o->GetTransform().GetPosition();
    Quat rotation = o->GetTransform().GetRotation();
    o->GetTransform().SetParent(&b->GetTransform(), true);
    f.Step(3);
    EXPECT_TRUE(Near(o->GetTransform().GetPosition(), position, 1e-4f));
    EXPECT_TRUE(Near(o->GetTransform().GetRotation(), rotation, 1e-4f));
    EXPECT_TRUE(Near(body->GetVelocity(), {0, 0, 0}, 1e-5f));
}

TEST_F(PhysicsTest, TransformMovedByCodePlacesADynamicBodyAndKeepsItsVelocity) {
    SceneObject* o = MakeBox(f.world, "Body", {0, 0, 0}, {1, 1, 1});
    RigidBody* body = AddBody(o);
    body->SetUseGravity(false);
    body->SetVelocity({0, 0, 2});
    f.Step();
    o->GetTransform().SetPosition({10, 0, 0});
    f.Step();
    Vec3 p = o->GetTransform().GetPosition();
    EXPECT_NEAR(p.x, 10.f, 1e-5f);
    EXPECT_GT(p.z, 0.f);
    EXPECT_TRUE(Near(body->GetVelocity(), {0, 0, 2}, 1e-5f));
}

TEST_F(PhysicsTest, KinematicBodyMovedEveryFramePushesADynamicOne) {
    Floor();
    SceneObject* pusher = MakeBox(f.world, "Pusher", {-3, 0.5f, 0}, {1, 1, 1});
    AddBody(pusher, 1.f, true);
    SceneObject* crate = MakeBox(f.world, "Crate", {0, 0.5f, 0}, {1, 1, 1});
    AddBody(crate, 1.f);
    f.Simulate(0.5);  // let the crate settle
    for (int i = 0; i < 120; ++i) {
        pusher->GetTransform().Translate({2.f * WorldFixture::FRAME, 0, 0});
        f.Step();
    }
    // The pusher travelled 4 units to x = 1; the crate, pushed ahead of it, sits beyond.
    EXPECT_GT(crate->GetTransform().GetPosition().x, 1.8f);
    EXPECT_NEAR(pusher->GetTransform().GetPosition().x, 1.f, 1e-3f);
}

TEST_F(PhysicsTest, KinematicBodyPlacedBeforeItsFirstStepStartsThereAtRest) {
    f.Step(5);
    // Created at the origin and placed elsewhere in the same frame, as a template copy is: it
    // starts there instead of travelling there at 500 m/s through whatever is in between.
    SceneObject* copy = MakeBox(f.world, "Copy", {0, 0.5f, 0}, {1, 1, 1});
    RigidBody* body = AddBody(copy, 1.f, true);
    copy->GetTransform().SetPosition({10, 0.5f, 0});
    f.Step(1, 0.02f);
    EXPECT_TRUE(Near(body->GetPosition(), {10, 0.5f, 0}, 1e-5f));
    EXPECT_TRUE(Near(body->GetVelocity(), {0, 0, 0}, 1e-4f));
    // Later moves are motion: moving it 0.1 in a step gives it 5 m/s.
    copy->GetTransform().Translate({0.1f, 0, 0});
    f.Step(1, 0.02f);
    EXPECT_TRUE(Near(body->GetVelocity(), {5, 0, 0}, 1e-2f));
}

TEST_F(PhysicsTest, TriggerReportsOneEnterPerEntryAndOneExit) {
    SceneObject* zone = MakeBox(f.world, "Zone", {0, 0, 0}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->SetTrigger(true);
    auto* zoneCalls = zone->AddComponent<ContactRecorder>();
    // The body's own object listens too; its collider sits on a child.
    SceneObject* mover = f.world.CreateObject("Mover");
    mover->GetTransform().SetPosition({-4, 0, 0});
    AddBody(mover, 1.f, true);
    auto* moverCalls = mover->AddComponent<ContactRecorder>();
    SceneObject* part = f.world.CreateObject("Part", mover);
    part->GetTransform().SetLocalPosition({0, 0, 0});
    part->AddComponent<SphereCollider>()->SetRadius(0.5f);
    auto* partCalls = part->AddComponent<ContactRecorder>();

    f.Step(2);
    EXPECT_TRUE(zoneCalls->calls.empty());
    int stepsInside = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 80; ++i) {  // 8 units at 0.1 per frame, through the zone and out
            mover->GetTransform().Translate({pass == 0 ? 0.1f : -0.1f, 0, 0});
            f.Step();
            float x = mover->GetTransform().GetPosition().x;
            if (std::abs(x) < 1.2f) {
                ++stepsInside;
                EXPECT_EQ(zoneCalls->Count("trigger enter"), pass + 1) << "x = " << x;
            }
        }
        EXPECT_EQ(zoneCalls->Count("trigger enter"), pass + 1);
        EXPECT_EQ(zoneCalls->Count("trigger exit"), pass + 1);
    }
    EXPECT_GT(stepsInside, 30);
    EXPECT_EQ(zoneCalls->calls[0].other, "Part");
    EXPECT_EQ(moverCalls->Count("trigger enter"), 2);
    EXPECT_EQ(partCalls->Count("trigger enter"), 2);
    EXPECT_EQ(partCalls->calls[0].other, "Zone");
    EXPECT_EQ(zoneCalls->Count("contact enter"), 0);
}

TEST_F(PhysicsTest, TwoTriggersMeetingReportToBothSides) {
    SceneObject* zone = MakeBox(f.world, "Zone", {0, 0, 0}, {1, 1, 1});
    zone->GetComponent<BoxCollider>()->SetTrigger(true);
    auto* zoneCalls = zone->AddComponent<ContactRecorder>();
    SceneObject* probe = MakeBox(f.world, "Probe", {3, 0, 0}, {1, 1, 1});
    probe->GetComponent<BoxCollider>()->SetTrigger(true);
    AddBody(probe, 1.f, true);
    auto* probeCalls = probe->AddComponent<ContactRecorder>();
    for (int i = 0; i < 30; ++i) {
        probe->GetTransform().Translate({-0.1f, 0, 0});
        f.Step();
    }
    EXPECT_EQ(zoneCalls->Count("trigger enter"), 1);
    EXPECT_EQ(probeCalls->Count("trigger enter"), 1);
    EXPECT_EQ(probeCalls->calls.at(0).other, "Zone");
}

TEST_F(PhysicsTest, StaticTriggerAndStaticColliderDoNotReport) {
    SceneObject* zone = MakeBox(f.world, "Zone", {0, 0, 0}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->SetTrigger(true);
    auto* calls = zone->AddComponent<ContactRecorder>();
    MakeBox(f.world, "Wall", {0.5f, 0, 0}, {1, 1, 1});
    f.Step(5);
    EXPECT_TRUE(calls->calls.empty());
}

TEST_F(PhysicsTest, SolidContactReportsOnceWithTheOtherObjectsTagAndPoints) {
    SceneObject* floor = Floor();
    floor->SetTag("Goal");
    auto* floorCalls = floor->AddComponent<ContactRecorder>();
    SceneObject* box = MakeBox(f.world, "Ragdoll", {0, 2, 0}, {1, 1, 1});
    box->SetTag("Player");
    AddBody(box);
    auto* boxCalls = box->AddComponent<ContactRecorder>();
    f.Simulate(2.0);
    ASSERT_EQ(floorCalls->Count("contact enter"), 1);
    EXPECT_EQ(floorCalls->Count("contact exit"), 0);
    EXPECT_EQ(floorCalls->calls[0].otherTag, "Player");
    ASSERT_FALSE(floorCalls->calls[0].points.empty());
    for (const ContactPoint& p : floorCalls->calls[0].points) {
        EXPECT_TRUE(Near(p.normal, {0, -1, 0}, 1e-3f));  // from the box towards the floor
        EXPECT_NEAR(p.point.y, 0.f, 0.05f);
    }
    ASSERT_EQ(boxCalls->Count("contact enter"), 1);
    EXPECT_EQ(boxCalls->calls[0].otherTag, "Goal");
    EXPECT_TRUE(Near(boxCalls->calls[0].points.at(0).normal, {0, 1, 0}, 1e-3f));

    // Lifted clear: one exit on each side.
    box->GetComponent<RigidBody>()->SetUseGravity(false);
    box->GetTransform().SetPosition({0, 3, 0});
    f.Step(2);
    EXPECT_EQ(floorCalls->Count("contact exit"), 1);
    EXPECT_EQ(boxCalls->Count("contact exit"), 1);
}

TEST_F(PhysicsTest, CallsStillReachAnObjectDestroyedInTheSameFrame) {
    SceneObject* zone = MakeBox(f.world, "Zone", {0, 0, 0}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->SetTrigger(true);
    auto* zoneCalls = zone->AddComponent<ContactRecorder>();
    SceneObject* a = MakeBox(f.world, "A", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    AddBody(a, 1.f, true);
    auto* aCalls = a->AddComponent<ContactRecorder>();
    auto keepReadable = aCalls->shared_from_this();
    f.world.Destroy(a);  // goes at the end of this frame, after its physics step
    f.Step(1, 0.02f);
    EXPECT_EQ(zoneCalls->Count("trigger enter"), 1);
    EXPECT_EQ(aCalls->Count("trigger enter"), 1);
    f.Step(3);
    EXPECT_EQ(zoneCalls->Count("trigger exit"), 0);  // no call once one side has gone
}

TEST_F(PhysicsTest, RaycastFindsTheNearestColliderWithinDistanceAndLayerMask) {
    int platforms = Layers::NameToLayer("StandingPlatforms");
    ASSERT_GT(platforms, 0);
    SceneObject* floor = Floor();
    floor->SetLayer(platforms);
    SceneObject* crate = MakeBox(f.world, "Crate", {0, 1, 0}, {1, 1, 1});
    AddBody(crate, 1.f, true);
    SceneObject* zone = MakeBox(f.world, "Zone", {0, 3, 0}, {1, 1, 1});
    zone->GetComponent<BoxCollider>()->SetTrigger(true);

    auto hit = Physics::Raycast({0, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->GetObject(), crate);
    EXPECT_EQ(hit->rigidBody, crate->GetComponent<RigidBody>());
    EXPECT_NEAR(hit->distance, 3.5f, 1e-3f);
    EXPECT_TRUE(Near(hit->point, {0, 1.5f, 0}, 1e-3f));
    EXPECT_TRUE(Near(hit->normal, {0, 1, 0}, 1e-4f));

    hit = Physics::Raycast({0, 5, 0}, {0, -2, 0}, 10.f, 1u << platforms);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->GetObject(), floor);
    EXPECT_EQ(hit->rigidBody, nullptr);
    EXPECT_NEAR(hit->distance, 5.f, 1e-3f);

    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 4.9f, 1u << platforms));
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, 1, 0}));

    hit = Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.f, Physics::ALL_LAYERS, true);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->GetObject(), zone);

    // Moved by code since the last step: the ray sees the new place.
    crate->GetTransform().SetPosition({5, 1, 0});
    hit = Physics::Raycast({0, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->GetObject(), floor);
}

TEST_F(PhysicsTest, LayerMatrixLetsIgnoredLayersPassThrough) {
    int ragdoll = Layers::NameToLayer("Ragdoll");
    int platforms = Layers::NameToLayer("StandingPlatforms");
    ASSERT_GT(ragdoll, 0);
    ASSERT_GT(platforms, 0);
    Physics::SetLayerCollision(ragdoll, platforms, false);
    SceneObject* floor = Floor();
    floor->SetLayer(platforms);
    SceneObject* box = MakeBox(f.world, "Box", {0, 1, 0}, {1, 1, 1});
    box->SetLayer(ragdoll);
    AddBody(box);
    f.Simulate(1.0);
    Physics::SetLayerCollision(ragdoll, platforms, true);
    EXPECT_TRUE(Physics::GetLayerCollision(ragdoll, platforms));
    EXPECT_LT(box->GetTransform().GetPosition().y, -1.f);
}

TEST_F(PhysicsTest, CollidersOnChildObjectsFormOneCompoundBody) {
    Floor();
    SceneObject* root = f.world.CreateObject("Root");
    root->GetTransform().SetPosition({0, 3, 0});
    RigidBody* body = AddBody(root);
    SceneObject* left = MakeBox(f.world, "Left", {-1, 3, 0}, {1, 1, 1}, root);
    SceneObject* right = MakeBox(f.world, "Right", {1, 3, 0}, {1, 1, 1}, root);
    EXPECT_EQ(left->GetComponent<BoxCollider>()->GetAttachedRigidBody(), body);
    EXPECT_EQ(right->GetComponent<BoxCollider>()->GetAttachedRigidBody(), body);
    f.Simulate(3.0);
    // Both parts land together and rest on the floor; nothing holds the body up between them.
    EXPECT_NEAR(right->GetTransform().GetPosition().y, 0.5f, 0.02f);
    EXPECT_NEAR(left->GetTransform().GetPosition().y, 0.5f, 0.02f);
    EXPECT_NEAR(root->GetTransform().GetPosition().y, 0.5f, 0.02f);
    auto between = Physics::Raycast({0, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(between);
    EXPECT_EQ(between->collider->GetObject().GetName(), "Floor");
    auto hit = Physics::Raycast({-1, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->GetObject(), left);
    EXPECT_EQ(hit->rigidBody, body);
    // Without a body the parts are static where they are.
    f.world.DestroyImmediate(body);
    EXPECT_EQ(left->GetComponent<BoxCollider>()->GetAttachedRigidBody(), nullptr);
    f.Simulate(0.5);
    EXPECT_NEAR(left->GetTransform().GetPosition().y, 0.5f, 0.02f);
    hit = Physics::Raycast({-1, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->GetObject(), left);
    EXPECT_EQ(hit->rigidBody, nullptr);
}

TEST_F(PhysicsTest, ColliderSizeScalesWithTheObject) {
    SceneObject* o = MakeBox(f.world, "Scaled", {0, 0, 0}, {1, 1, 1});
    o->GetTransform().SetLocalScale({4, 2, 1});
    auto hit = Physics::Raycast({10, 0, 0}, {-1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, 2.f, 1e-3f);
    o->AddComponent<SphereCollider>()->SetCenter({0, 3, 0});  // radius 0.5, scaled by 4, at y = 6
    hit = Physics::Raycast({0, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 8.f, 1e-3f);
}

TEST_F(PhysicsTest, TriggerFlagSwitchesAtRunTime) {
    Floor();
    SceneObject* box = MakeBox(f.world, "Box", {0, 0.5f, 0}, {1, 1, 1});
    AddBody(box);
    f.Simulate(0.5);
    EXPECT_NEAR(box->GetTransform().GetPosition().y, 0.5f, 0.02f);
    box->GetComponent<BoxCollider>()->SetTrigger(true);
    f.Simulate(0.5);
    EXPECT_LT(box->GetTransform().GetPosition().y, -0.2f);
}

TEST_F(PhysicsTest, FitsShapesToMeshBounds) {
    Collider::SetMeshBoundsSource([](const SceneObject& o, Vec3& center, Vec3& size) {
        if (o.GetName() != "Mesh") return false;
        center = {0, 1, 0};
        size = {2, 4, 1};
        return true;
    });
    SceneObject* o = f.world.CreateObject("Mesh");
    auto* capsule = o->AddComponent<CapsuleCollider>();
    capsule->FitToBounds({0, 1, 0}, {2, 4, 1});
    EXPECT_FLOAT_EQ(capsule->GetHeight(), 4.f);
    EXPECT_FLOAT_EQ(capsule->GetRadius(), 1.f);
    LogCapture log;
    Load(R"({"objects": [{"name": "Mesh", "components": [{"type": "BoxCollider", "m_fitToMesh": true}]},
                         {"name": "Plain", "components": [{"type": "BoxCollider", "m_fitToMesh": true}]}]})");
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "m_fitToMesh"));
    ASSERT_EQ(log.Count(LogLevel::ERROR), 1);
    EXPECT_EQ(log.Entries()[0].context, "Plain");
    auto hit = Physics::Raycast({0.5f, 10, 0.2f}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 3.f, 1e-3f);
    Collider::SetMeshBoundsSource(nullptr);
}

TEST_F(PhysicsTest, BadValuesAtLoadAreNamedAndLeaveTheObjectInert) {
    struct Case {
        const char* component;
        const char* field;
    } cases[] = {
        {R"({"type": "BoxCollider", "m_size": [1, 0, 1]})", "m_size"},
        {R"({"type": "BoxCollider", "m_size": [1, 1, -2]})", "m_size"},
        {R"({"type": "SphereCollider", "m_radius": 0})", "m_radius"},
        {R"({"type": "CapsuleCollider", "m_radius": -1})", "m_radius"},
        {R"({"type": "CapsuleCollider", "m_height": 0})", "m_height"},
        {R"({"type": "BoxCollider", "m_friction": -0.5})", "m_friction"},
        {R"({"type": "SphereCollider", "m_restitution": 1.5})", "m_restitution"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        SceneObject* o = Load(std::string(R"({"objects": [{"name": "Bad", "position": [0, 2, 0], "components": [)") +
                              c.component + "]}]}");
        ASSERT_TRUE(o);
        ASSERT_EQ(log.Count(LogLevel::ERROR), 1) << c.component;
        EXPECT_TRUE(log.Contains(LogLevel::ERROR, c.field)) << log.Entries()[0].text;
        EXPECT_EQ(log.Entries()[0].context, "Bad");
        f.Step(2);
        EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0})) << c.component;
        f.world.Destroy(o);
        f.Step();
    }
}

TEST_F(PhysicsTest, DynamicBodyWithoutMassIsNamedAndStaysOutOfTheWorld) {
    Floor();
    LogCapture log;
    SceneObject* o = Load(R"({"objects": [{"name": "Heavy", "position": [0, 3, 0], "components": [
        {"type": "RigidBody", "m_mass": 0}, {"type": "BoxCollider"}]}]})");
    ASSERT_TRUE(o);
    ASSERT_EQ(log.Count(LogLevel::ERROR), 1);
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "Heavy: RigidBody.m_mass: must be a finite number"));
    RigidBody* body = o->GetComponent<RigidBody>();
    EXPECT_FALSE(body->IsSimulated());
    body->AddImpulse({1, 0, 0});
    f.Simulate(1.0);
    EXPECT_TRUE(Near(o->GetTransform().GetPosition(), {0, 3, 0}));
    // Its collider belongs to it, so it is not a static obstacle either.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 6.f));
    // A kinematic body may have no mass.
    log.Clear();
    Load(R"({"objects": [{"name": "Mover", "components": [{"type": "RigidBody", "m_mass": 0, "m_isKinematic": true}]}]})");
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0);
}

TEST_F(PhysicsTest, FrictionAndRestitutionAreEachCollidersOwn) {
    // A box pushed along the floor slides on as far as its own friction lets it.
    auto slide = [&](float friction, float z) {
        SceneObject* box = MakeBox(f.world, "Slider", {0, 0.25f, z}, {0.5f, 0.5f, 0.5f});
        box->GetComponent<BoxCollider>()->SetFriction(friction);
        AddBody(box)->SetVelocity({3, 0, 0});
        return box;
    };
    // A ball dropped on the floor bounces back up as its restitution says.
    auto drop = [&](float restitution, float z) {
        SceneObject* ball = f.world.CreateObject("Ball");
        ball->GetTransform().SetPosition({-5, 2, z});
        ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
        ball->GetComponent<SphereCollider>()->SetRestitution(restitution);
        AddBody(ball);
        return ball;
    };
    Floor();
    SceneObject* slippery = slide(0.f, -3);
    SceneObject* usual = slide(Collider::DEFAULT_FRICTION, 0);
    SceneObject* rough = slide(1.f, 3);
    SceneObject* dead = drop(0.f, -3);
    SceneObject* lively = drop(0.8f, 3);
    float deadHighest = 0.f, livelyHighest = 0.f;
    bool landed = false;
    for (int i = 0; i < 90; ++i) {
        f.Step();
        float y = lively->GetTransform().GetPosition().y;
        landed = landed || y < 0.3f;
        if (landed) {
            livelyHighest = std::max(livelyHighest, y);
            deadHighest = std::max(deadHighest, dead->GetTransform().GetPosition().y);
        }
    }
    float x0 = slippery->GetTransform().GetPosition().x, x1 = usual->GetTransform().GetPosition().x,
          x2 = rough->GetTransform().GetPosition().x;
    EXPECT_GT(x0, 4.f);  // 1.5 s at 3 m/s, nothing holding it back
    EXPECT_GT(x1, x2 + 0.3f);
    EXPECT_LT(x2, 1.2f);  // 0.5 x 1 x g stops 3 m/s within about 0.9 m
    EXPECT_TRUE(landed);
    EXPECT_GT(livelyHighest, 0.25f + 0.6f * 0.8f * 0.8f * 1.75f);  // a bounce of most of e^2 x the drop
    EXPECT_LT(deadHighest, 0.3f);
}

TEST_F(PhysicsTest, ABodyThatNeverSleepsStaysAwakeAtRest) {
    Floor();
    RigidBody* sleeper = AddBody(MakeBox(f.world, "Sleeper", {-2, 0.5f, 0}, {1, 1, 1}));
    RigidBody* watcher = AddBody(MakeBox(f.world, "Watcher", {2, 0.5f, 0}, {1, 1, 1}));
    watcher->SetNeverSleeps(true);
    f.Simulate(5.0);
    EXPECT_TRUE(sleeper->IsSleeping());
    EXPECT_FALSE(watcher->IsSleeping());
    // Allowed to sleep again, it does once it has rested for a while.
    watcher->SetNeverSleeps(false);
    f.Simulate(5.0);
    EXPECT_TRUE(watcher->IsSleeping());
    // Authored, too.
    SceneObject* o = Load(R"({"objects": [{"name": "Authored", "position": [0, 0.5, 3], "components": [
        {"type": "BoxCollider"}, {"type": "RigidBody", "m_neverSleeps": true}]}]})");
    ASSERT_TRUE(o);
    f.Simulate(5.0);
    EXPECT_FALSE(o->GetComponent<RigidBody>()->IsSleeping());
}

// A trigger whose pose relative to its body never changes, swept by the body's turning, as a
// cannon's mouth is.
TEST_F(PhysicsTest, TriggerBelowATurningBodyReportsAsTheBodyCarriesIt) {
    SceneObject* target = MakeBox(f.world, "Target", {0, 0, 3}, {1, 1, 1});
    auto* targetCalls = target->AddComponent<ContactRecorder>();
    SceneObject* cannon = f.world.CreateObject("Cannon");
    AddBody(cannon, 1.f, true);
    SceneObject* barrel = f.world.CreateObject("Barrel", cannon);
    barrel->GetTransform().SetLocalPosition({1.5f, 0, 0});
    SceneObject* mouth = f.world.CreateObject("Mouth", barrel);
    mouth->GetTransform().SetLocalPosition({1.5f, 0, 0});
    auto* trigger = mouth->AddComponent<SphereCollider>();
    trigger->SetRadius(0.4f);
    trigger->SetTrigger(true);
    auto* mouthCalls = mouth->AddComponent<ContactRecorder>();
    auto* cannonCalls = cannon->AddComponent<ContactRecorder>();

    f.Step(2);
    EXPECT_TRUE(mouthCalls->calls.empty());
    // Turning about y by -2 degrees a frame, the mouth (3 m out along x) passes through the
    // target at 90 degrees and leaves it on the far side; then it turns back.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 90; ++i) {
            cannon->GetTransform().Rotate({0, pass == 0 ? -2.f : 2.f, 0});
            f.Step();
        }
        EXPECT_EQ(mouthCalls->Count("trigger enter"), pass + 1);
        EXPECT_EQ(mouthCalls->Count("trigger exit"), pass + 1);
    }
    EXPECT_EQ(mouthCalls->calls[0].other, "Target");
    EXPECT_EQ(targetCalls->Count("trigger enter"), 2);
    EXPECT_EQ(cannonCalls->Count("trigger enter"), 2);  // the body's own object hears its triggers

    // Moving the mouth relative to the body re-poses the trigger: pulled back out of reach, it
    // no longer meets the target when the cannon points there.
    for (int i = 0; i < 45; ++i) {
        cannon->GetTransform().Rotate({0, -2.f, 0});
        f.Step();
    }
    EXPECT_EQ(mouthCalls->Count("trigger enter"), 3);
    mouth->GetTransform().SetLocalPosition({-1.5f, 0, 0});
    f.Step(2);
    EXPECT_EQ(mouthCalls->Count("trigger exit"), 3);
}

// Colliders are brought in step only when a transform that can move them changed, and the
// triggers of bodies follow them from kept poses: what changes their bodies, chains or parents
// must still reach them.
TEST_F(PhysicsTest, CollidersFollowWhatMovesThemAfterTheirHierarchyChanges) {
    auto hitAt = [&](const Vec3& above) -> SceneObject* {
        auto hit = Physics::Raycast(above + Vec3(0, 5, 0), {0, -1, 0}, 10.f, Physics::ALL_LAYERS, true);
        return hit ? &hit->collider->GetObject() : nullptr;
    };
    auto addTrigger = [](SceneObject* o) {
        auto* sphere = o->AddComponent<SphereCollider>();
        sphere->SetRadius(0.4f);
        sphere->SetTrigger(true);
    };
    SceneObject* a = f.world.CreateObject("A");
    AddBody(a, 1.f, true);
    SceneObject* mid = f.world.CreateObject("Mid", a);
    SceneObject* leaf = f.world.CreateObject("Leaf", mid);
    leaf->GetTransform().SetLocalPosition({1, 0, 0});
    addTrigger(leaf);
    SceneObject* b = f.world.CreateObject("B");
    b->GetTransform().SetPosition({10, 0, 0});
    AddBody(b, 1.f, true);
    SceneObject* plain = f.world.CreateObject("Plain");
    SceneObject* ledge = MakeBox(f.world, "Ledge", {-10, 0, 0}, {1, 1, 1}, plain);
    f.Step();
    ASSERT_EQ(hitAt({1, 0, 0}), leaf);
    ASSERT_EQ(hitAt({-10, 0, 0}), ledge);

    // Taken out from between its trigger and its body, the middle object goes in the same frame:
    // the trigger stays the body's and keeps following it.
    leaf->GetTransform().SetParent(&a->GetTransform());
    f.world.Destroy(mid);
    f.Step();
    a->GetTransform().SetPosition({0, 0, 4});
    f.Step();
    EXPECT_EQ(hitAt({1, 0, 4}), leaf);
    EXPECT_EQ(hitAt({1, 0, 0}), nullptr);

    // A trigger leaves its body and another body takes one: each follows its own body.
    f.world.DestroyImmediate(leaf->GetComponent<SphereCollider>());
    SceneObject* tip = f.world.CreateObject("Tip", b);
    tip->GetTransform().SetLocalPosition({1, 0, 0});
    addTrigger(tip);
    f.Step();
    a->GetTransform().SetPosition({0, 0, 8});
    b->GetTransform().SetPosition({10, 0, 8});
    f.Step();
    EXPECT_EQ(hitAt({1, 0, 8}), nullptr);
    EXPECT_EQ(hitAt({11, 0, 8}), tip);

    // A static collider follows a parent without a body, and a new parent after re-parenting.
    plain->GetTransform().SetPosition({0, 0, -4});
    f.Step();
    EXPECT_EQ(hitAt({-10, 0, -4}), ledge);
    SceneObject* other = f.world.CreateObject("Other");
    ledge->GetTransform().SetParent(&other->GetTransform());
    f.Step();
    EXPECT_EQ(hitAt({-10, 0, -4}), ledge);  // in step with the new parent before it moves
    other->GetTransform().SetPosition({0, 0, -8});
    f.Step();
    EXPECT_EQ(hitAt({-10, 0, -12}), ledge);
    EXPECT_EQ(hitAt({-10, 0, -4}), nullptr);
}

// Moved to another object under the same body, a trigger and a solid take the place their new
// parent gives them, in the frame they move (a body of one centred collider included).
TEST_F(PhysicsTest, CollidersReparentedUnderTheSameBodyTakeTheirNewPlace) {
    auto hitAt = [&](const Vec3& above, bool triggers) -> SceneObject* {
        auto hit = Physics::Raycast(above + Vec3(0, 5, 0), {0, -1, 0}, 10.f, Physics::ALL_LAYERS, triggers);
        return hit ? &hit->collider->GetObject() : nullptr;
    };
    for (bool trigger : {true, false}) {
        SCOPED_TRACE(trigger ? "trigger" : "solid");
        SceneObject* body = f.world.CreateObject(trigger ? "TriggerBody" : "SolidBody");
        body->GetTransform().SetPosition({trigger ? 0.f : 20.f, 0, 0});
        AddBody(body, 1.f, true);
        SceneObject* near = f.world.CreateObject("Near", body);
        SceneObject* far = f.world.CreateObject("Far", body);
        far->GetTransform().SetLocalPosition({0, 0, 3});
        SceneObject* part = f.world.CreateObject("Part", near);
        auto* sphere = part->AddComponent<SphereCollider>();
        sphere->SetRadius(0.4f);
        sphere->SetTrigger(trigger);
        f.Step();
        const Vec3 origin = body->GetTransform().GetPosition();
        ASSERT_EQ(hitAt(origin, trigger), part);

        part->GetTransform().SetParent(&far->GetTransform(), false);
        f.Step();
        EXPECT_EQ(hitAt(origin + Vec3(0, 0, 3), trigger), part);
        EXPECT_EQ(hitAt(origin, trigger), nullptr);
    }
}

// Contacts are worked out only for colliders whose objects (or bodies' objects) have a
// component that takes them; one that starts listening while touching hears the touch begin.
TEST_F(PhysicsTest, ContactsReachTheirListenersAndOnlyThem) {
    Floor();
    SceneObject* heard = MakeBox(f.world, "Heard", {-2, 0.5f, 0}, {1, 1, 1});
    AddBody(heard);
    auto* heardCalls = heard->AddComponent<ContactRecorder>();
    SceneObject* quiet = MakeBox(f.world, "Quiet", {2, 0.5f, 0}, {1, 1, 1});
    AddBody(quiet);
    // A component that takes no contact calls does not make its object a listener.
    class FrameCounter : public Component {
    public:
        int frames = 0;
        void OnFrame() override { ++frames; }
    };
    quiet->AddComponent<FrameCounter>();
    EXPECT_FALSE(quiet->GetComponent<FrameCounter>()->GetHooks() & Component::HOOK_CONTACT);
    EXPECT_TRUE(heardCalls->GetHooks() & Component::HOOK_CONTACT);
    f.Step(10);
    ASSERT_EQ(heardCalls->Count("contact enter"), 1);
    EXPECT_EQ(heardCalls->calls[0].other, "Floor");
    EXPECT_FALSE(heardCalls->calls[0].points.empty());

    // Starting to listen while resting on the floor: the next step reports the touch, with points.
    auto* lateCalls = quiet->AddComponent<ContactRecorder>();
    f.Step(2);  // a frame of 1/60 s holds one physics step or none
    ASSERT_EQ(lateCalls->Count("contact enter"), 1);
    EXPECT_FALSE(lateCalls->calls[0].points.empty());
    // A listener disabled and enabled again while the touch goes on hears nothing new.
    lateCalls->SetEnabled(false);
    f.Step(3);
    lateCalls->SetEnabled(true);
    f.Step(3);
    EXPECT_EQ(lateCalls->calls.size(), 1u);
    // Lifted off the floor, both hear the touch end.
    for (SceneObject* o : {heard, quiet}) o->GetTransform().SetPosition(o->GetTransform().GetPosition() + Vec3(0, 3, 0));
    f.Step(2);
    EXPECT_EQ(heardCalls->Count("contact exit"), 1);
    EXPECT_EQ(lateCalls->Count("contact exit"), 1);
}

TEST(PhysicsSettingsTest, ProjectSettingsNameTheLayersAndBadSettingsAreNamed) {
    RegisterPhysicsTypes();
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_GT(Layers::NameToLayer("StandingPlatforms"), 0);

    struct Case {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"type": "PhysicsSettings", "m_layers": ["Ground"]})", "\"Default\""},
        {R"({"type": "PhysicsSettings", "m_layers": ["Default", "A", "A"]})", "m_layers[2]"},
        {R"({"type": "PhysicsSettings", "m_ignoredCollisions": [["Default", "Nope"]]})", "unknown layer \"Nope\""},
        {R"({"type": "PhysicsSettings", "m_ignoredCollisions": [["Default"]]})", "m_ignoredCollisions[0]"},
    };
    WorldFixture f;
    int n = 0;
    for (const Case& c : cases) {
        std::string name = "Bad" + std::to_string(n++);
        std::ofstream(f.TempDir() / (name + ".json")) << c.json;
        AssetDatabase assets({f.TempDir()});
        LogCapture log;
        EXPECT_FALSE(Physics::LoadSettings(assets, name));
        EXPECT_TRUE(log.Contains(LogLevel::ERROR, c.error)) << c.json;
        EXPECT_TRUE(log.Contains(LogLevel::ERROR, name)) << c.json;
    }
    EXPECT_GT(Layers::NameToLayer("StandingPlatforms"), 0);  // a failed load changes nothing
}

}  // namespace
}  // namespace engine::testing
