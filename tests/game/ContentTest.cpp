// The authored game: the scene, the templates, every level and palette, and a bot that plays the
// levels by taps alone, finding when to fire each cannon by trial runs from the level's start.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/animation/AnimationController.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Selectable.h"
#include "game/Cannon.h"
#include "game/GameplayEvents.h"
#include "game/LevelManager.h"
#include "game/PlayerController.h"
#include "game/ProjectPalette.h"
#include "game/TargetZone.h"
#include "screens/ScreenManager.h"

namespace GameTest {
namespace {

constexpr int LEVEL_COUNT = 15;

class Content : public GameFixture {};

TEST_F(Content, TheGameSceneHoldsEveryLevelAndPalette) {
    ASSERT_TRUE(f.world.LoadScene("Scenes/Game"));
    f.Step();
    LevelManager* levels = LevelManager::Instance();
    ASSERT_NE(levels, nullptr);
    ASSERT_GE(levels->LevelCount(), static_cast<std::size_t>(LEVEL_COUNT));
    for (int n = 0; n < LEVEL_COUNT; ++n) {
        SCOPED_TRACE("level " + std::to_string(n + 1));
        const engine::SceneObject& root = levels->LevelTemplate(n)->GetRoot();
        const Level* level = root.GetComponent<Level>();
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(level->m_startPlatform);
        EXPECT_NE(level->m_startPlatform->GetComponent<engine::MeshRenderer>(), nullptr);
        EXPECT_TRUE(level->RagdollTemplate());
        auto cannons = root.GetComponentsInChildren<Cannon>(true);
        EXPECT_FALSE(cannons.empty());
        for (Cannon* c : cannons) EXPECT_TRUE(c->m_cannonAnimator && c->m_cannonAnimator->HasState("BarrelFire"));
        EXPECT_EQ(root.GetComponentsInChildren<TargetZone>(true).size(), 1u);
    }
    ProjectPaletteManager* palettes = ProjectPaletteManager::Instance();
    ASSERT_NE(palettes, nullptr);
    EXPECT_GE(palettes->m_palettes.size(), 6u);
    for (std::size_t i = 0; i < palettes->m_palettes.size(); ++i) EXPECT_NE(palettes->GetPalette(static_cast<int>(i)), nullptr);
    const engine::SceneObject& start = UI::ScreenManager::Instance()->GetCurrentScreen()->GetObject();
    EXPECT_EQ(start.GetName(), "StartScreen");
    ASSERT_NE(start.GetParent(), nullptr);  // on the root canvas, so that it is drawn
    EXPECT_EQ(start.GetParent()->GetName(), "Canvas");
}

// One play of a level from its start: the start button, then a tap `delays[k]` frames after the
// k-th capture. Reports how far it got.
struct Outcome {
    int captures = 0;   // captures, each by another cannon than the one before
    Cannon* last = nullptr;
    bool won = false;
    bool failed = false;
    double gameTime = 0;
};

Outcome PlayOnce(int levelNumber, const std::vector<int>& delays) {
    engine::testing::WorldFixture f;
    f.assets.AddRoot(GAME_TEST_ASSET_DIR);
    f.preferences->SetInt(LevelManager::PREFS_CURRENT_LEVEL, levelNumber);
    Outcome out;
    struct Watch {
        Outcome* out;
        void OnCaptured(Cannon* c) {
            if (c != out->last) ++out->captures;
            out->last = c;
        }
        void OnWon() { out->won = true; }
        void OnFailed() { out->failed = true; }
    } watch{&out};
    GameplayEvents::RagdollEnteredCannon += GameplayEvents::CannonDelegate(&watch, &Watch::OnCaptured);
    GameplayEvents::LevelComplete += GameplayEvents::BasicDelegate(&watch, &Watch::OnWon);
    GameplayEvents::GameOver += GameplayEvents::BasicDelegate(&watch, &Watch::OnFailed);
    if (f.world.LoadScene("Scenes/Game")) {
        f.Step();
        auto* start = UI::ScreenManager::Instance()->GetCurrentScreen()->GetTransform().Find("StartButton");
        if (start) start->GetObject().GetComponent<engine::ui::Button>()->Click();
        int heldSince = -1, seen = 0;
        for (int frame = 0; frame < 60 * 20 && !out.won && !out.failed; ++frame) {
            if (out.captures > seen) {
                seen = out.captures;
                heldSince = frame;
            }
            const int k = out.captures - 1;
            if (heldSince >= 0 && k < static_cast<int>(delays.size()) && frame - heldSince == delays[k]) {
                f.Tap({10, 10});
                heldSince = -1;
                continue;
            }
            if (heldSince >= 0 && k >= static_cast<int>(delays.size())) break;  // waiting for a plan
            f.Step();
        }
        out.gameTime = f.world.GetTime().gameTime;
    }
    GameplayEvents::RagdollEnteredCannon -= GameplayEvents::CannonDelegate(&watch, &Watch::OnCaptured);
    GameplayEvents::LevelComplete -= GameplayEvents::BasicDelegate(&watch, &Watch::OnWon);
    GameplayEvents::GameOver -= GameplayEvents::BasicDelegate(&watch, &Watch::OnFailed);
    return out;
}

// Finds, cannon by cannon, a wait after the capture that sends the ragdoll on; empty when none.
std::optional<std::vector<int>> FindPlan(int levelNumber, int* attempts) {
    std::vector<int> plan;
    Outcome first = PlayOnce(levelNumber, plan);
    ++*attempts;
    if (first.captures < 1) return std::nullopt;
    for (int cannon = 0; cannon < 8; ++cannon) {
        bool advanced = false;
        for (int delay = 0; delay <= 360 && !advanced; delay += 2) {
            std::vector<int> trial = plan;
            trial.push_back(delay);
            Outcome o = PlayOnce(levelNumber, trial);
            ++*attempts;
            if (o.won) return trial;
            if (o.captures > cannon + 1) {
                plan = trial;
                advanced = true;
            }
        }
        if (!advanced) return std::nullopt;
    }
    return std::nullopt;
}

// The bot learns each level by trial runs from its start, then plays it once with what it learnt.
TEST_F(Content, EveryLevelIsWonByTaps) {
    for (int n = 1; n <= LEVEL_COUNT; ++n) {
        int attempts = 0;
        auto plan = FindPlan(n, &attempts);
        EXPECT_TRUE(plan.has_value()) << "level " << n << ": no plan after " << attempts << " trial runs";
        if (!plan) continue;
        Outcome o = PlayOnce(n, *plan);
        EXPECT_TRUE(o.won) << "level " << n;
        std::printf("level %d complete: %d trial runs, %.1f s game time\n", n, attempts, o.gameTime);
    }
}

}  // namespace
}  // namespace GameTest
