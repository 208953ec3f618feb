// Emitters: what they release and when, how particles move and fade, designer faults, and how
// they are drawn.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/testing/WorldFixture.h"
#include "tests/engine/render/OffscreenFixture.h"

namespace {

using engine::ParticleEmitter;
using engine::Vec3;

// Shared setup for the emitter tests. The types are registered before a test loads a scene or adds
// an emitter, and the asset folder is a root so that "Scenes/Emitters" is found.
struct ParticleEmitterTest : ::testing::Test {
    engine::testing::WorldFixture f;
    void SetUp() override {
        engine::RegisterRenderTypes();
        engine::RegisterParticleTypes();
        f.assets.AddRoot(TEST_ASSET_DIR);
    }
    // Every particle lives exactly one second unless the test changes it, which leaves no random
    // spread in when particles die.
    ParticleEmitter* Make(const char* name = "Emitter") {
        auto* e = f.world.CreateObject(name)->AddComponent<ParticleEmitter>();
        e->m_lifetime = {1.f, 1.f};
        return e;
    }
};

TEST_F(ParticleEmitterTest, AuthoredEmitterBurstsEmitsAtItsRateForItsDurationAndParticlesDieAtTheirLifetime) {
    ASSERT_TRUE(f.world.LoadScene("Scenes/Emitters"));
    auto* smoke = f.world.Find("Smoke")->GetComponent<ParticleEmitter>();
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->GetParticleCount(), 8) << "the burst is released when the emitter starts";
    // The 8 of the burst plus 20 * 0.5 = 10 from the rate make 18.
    f.Simulate(0.5);
    // 20 per second for half a second, give or take the frame that ends the emission.
    EXPECT_NEAR(smoke->GetParticleCount(), 18, 1);
    EXPECT_FALSE(smoke->IsEmitting());
    // Now at 1.05 seconds. The 8 of the burst are gone, and so is what was released in the first
    // 0.05 seconds, about 20 * 0.05 = 1, which leaves 9 of the 10.
    f.Simulate(0.55);
    EXPECT_NEAR(smoke->GetParticleCount(), 9, 1) << "the burst has died after its one-second life";
    // At 1.65 seconds even a particle released at 0.5 is past its end at 1.5. With emission over
    // and no particles left, the emitter no longer counts as alive.
    f.Simulate(0.6);
    EXPECT_EQ(smoke->GetParticleCount(), 0);
    EXPECT_FALSE(smoke->IsAlive());
}

TEST_F(ParticleEmitterTest, ParticlesFlyAlongTheEmittersUpAxisUnderGravityAndDrag) {
    auto* e = Make();
    e->GetTransform().SetEulerAngles({0.f, 0.f, -90.f});  // up points along +x
    e->m_spread = 0.f;
    e->m_speed = {3.f, 3.f};
    e->m_burst = 4;
    e->Play();
    f.Step(30);  // half a second
    for (const auto& p : e->GetParticles()) {
        // 3 units per second for half a second is 1.5. The tolerance is just over the 0.05 a
        // particle covers in one frame.
        EXPECT_NEAR(p.position.x, 1.5f, 0.06f);
        EXPECT_NEAR(p.position.y, 0.f, 1e-4f);
    }

    auto* falling = Make("Falling");
    falling->m_speed = {0.f, 0.f};
    falling->m_gravity = {0.f, -10.f, 0.f};
    auto* dragged = Make("Dragged");
    dragged->m_speed = {0.f, 0.f};
    dragged->m_gravity = {0.f, -10.f, 0.f};
    dragged->m_drag = 3.f;
    // Emit releases particles without Play, so exactly one exists in each emitter and index 0
    // below is that one.
    falling->Emit(1);
    dragged->Emit(1);
    f.Step(30);
    const float fallen = falling->GetParticles()[0].position.y;
    // Free fall from rest: half of 10 times 0.5 squared is 1.25 down. The tolerance leaves room
    // for motion computed frame by frame.
    EXPECT_NEAR(fallen, -0.5f * 10.f * 0.25f, 0.1f);
    // Both heights are negative, so greater means higher: the dragged particle must have fallen
    // less than 70 percent as far.
    EXPECT_GT(dragged->GetParticles()[0].position.y, fallen * 0.7f) << "drag slows the fall";
}

TEST_F(ParticleEmitterTest, SpreadKeepsEveryDirectionInsideItsCone) {
    auto* e = Make();
    e->m_spread = 30.f;
    e->m_speed = {1.f, 1.f};
    // The cap is set to match the 500 asked for, since Emit stops at it.
    e->m_maxParticles = 500;
    e->Emit(500);
    f.Step(1);
    float widest = 0.f;
    for (const auto& p : e->GetParticles()) {
        // The emitter is not rotated, so its axis is +y and the y of the unit velocity is the
        // cosine of the angle to it. Rounding can push that just past 1, where acos gives NaN,
        // hence the clamp.
        const float angle = glm::degrees(std::acos(glm::clamp(glm::normalize(p.velocity).y, -1.f, 1.f)));
        widest = std::max(widest, angle);
    }
    EXPECT_LE(widest, 30.01f);
    EXPECT_GT(widest, 20.f) << "the cone is used, not only its axis";
}

TEST_F(ParticleEmitterTest, ATrailEmitsPerUnitMovedAndTheCapBoundsEveryEmitter) {
    auto* trail = Make("Trail");
    trail->m_ratePerUnit = 10.f;
    trail->m_lifetime = {10.f, 10.f};
    trail->Play();
    f.Step(1);
    EXPECT_EQ(trail->GetParticleCount(), 0) << "standing still leaves no trail";
    for (int i = 0; i < 10; ++i) {
        trail->GetTransform().Translate({0.5f, 0.f, 0.f});
        f.Step(1);
    }
    // Ten moves of 0.5 are 5 units, at 10 per unit 50 particles. The ten-second lifetime keeps any
    // from dying meanwhile.
    EXPECT_NEAR(trail->GetParticleCount(), 50, 1);

    auto* flood = Make("Flood");
    flood->m_rate = 1e6f;
    flood->m_maxParticles = 50;
    flood->Play();
    // One frame of ten seconds at a million per second asks for ten million particles; the cap
    // leaves 50.
    f.Step(1, 10.f);  // a stalled frame
    EXPECT_EQ(flood->GetParticleCount(), 50);
    flood->Emit(100);
    EXPECT_EQ(flood->GetParticleCount(), 50);
    flood->Stop();
    // Stop ends the emission and Clear removes the particles still flying.
    flood->Clear();
    EXPECT_FALSE(flood->IsAlive());
}

TEST_F(ParticleEmitterTest, ColourAndSizeFollowTheLife) {
    auto* e = Make();
    // The colours are spread evenly over the life, here at 0, 0.5 and 1. A quarter is halfway from
    // red to green; 0.75 is halfway from green to blue, with alpha halfway from 1 to 0. Past the
    // end the last colour holds.
    e->m_colorOverLife = {{1.f, 0.f, 0.f, 1.f}, {0.f, 1.f, 0.f, 1.f}, {0.f, 0.f, 1.f, 0.f}};
    EXPECT_EQ(e->ColorAt(0.f), (engine::Color{1.f, 0.f, 0.f, 1.f}));
    const engine::Color quarter = e->ColorAt(0.25f);
    EXPECT_NEAR(quarter.r, 0.5f, 1e-5f);
    EXPECT_NEAR(quarter.g, 0.5f, 1e-5f);
    const engine::Color late = e->ColorAt(0.75f);
    EXPECT_NEAR(late.b, 0.5f, 1e-5f);
    EXPECT_NEAR(late.a, 0.5f, 1e-5f);
    EXPECT_EQ(e->ColorAt(2.f), (engine::Color{0.f, 0.f, 1.f, 0.f}));

    auto* confetti = Make("Confetti");
    confetti->m_startColors = {{1.f, 0.f, 0.f, 1.f}, {0.f, 0.f, 1.f, 1.f}};
    confetti->m_maxParticles = 100;
    confetti->Emit(100);
    int red = 0, blue = 0;
    for (const auto& p : confetti->GetParticles()) (p.tint.r > 0.5f ? red : blue) += 1;
    // A loose bound: it asks that both colours are well used, not that they are split evenly.
    EXPECT_GT(red, 25);
    EXPECT_GT(blue, 25);
    EXPECT_EQ(red + blue, 100);
}

TEST_F(ParticleEmitterTest, DesignerFaultsLogOneErrorNamingTheObjectAndFieldAndEmitNothing) {
    engine::LogCapture log;
    ASSERT_TRUE(f.world.LoadScene("Scenes/Emitters"));
    f.Step(3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "m_rate is -3"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "m_lifetime"));
    // An exact count, so the sound emitters in the same scene must log nothing.
    EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 2);
    for (const auto& entry : log.Entries()) EXPECT_NE(entry.text.find("ParticleEmitter"), std::string::npos);
    EXPECT_EQ(f.world.Find("NegativeRate")->GetComponent<ParticleEmitter>()->GetParticleCount(), 0);
    auto* backwards = f.world.Find("BackwardsLifetime")->GetComponent<ParticleEmitter>();
    backwards->Play();
    backwards->Emit(3);
    EXPECT_EQ(backwards->GetParticleCount(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 2) << "the fault is told once";

    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*set)(ParticleEmitter&);
    };
    const Case cases[] = {
        {"m_burst", [](ParticleEmitter& e) { e.m_burst = -1; }},
        {"m_size", [](ParticleEmitter& e) { e.m_size = {-1.f, 1.f}; }},
        {"m_speed", [](ParticleEmitter& e) { e.m_speed = {2.f, 1.f}; }},
        {"m_colorOverLife", [](ParticleEmitter& e) { e.m_colorOverLife.clear(); }},
        {"m_maxParticles", [](ParticleEmitter& e) { e.m_maxParticles = 1'000'000; }},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that an earlier message cannot satisfy the check. The emitter
        // is new as well, since one that has told its fault stays silent.
        log.Clear();
        auto* e = Make(c.what);
        c.set(*e);
        e->Emit(1);
        EXPECT_EQ(e->GetParticleCount(), 0) << c.what;
        EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, c.what)) << c.what;
    }
}

struct ParticleDrawTest : engine::testing::OffscreenFixture {};

TEST_F(ParticleDrawTest, AnEmitterDrawsCameraFacingQuadsInOneDrawCall) {
    engine::RegisterParticleTypes();
    OpenWindow(200, 200);
    auto* c = f.world.CreateObject("Main Camera");
    c->SetTag("MainCamera");
    c->GetTransform().SetPosition({0.f, 0.f, -10.f});
    auto* camera = c->AddComponent<engine::Camera>();
    camera->m_projection = engine::CameraProjection::ORTHOGRAPHIC;
    // Half the height of the view: 10 units fill 200 pixels, so one unit is 20 pixels.
    camera->m_orthographicSize = 5.f;
    camera->SetBackgroundColor({0.f, 0.f, 0.f, 1.f});
    f.Step(1);
    auto* system = f.world.GetSystem<engine::RenderSystem>();
    ASSERT_TRUE(system->RenderFrame());
    // Counted before the emitter exists, so that the check below measures only what the emitter
    // adds.
    const int emptyCalls = system->GetDrawCallsLastFrame();

    auto* e = f.world.CreateObject("Sparks")->AddComponent<ParticleEmitter>();
    e->m_shape = engine::ParticleShape::SQUARE;
    e->m_speed = {0.f, 0.f};
    e->m_size = {2.f, 2.f};
    e->m_lifetime = {5.f, 5.f};
    // A single colour holds for the whole life, so the pixel does not depend on the particles'
    // age.
    e->m_colorOverLife = {{1.f, 0.5f, 0.f, 1.f}};
    e->Emit(40);
    f.Step(1);
    ASSERT_TRUE(system->RenderFrame());
    // All 40 particles share one call; a call for each would add 40.
    EXPECT_EQ(system->GetDrawCallsLastFrame(), emptyCalls + 1);
    ExpectPixel(100, 100, {1.f, 0.5f, 0.f, 1.f});
    // The square reaches 20 pixels from the centre, so 30 away must still show the background.
    ExpectPixel(100, 100 + 30, {0.f, 0.f, 0.f, 1.f});  // 2 units across is 40 pixels at this size
}

}  // namespace
