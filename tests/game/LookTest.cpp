// The game's look, played by the bot in the game scene: what a player sees at the capture, the
// launch, in flight and at the win, and the sizes that make the ragdoll readable.

#include <algorithm>
#include <cmath>

#include "GameFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/render/Camera.h"
#include "game/Cannon.h"
#include "game/Level.h"
#include "game/LevelManager.h"
#include "core/facade/Keystone.h"
#include "game/bot/GameBot.h"
#include "haptics/HapticsBase.h"
#include "haptics/HapticsManager.h"
#include "game/BlobShadow.h"
#include "game/CameraShake.h"
#include "game/CannonJuice.h"
#include "game/RagdollLook.h"
#include "game/WinMoment.h"

namespace GameTest {
namespace {

using engine::Vec3;
using PellHaptics::Haptics::HapticsManager;

// Counts the pulses of each kind that reach the device.
class CountingHaptics : public PellHaptics::Haptics::HapticsBase {
public:
    // Writes into the test's own vector, because the haptics manager takes ownership of this
    // object and the test needs the pulses afterwards.
    explicit CountingHaptics(std::vector<std::int32_t>& pulses) : m_pulses(pulses) {}
    bool IsSupported() override { return true; }
    void Trigger(std::int32_t type) override { m_pulses.push_back(type); }

private:
    std::vector<std::int32_t>& m_pulses;
};

class Look : public GameFixture {
protected:
    // The façade outlives worlds; each test's start-up builds it anew.
    Look() { PellCore::Keystone::ResetForTests(); }
    ~Look() override { PellCore::Keystone::ResetForTests(); }
    void Load(int level) {
        // Stored before the scene is loaded, because the manager in the scene reads the number as
        // it starts. The step after that creates the level.
        f.preferences->SetInt(LevelManager::PREFS_CURRENT_LEVEL, level);
        ASSERT_TRUE(f.world.LoadScene("Scenes/Game"));
        f.Step(1);
        levels = f.world.FindObjectOfType<LevelManager>();
        ASSERT_NE(levels, nullptr);
    }
    engine::SceneObject* Ragdoll() const { return levels->ActiveLevel() ? levels->ActiveLevel()->ActiveRagdoll() : nullptr; }
    static int Particles(const engine::SceneObject& cannon, const char* child) {
        auto* t = cannon.GetTransform().Find(child);
        // -1 means that the child does not exist, 0 that it exists but has no particles. Callers
        // that ask for more than 0 treat both as not shown.
        return t ? t->GetObject().GetComponent<engine::ParticleEmitter>()->GetParticleCount() : -1;
    }
    // The top and bottom of everything the object draws.
    static std::pair<float, float> DrawnHeight(const engine::SceneObject& o) {
        // The limits start the wrong way round, so the first renderer sets both. An object that
        // draws nothing returns a low above its high.
        float low = 1e9f, high = -1e9f;
        for (auto* r : o.GetComponentsInChildren<engine::MeshRenderer>()) {
            const engine::Bounds b = r->GetWorldBounds();
            low = std::min(low, b.Min().y);
            high = std::max(high, b.Max().y);
        }
        return {low, high};
    }
    LevelManager* levels = nullptr;
};

TEST_F(Look, TheStandingRagdollIsATenthOfTheViewTallAndItsShadowLiesOnThePlatform) {
    Load(1);
    engine::SceneObject* ragdoll = Ragdoll();
    ASSERT_NE(ragdoll, nullptr);
    const auto [low, high] = DrawnHeight(*ragdoll);
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    // The orthographic size is half the height of the view, so it is doubled before the ragdoll is
    // measured against it.
    const float view = 2.f * camera->m_orthographicSize;
    EXPECT_GE((high - low) / view, 0.10f) << "drawn from " << low << " to " << high;

    f.Step(2);
    auto* shadow = ragdoll->GetComponentInChildren<BlobShadow>();
    ASSERT_NE(shadow, nullptr);
    const auto* sprite = shadow->m_sprite.Get();
    ASSERT_NE(sprite, nullptr);
    EXPECT_GT(sprite->GetColor().a, 0.2f);
    const engine::Bounds platform =
        levels->ActiveLevel()->GetTransform().Find("StartPlatform")->GetObject().GetComponent<engine::MeshRenderer>()->GetWorldBounds();
    EXPECT_NEAR(shadow->GetTransform().GetPosition().y, platform.Max().y, 0.1f);
    EXPECT_LT(shadow->GetTransform().GetPosition().z, platform.Min().z) << "in front of the platform, seen from the side";
}

TEST_F(Look, CaptureLaunchFlightAndWinEachShowTheirEffects) {
    Load(1);
    std::vector<std::int32_t> pulses;
    auto* haptics = f.world.FindObjectOfType<HapticsManager>();
    ASSERT_NE(haptics, nullptr);
    // Put in place before the bot makes its first move, so that the pulse of the launch is among
    // those counted.
    haptics->Initialise(std::make_unique<CountingHaptics>(pulses));
    GameBot bot(f.world);
    // The effects are short, so each flag is latched during play and judged after the loop.
    // armsInside works the other way: it starts true and one bad frame clears it. sawHeld guards
    // that check, which would otherwise pass without having looked at anything.
    bool dust = false, squashed = false, flash = false, smoke = false, shook = false, armsInside = true;
    bool sawHeld = false, slowed = false;
    const engine::SceneObject* lastHeld = nullptr;
    float flail = 0.f, limbSpread = 0.f;
    engine::Vec3 restScale{0.f};
    int confetti = 0;
    // At most 20 s of frames at 60 per second, 1200 in all. The loop ends early once the level
    // number moves on, and a bot that gets stuck fails the check on the number below.
    for (int frame = 0; frame < 60 * 20 && levels->GetCurrentLevel() == 1; ++frame) {
        // The bot acts first, so that what it does is already there when the world runs the frame.
        bot.BeforeFrame();
        f.world.Frame(engine::testing::WorldFixture::FRAME);
        for (Cannon* cannon : f.world.FindObjectsOfType<Cannon>()) {
            engine::SceneObject& barrel = cannon->GetObject();
            auto* juice = barrel.GetComponent<CannonJuice>();
            ASSERT_NE(juice, nullptr);
            // Taken once, from the first cannon looked at, and then used for all of them. A zero
            // vector means that it has not been taken yet.
            if (restScale == engine::Vec3(0.f)) restScale = juice->m_squashed->GetTransform().GetLocalScale();
            if (cannon->IsFull()) {
                dust |= Particles(barrel, "Dust") > 0;
                squashed |= juice->m_squashed->GetTransform().GetLocalScale().x > restScale.x * 1.05f;
                // The held ragdoll's hands stay inside the barrel's wall, from its first frame in
                // the barrel to the tap.
                engine::SceneObject* held = cannon->HeldRagdoll();
                // The hands are measured from the second frame in a row that shows the same
                // ragdoll, and only while its look reports that it is held.
                const bool settled = held && held == lastHeld && held->GetComponent<RagdollLook>()->IsHeld();
                lastHeld = held;
                if (settled) {
                    sawHeld = true;
                    const Vec3 axis = barrel.GetTransform().Up(), base = barrel.GetTransform().GetPosition();
                    const auto* tube = barrel.GetTransform().Find("Squash/Tube");
                    // The tube's scale across is taken as its width, so half of it is the distance
                    // from the axis to the wall.
                    const float wall = 0.5f * tube->GetLossyScale().x;
                    for (const char* hand : {"Hips/Spine/UpperArmL/Swing/Hand", "Hips/Spine/UpperArmR/Swing/Hand"}) {
                        const Vec3 p = held->GetTransform().Find(hand)->GetPosition() - base;
                        // Takes away the part of the offset that runs along the barrel. What is
                        // left is the distance from its axis, so the check holds for a barrel
                        // turned to any angle.
                        const Vec3 across = p - axis * glm::dot(p, axis);
                        armsInside &= glm::length(across) + 0.13f < wall;
                    }
                }
            }
            if (cannon->IsJustFired()) {
                flash |= Particles(barrel, "Flash") > 0;
                smoke |= Particles(barrel, "Smoke") > 0;
            }
        }
        if (CameraShake::OnMainCamera()) shook |= glm::length(engine::Camera::Main()->GetViewOffset()) > 0.01f;
        if (engine::SceneObject* ragdoll = Ragdoll()) {
            if (auto* look = ragdoll->GetComponent<RagdollLook>()) {
                flail = std::max(flail, look->FlailWeight());
                // The limbs are compared only at practically full flailing, as a partly blended
                // pose would show a smaller spread.
                if (look->FlailWeight() > 0.99f) {
                    // An arm and a leg swing against each other, relative to the body.
                    const auto& a = look->m_swings[0]->GetTransform().GetLocalRotation();
                    const auto& b = look->m_swings[2]->GetTransform().GetLocalRotation();
                    // The inverse of one rotation times the other is the turn between the two
                    // limbs. Limbs swinging in step would give 0 degrees, however far they swing.
                    limbSpread = std::max(limbSpread, glm::degrees(glm::angle(glm::inverse(a) * b)));
                }
            }
        }
        slowed |= engine::Time::TimeScale() < 0.5f;
        if (auto* t = f.world.Find("Level01") ? f.world.Find("Level01")->GetTransform().Find("Goal/Confetti") : nullptr)
            confetti = std::max(confetti, t->GetObject().GetComponent<engine::ParticleEmitter>()->GetParticleCount());
    }
    EXPECT_EQ(levels->GetCurrentLevel(), 2) << "the bot won level 1";
    EXPECT_TRUE(dust);
    EXPECT_TRUE(squashed);
    EXPECT_TRUE(sawHeld);
    EXPECT_TRUE(armsInside);
    EXPECT_TRUE(flash);
    EXPECT_TRUE(smoke);
    EXPECT_TRUE(shook);
    EXPECT_GE(std::count(pulses.begin(), pulses.end(), HapticsManager::MEDIUM), 1) << "a pulse at the launch";
    EXPECT_GE(flail, 1.f);
    EXPECT_GT(limbSpread, 30.f);
    EXPECT_TRUE(slowed);
    EXPECT_GT(confetti, 50);
    // Gives the win's slow motion and the shake time to run out, so that the clock and the camera
    // can be checked for being back to normal.
    f.Simulate(1.5);
    EXPECT_EQ(engine::Time::TimeScale(), 1.f) << "the slow motion of a win ends";
    EXPECT_LT(glm::length(engine::Camera::Main()->GetViewOffset()), 1e-6f) << "the shake ends";
}

}  // namespace
}  // namespace GameTest

namespace GameTest {
namespace {

TEST_F(Look, AShadowOrALookWithoutItsPartsSaysWhichFieldIsMissingAndDoesNothing) {
    engine::LogCapture log;
    auto* o = f.world.CreateObject("Bare");
    o->AddComponent<BlobShadow>();
    o->AddComponent<RagdollLook>();
    // Several frames, so that a component complaining on each update would log more than the four
    // errors expected.
    f.Step(3);
    for (const char* field : {"m_sprite", "m_target", "m_body", "m_animator"})
        EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, field)) << field;
    EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 4) << "told once each, not every frame";
}

TEST_F(Look, AShakeDiesOutAndASlowMotionEndsEvenWhenItsObjectGoesEarly) {
    auto* c = f.world.CreateObject("Main Camera");
    // No scene is loaded in this test; the tag is what lets OnMainCamera find this camera and its
    // shake.
    c->SetTag("MainCamera");
    auto* camera = c->AddComponent<engine::Camera>();
    auto* shake = c->AddComponent<CameraShake>();
    ASSERT_EQ(CameraShake::OnMainCamera(), shake);
    shake->Shake(0.3f, 0.25f);
    // Had its two seconds been accepted, the shake would still be running at the check for zero
    // below, which comes about 0.37 s after the start.
    shake->Shake(0.1f, 2.f);  // weaker than the one under way: ignored
    float largest = 0.f;
    for (int i = 0; i < 10; ++i) {
        f.Step(1);
        // Takes the largest of ten samples because the offset in a single frame may happen to be
        // close to zero.
        largest = std::max(largest, glm::length(camera->GetViewOffset()));
    }
    EXPECT_GT(largest, 0.02f);
    // The offset may reach the amplitude on two axes at once, so the bound is the diagonal: 0.3
    // times the root of 2, about 0.42.
    EXPECT_LE(largest, 0.3f * std::sqrt(2.f));
    f.Simulate(0.2);
    EXPECT_EQ(camera->GetViewOffset(), Vec3(0.f));
    EXPECT_EQ(shake->CurrentAmplitude(), 0.f);

    auto* effect = Inactive("Win");
    auto* moment = effect->AddComponent<WinMoment>();
    moment->m_slowScale = 0.25f;
    effect->SetActive(true);
    f.Step(1);
    EXPECT_LT(engine::Time::TimeScale(), 0.3f);
    effect->SetActive(false);
    // Checked without a frame in between: switching the object off must restore the clock itself.
    // The time scale is global and would otherwise stay slow with nothing left to reset it.
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
    effect->SetActive(true);
    // Activating it again starts a new slow motion. Measured on the slowed clock, it would last
    // four times as long at a scale of 0.25.
    f.Simulate(1.0);
    EXPECT_EQ(engine::Time::TimeScale(), 1.f) << "over after its duration of real time";
}

}  // namespace
}  // namespace GameTest
