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
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "m_mass"));
    EXPECT_EQ(log.Entries()[0].context, "Heavy");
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
