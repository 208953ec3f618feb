#include <cmath>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/Cannon.h"
#include "game/CannonFuse.h"
#include "game/GameplayEvents.h"
#include "game/LevelManager.h"
#include "game/Ragdoll.h"

namespace GameTest {
namespace {

using engine::Vec3;
using engine::testing::Near;

float AngleZ(const engine::Transform& t) {
    float z = t.GetEulerAngles().z;
    return z > 180.f ? z - 360.f : z;
}

class Cannons : public GameFixture {
protected:
    void SetUp() override {
        GameplayEvents::RagdollEnteredCannon += GameplayEvents::CannonDelegate(this, &Cannons::OnEntered);
        GameplayEvents::RagdollLeftCannon += GameplayEvents::CannonDelegate(this, &Cannons::OnLeft);
    }
    void TearDown() override {
        GameplayEvents::RagdollEnteredCannon -= GameplayEvents::CannonDelegate(this, &Cannons::OnEntered);
        GameplayEvents::RagdollLeftCannon -= GameplayEvents::CannonDelegate(this, &Cannons::OnLeft);
    }
    void OnEntered(Cannon* c) { entered.push_back(c); }
    void OnLeft(Cannon* c) { left.push_back(c); }

    // A level manager whose active level spawns the physical test ragdoll.
    Level* StartLevel() {
        auto* o = Inactive("LevelManager");
        auto* m = o->AddComponent<LevelManager>();
        m->m_levels = {Template("GameTest/Levels/CannonLevel"), Template("GameTest/Levels/CannonLevel")};
        m->m_levelRepeatBuffer = 1;
        o->SetActive(true);
        f.Step();
        return m->ActiveLevel();
    }
    Cannon* MakeCannon(Vec3 position, float angleZ, float moveAngle = 0.f, float speed = 0.f) {
        auto* o = Inactive("Cannon");
        o->GetTransform().SetPosition(position);
        o->GetTransform().SetEulerAngles({0, 0, angleZ});
        auto* c = o->AddComponent<Cannon>();
        c->m_cannonMoveAngle = moveAngle;
        c->m_cameraRotationSpeed = speed;
        o->SetActive(true);
        return c;
    }
    engine::SceneObject* Visitor(const std::string& tag) {
        auto* o = f.world.CreateObject("Visitor");
        o->SetTag(tag);
        o->AddComponent<engine::SphereCollider>();
        return o;
    }

    std::vector<Cannon*> entered, left;
};

TEST_F(Cannons, ASwingingCannonFollowsTheSharedClockAboutItsStartAngle) {
    Cannon* c = MakeCannon({0, 0, 0}, 90, 30, 2);
    for (int frame = 0; frame < 90; ++frame) {
        f.Step();
        const double t = f.world.GetTime().gameTime;
        ASSERT_NEAR(AngleZ(c->GetTransform()), 90 + 30 * std::sin(2 * t), 1e-2) << "t = " << t;
    }
    EXPECT_FLOAT_EQ(c->StartAngle(), 90);
    // A second cannon created later swings in phase with the first: same clock, same speed.
    Cannon* late = MakeCannon({5, 0, 0}, 90, 30, 2);
    f.Step(2);
    EXPECT_NEAR(AngleZ(late->GetTransform()), AngleZ(c->GetTransform()), 1e-3);
}

TEST_F(Cannons, ACannonOfAFullTurnOrMoreSpinsAboutItsOwnAxis) {
    Cannon* c = MakeCannon({0, 0, 0}, 0, 720, 0.5f);
    engine::Transform& t = c->GetTransform();
    f.Step(15);  // a quarter second: -45 degrees at -180 degrees per second
    EXPECT_NEAR(AngleZ(t), -45, 1e-2);
    f.Step(15);
    EXPECT_NEAR(AngleZ(t), -90, 1e-2);
}

TEST_F(Cannons, ACaptureHoldsAFreshRagdollUpAlongTheBarrelAndAnnouncesIt) {
    Level* level = StartLevel();
    ASSERT_NE(level, nullptr);
    Cannon* c = MakeCannon({3, 4, 0}, 30);
    f.Step();
    engine::SceneObject* spawned = level->ActiveRagdoll();
    ASSERT_NE(spawned, nullptr);
    engine::Ref<engine::SceneObject> captured = spawned->GetRef();
    auto* capturedRagdoll = spawned->GetComponent<Ragdoll>();
    auto* collider = spawned->GetComponent<engine::Collider>();

    c->OnTriggerEntered(*collider);
    EXPECT_TRUE(c->IsFull());
    EXPECT_EQ(entered, std::vector<Cannon*>{c});
    EXPECT_TRUE(captured->IsBeingDestroyed());
    engine::SceneObject* held = c->HeldRagdoll();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetParent(), &c->GetObject());
    EXPECT_TRUE(Near(held->GetTransform().GetPosition(), {3, 4, 0}));
    EXPECT_TRUE(Near(held->GetTransform().Up(), c->GetTransform().Up()));
    // Both the captured ragdoll and the copy took the barrel pose in the same frame.
    EXPECT_TRUE(capturedRagdoll->GetObject().GetComponent<engine::RigidBody>()->IsKinematic());
    EXPECT_TRUE(held->GetComponent<engine::RigidBody>()->IsKinematic());
    f.Step();
    EXPECT_FALSE(captured);
    EXPECT_EQ(f.world.FindObjectsOfType<Ragdoll>().size(), 1u);

    // A second visitor while full, and one with another tag, are ignored.
    Cannon* empty = MakeCannon({-3, 4, 0}, 0);
    engine::SceneObject* stranger = Visitor("Untagged");
    empty->OnTriggerEntered(*stranger->GetComponent<engine::Collider>());
    engine::SceneObject* another = Visitor("Player");
    c->OnTriggerEntered(*another->GetComponent<engine::Collider>());
    EXPECT_FALSE(empty->IsFull());
    EXPECT_FALSE(stranger->IsBeingDestroyed());
    EXPECT_FALSE(another->IsBeingDestroyed());
    EXPECT_EQ(entered.size(), 1u);
}

TEST_F(Cannons, TheLaunchPushesRootAndHipsOnceAlongTheBarrelAndRefusesCapturesForATenthOfASecond) {
    Level* level = StartLevel();
    Cannon* c = MakeCannon({3, 4, 0}, 90);  // up points along -x
    f.Step();
    c->OnTriggerEntered(*level->ActiveRagdoll()->GetComponent<engine::Collider>());
    f.Step(5);  // held still in the barrel for a while
    engine::SceneObject* held = c->HeldRagdoll();
    auto* root = held->GetComponent<engine::RigidBody>();
    auto* hips = held->GetComponent<Ragdoll>()->HipsRigidBody();
    ASSERT_TRUE(root && hips);

    c->FireCannon();  // no animator: the fire is refused loudly, but the ragdoll still goes limp
    EXPECT_EQ(left, std::vector<Cannon*>{c});
    EXPECT_TRUE(c->IsFull());
    EXPECT_FALSE(root->IsKinematic());
    EXPECT_EQ(held->GetParent(), &c->GetObject());  // still in the barrel until the firing moment

    c->OnCannonFired();
    EXPECT_FALSE(c->IsFull());
    EXPECT_TRUE(c->IsJustFired());
    EXPECT_EQ(held->GetParent(), &level->GetObject());
    EXPECT_FALSE(hips->IsKinematic());
    // Default force 500 along the barrel's up (-x), once on each body: velocity = impulse / mass.
    EXPECT_TRUE(Near(root->GetVelocity(), Vec3(-500.f / 2.f, 0, 0), 1e-2f));
    EXPECT_TRUE(Near(hips->GetVelocity(), Vec3(-500.f / 4.f, 0, 0), 1e-2f));
    c->OnCannonFired();  // a second firing moment with an empty barrel launches nothing
    EXPECT_TRUE(Near(root->GetVelocity(), Vec3(-500.f / 2.f, 0, 0), 1e-2f));

    // The launched ragdoll passing back through the barrel within 0.1 s is not captured again.
    f.Step(3);
    c->OnTriggerEntered(*held->GetComponent<engine::Collider>());
    EXPECT_FALSE(c->IsFull());
    f.Step(4);
    EXPECT_FALSE(c->IsJustFired());
    c->OnTriggerEntered(*held->GetComponent<engine::Collider>());
    EXPECT_TRUE(c->IsFull());
}

TEST_F(Cannons, WithoutAnActiveLevelTheRagdollIsNotSwallowed) {
    Cannon* c = MakeCannon({0, 0, 0}, 0);
    engine::SceneObject* visitor = Visitor("Player");
    engine::LogCapture log;
    c->OnTriggerEntered(*visitor->GetComponent<engine::Collider>());
    EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "no active level"));
    EXPECT_FALSE(visitor->IsBeingDestroyed());
    EXPECT_FALSE(c->IsFull());
    EXPECT_TRUE(entered.empty());
}

TEST_F(Cannons, ALimpRagdollFallingIntoTheTriggerIsCaughtByPhysics) {
    Level* level = StartLevel();
    Cannon* c = MakeCannon({-20, -4, 0}, 0);
    auto* trigger = c->GetObject().AddComponent<engine::BoxCollider>();
    trigger->SetSize({2, 1, 2});
    trigger->SetTrigger(true);
    auto* body = c->GetObject().AddComponent<engine::RigidBody>();
    body->SetKinematic(true);
    engine::SceneObject* ragdoll = level->ActiveRagdoll();
    ragdoll->GetComponent<Ragdoll>()->HipsRigidBody()->SetKinematic(false);  // as after the walk-off
    ragdoll->GetComponent<Ragdoll>()->ActivateRagdoll();
    f.Simulate(2.0);
    EXPECT_TRUE(c->IsFull());
    EXPECT_EQ(entered, std::vector<Cannon*>{c});
}

// A cannon with a fuse, holding the test ragdoll; the marker is a child object of the cannon.
class Fuses : public Cannons {
protected:
    CannonFuse* MakeFuse(Cannon* c, float seconds) {
        marker = f.world.CreateObject("Marker");
        marker->GetTransform().SetParent(&c->GetTransform(), false);
        marker->GetTransform().SetLocalScale({0.4f, 0.4f, 0.4f});
        c->GetObject().SetActive(false);
        auto* fuse = c->GetObject().AddComponent<CannonFuse>();
        fuse->m_fuseTime = seconds;
        fuse->m_marker = marker->GetRef();
        c->GetObject().SetActive(true);
        f.Step();
        return fuse;
    }
    engine::SceneObject* marker = nullptr;
};

TEST_F(Fuses, AFuseFiresTheHeldCannonOnItsOwnOnceItsTimeHasBurntAndShrinksItsMarkerMeanwhile) {
    Level* level = StartLevel();
    Cannon* c = MakeCannon({3, 4, 0}, 0);
    CannonFuse* fuse = MakeFuse(c, 1.f);
    EXPECT_FALSE(marker->IsActiveSelf());  // nothing to show while the cannon is empty
    f.Step(30);
    EXPECT_TRUE(left.empty());  // an empty cannon burns no fuse

    c->OnTriggerEntered(*level->ActiveRagdoll()->GetComponent<engine::Collider>());
    f.Step(30);  // half a second
    EXPECT_TRUE(fuse->IsBurning());
    EXPECT_NEAR(fuse->TimeLeft(), 0.5f, 0.02f);
    EXPECT_TRUE(marker->IsActiveSelf());
    EXPECT_NEAR(marker->GetTransform().GetLocalScale().x, 0.2f, 0.01f);
    EXPECT_TRUE(left.empty());

    engine::LogCapture quiet;  // the test cannon has no animator, and says so when it fires
    f.Step(31);
    EXPECT_EQ(left, std::vector<Cannon*>{c});
    EXPECT_FALSE(fuse->IsBurning());
    EXPECT_FALSE(marker->IsActiveSelf());
    f.Step(60);  // still full until the firing moment, but the fuse fires once per capture
    EXPECT_EQ(left.size(), 1u);

    // The launch empties the cannon; the next capture lights a fresh fuse.
    engine::SceneObject* held = c->HeldRagdoll();
    c->OnCannonFired();
    f.Step(10);
    EXPECT_FALSE(fuse->IsBurning());
    c->OnTriggerEntered(*held->GetComponent<engine::Collider>());
    f.Step();
    EXPECT_TRUE(fuse->IsBurning());
    EXPECT_NEAR(fuse->TimeLeft(), 1.f, 0.02f);
    EXPECT_NEAR(marker->GetTransform().GetLocalScale().x, 0.4f, 0.01f);
}

TEST_F(Fuses, ThePlayerFiringFirstPutsTheFuseOut) {
    Level* level = StartLevel();
    Cannon* c = MakeCannon({3, 4, 0}, 0);
    Cannon* other = MakeCannon({-3, 4, 0}, 0);
    CannonFuse* fuse = MakeFuse(c, 1.f);
    c->OnTriggerEntered(*level->ActiveRagdoll()->GetComponent<engine::Collider>());
    f.Step(10);
    GameplayEvents::SendRagdollLeftCannon(other);  // another cannon's shot leaves this fuse burning
    f.Step();
    EXPECT_TRUE(fuse->IsBurning());
    engine::LogCapture quiet;
    c->FireCannon();
    EXPECT_FALSE(fuse->IsBurning());
    EXPECT_FALSE(marker->IsActiveSelf());
    f.Step(120);
    EXPECT_EQ(left, (std::vector<Cannon*>{other, c}));  // the fuse added no shot of its own
}

TEST_F(Fuses, AFuseWithoutATimeOrACannonLogsTheFieldAndStaysInert) {
    struct Case {
        float seconds;
        bool withCannon;
        const char* named;
    };
    for (const Case& k : {Case{0.f, true, "m_fuseTime"}, Case{-1.f, true, "m_fuseTime"},
                          Case{std::nanf(""), true, "m_fuseTime"}, Case{1.f, false, "m_cannon"}}) {
        SCOPED_TRACE(k.named);
        engine::LogCapture log;
        auto* o = Inactive("Fuse");
        auto* fuse = o->AddComponent<CannonFuse>();
        fuse->m_fuseTime = k.seconds;
        Cannon* c = k.withCannon ? MakeCannon({0, 8, 0}, 0) : nullptr;
        if (c) fuse->m_cannon = engine::MakeRef(c);
        o->SetActive(true);
        f.Step();
        EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, k.named));
    }
}

}  // namespace
}  // namespace GameTest
