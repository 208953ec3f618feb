/*
 * Checks when a ragdoll counts as lost and how it walks off a platform into a limp fall. The
 * fixture sets up an orthographic main camera and counts GameOver events; the failure tests place
 * ragdolls relative to that camera's edges and compare the count with HasFailed(). The walk test
 * steps the world until the ragdoll reports that it is falling, then one frame more to see its
 * bodies handed over to physics.
 */
#include <string>

#include "GameFixture.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joints.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/GameplayEvents.h"
#include "game/Ragdoll.h"

namespace GameTest {
namespace {

using engine::Vec3;

class Ragdolls : public GameFixture {
protected:
    void SetUp() override {
        auto* cam = f.world.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->GetTransform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<engine::Camera>();
        camera->m_projection = engine::CameraProjection::ORTHOGRAPHIC;
        camera->m_orthographicSize = 5;
        GameplayEvents::GameOver += GameplayEvents::BasicDelegate(this, &Ragdolls::OnGameOver);
    }
    // GameOver belongs to no single test, so a handler left behind would point to a destroyed
    // fixture. The delegate is built anew from the same object and method to match the one added
    // in SetUp.
    void TearDown() override { GameplayEvents::GameOver -= GameplayEvents::BasicDelegate(this, &Ragdolls::OnGameOver); }
    void OnGameOver() { ++gameOvers; }

    Ragdoll* Spawn(Vec3 at) {
        auto* o = f.world.Instantiate(*Template("GameTest/PhysicalRagdoll"));
        o->GetTransform().SetPosition(at);
        return o->GetComponent<Ragdoll>();
    }
    // The view's edges at depth 0 (the camera looks along +z from z = -10).
    float Left() const { return camera->ViewportToWorldPoint({0, 0, 10}).x; }
    float Right() const { return camera->ViewportToWorldPoint({1, 0, 10}).x; }
    float Bottom() const { return camera->ViewportToWorldPoint({0, 0, 10}).y; }

    engine::Camera* camera = nullptr;
    int gameOvers = 0;
};

// The margins are 4 units to the left, 2 to the right and 3 below, and a ragdoll exactly on one
// has not failed yet. There is no limit above: 1000 units up is still fine.
TEST_F(Ragdolls, TheFailureMarginsAroundTheViewAreStrict) {
    struct Case {
        const char* name;
        float dx, dy;  // from the lower-left or lower-right corner (see below)
        bool fromRight;
        bool fails;
    } cases[] = {
        {"4 left of the left edge", -4.f, 5.f, false, false},
        {"4.01 left of the left edge", -4.01f, 5.f, false, true},
        {"2 right of the right edge", 2.f, 5.f, true, false},
        {"2.01 right of the right edge", 2.01f, 5.f, true, true},
        {"3 below the bottom", 1.f, -3.f, false, false},
        {"3.01 below the bottom", 1.f, -3.01f, false, true},
        {"far above the view", 1.f, 1000.f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gameOvers = 0;
        Ragdoll* r = Spawn({(c.fromRight ? Right() : Left()) + c.dx, Bottom() + c.dy, 0});
        // Without this, gravity could pull the ragdoll placed exactly 3 below the bottom past its
        // margin during the step.
        r->GetObject().GetComponent<engine::RigidBody>()->SetUseGravity(false);
        f.Step();
        EXPECT_EQ(gameOvers, c.fails ? 1 : 0);
        EXPECT_EQ(r->HasFailed(), c.fails);
        f.world.Destroy(&r->GetObject());
        f.Step();
    }
}

TEST_F(Ragdolls, TheFailureFiresOnceAndNeverAfterTheLevelIsComplete) {
    Ragdoll* r = Spawn({Left() - 10, 0, 0});
    // The ragdoll stays outside for five frames, but the event may come only once.
    f.Step(5);
    EXPECT_EQ(gameOvers, 1);
    f.world.Destroy(&r->GetObject());
    f.Step();

    Ragdoll* done = Spawn({0, 0, 0});
    // The level is completed while the ragdoll is still in view, and only then is it moved past
    // the left and bottom margins. The count stays at the 1 left over from the first ragdoll.
    GameplayEvents::SendLevelCompleteEvent();
    done->GetTransform().SetPosition({Left() - 10, -100, 0});
    f.Step(5);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_FALSE(done->HasFailed());
}

TEST_F(Ragdolls, TheWalkGoesAlongXUntilTheRayFindsNoPlatformThenFallsLimpWithAKick) {
    const int layer = engine::Layers::NameToLayer("StandingPlatforms");
    ASSERT_GE(layer, 0);
    auto* platform = f.world.CreateObject("Platform");
    platform->SetLayer(layer);
    platform->GetTransform().SetPosition({-2, -0.5f, 0});
    // Centred on x = -2 and 10 wide, the box spans -7 to 3; its top lies at y = -0.5 + 0.5 = 0.
    platform->AddComponent<engine::BoxCollider>()->SetSize({10, 1, 1});  // ends at x = 3
    // Something below on another layer: the ray must not take it for a platform.
    auto* floor = f.world.CreateObject("Floor");
    floor->GetTransform().SetPosition({5, -2, 0});
    // Spans x = -5 to 15 with its top at y = -1.5, so it lies beneath the edge where the walk
    // should end.
    floor->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 1});

    Ragdoll* r = Spawn({2.5f, 0.3f, 0});
    auto* root = r->GetObject().GetComponent<engine::RigidBody>();
    r->WalkOffEdge();
    r->WalkOffEdge();  // a second call does not start a second walk
    EXPECT_TRUE(root->IsKinematic());
    double missedAt = -1;
    float xAtMiss = 0;
    // The limit of 2 seconds of game time ends the loop if the edge is never noticed; the
    // assertion after it then reports that.
    while (f.world.GetTime().gameTime < 2.0 && !r->IsFalling()) {
        f.Step();
        if (r->IsFalling()) {
            missedAt = f.world.GetTime().gameTime;
            xAtMiss = r->GetTransform().GetPosition().x;
        }
    }
    ASSERT_TRUE(r->IsFalling());
    // The hips (0.2 up the root) pass x = 3 after half a second at 1 unit per second.
    EXPECT_NEAR(missedAt, 0.5, 3.0 / 60.0);
    EXPECT_TRUE(root->IsKinematic());  // the fall starts on the next frame
    f.Step();
    EXPECT_FALSE(root->IsKinematic());
    EXPECT_FALSE(r->HipsRigidBody()->IsKinematic());
    // As a trigger, the root's collider no longer pushes against other bodies while the ragdoll
    // falls.
    EXPECT_TRUE(r->GetObject().GetComponent<engine::Collider>()->IsTrigger());
    auto* joint = r->HipsRigidBody()->GetObject().GetComponent<engine::ConfigurableJoint>();
    for (int m = 0; m < engine::ConfigurableJoint::MOTION_COUNT; ++m)
        EXPECT_EQ(joint->GetMotion(static_cast<engine::ConfigurableJoint::Motion>(m)), engine::JointMotion::LOCKED) << m;
    // The walk started at x = 2.5, so the root itself has passed the platform's end when the miss
    // is noticed.
    EXPECT_GT(xAtMiss, 3.f);
    // The kick of 50 along the root's forward (+z) on the 4 kg hips.
    EXPECT_NEAR(r->HipsRigidBody()->GetVelocity().z, 50.f / 4.f, 0.5f);
}

}  // namespace
}  // namespace GameTest
