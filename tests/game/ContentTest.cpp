// The authored game: the scene holds every level and palette. The player bot's end-to-end play of
// every level is in tests/game/bot.

#include <string>

#include "GameFixture.h"
#include "engine/animation/AnimationController.h"
#include "engine/render/Renderers.h"
#include "game/Cannon.h"
#include "game/LevelManager.h"
#include "game/ProjectPalette.h"
#include "game/TargetZone.h"
#include "screens/ScreenManager.h"

namespace GameTest {
namespace {

// The counts are lower bounds. Exactly this many levels are inspected, as indices 0 to 30, while
// the palette loop runs to the end of the list however long it is.
constexpr int LEVEL_COUNT = 31;
constexpr std::size_t PALETTE_COUNT = 10;

class Content : public GameFixture {};

TEST_F(Content, TheGameSceneHoldsEveryLevelAndPalette) {
    ASSERT_TRUE(f.world.LoadScene("Scenes/Game"));
    f.Step();
    LevelManager* levels = LevelManager::Instance();
    ASSERT_NE(levels, nullptr);
    // Asserting here ends the test when levels are missing, so the loop does not ask for a
    // template index past the end.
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
        // The null test comes first, so a cannon without an animator fails the expectation instead
        // of being dereferenced. The BarrelFire state has to exist in each cannon's own animator.
        for (Cannon* c : cannons) EXPECT_TRUE(c->m_cannonAnimator && c->m_cannonAnimator->HasState("BarrelFire"));
        // Exactly one goal is allowed: a level with none fails here, and so does one with two.
        EXPECT_EQ(root.GetComponentsInChildren<TargetZone>(true).size(), 1u);
    }
    ProjectPaletteManager* palettes = ProjectPaletteManager::Instance();
    ASSERT_NE(palettes, nullptr);
    EXPECT_GE(palettes->m_palettes.size(), PALETTE_COUNT);
    // GetPalette is called for each index, so an entry that yields nothing is caught even beyond
    // the tenth.
    for (std::size_t i = 0; i < palettes->m_palettes.size(); ++i) EXPECT_NE(palettes->GetPalette(static_cast<int>(i)), nullptr);
    const engine::SceneObject& start = UI::ScreenManager::Instance()->GetCurrentScreen()->GetObject();
    EXPECT_EQ(start.GetName(), "StartScreen");
    ASSERT_NE(start.GetParent(), nullptr);  // on the root canvas, so that it is drawn
    EXPECT_EQ(start.GetParent()->GetName(), "Canvas");
}

}  // namespace
}  // namespace GameTest
