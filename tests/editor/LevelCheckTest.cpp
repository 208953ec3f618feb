// The editor's check plays the document's level with the bot, the same as a headless bot run.

#include <gtest/gtest.h>

#include "editor/LevelCheck.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/PreferenceStore.h"
#include "engine/testing/WorldFixture.h"
#include "game/Cannon.h"
#include "game/Level.h"
#include "game/LevelManager.h"
#include "game/bot/Autoplay.h"
#include "host/Modules.h"

namespace {

TEST(LevelCheck, ReportsTheAttemptsOfTheHeadlessBot) {
    host::RegisterAllTypes();
    const std::vector<std::filesystem::path> roots{EDITOR_TEST_ASSET_DIR, EDITOR_TEST_GENERATED_ASSET_DIR};
    editor::LevelDocument document;
    std::string error;
    ASSERT_TRUE(document.Load(std::filesystem::path(EDITOR_TEST_ASSET_DIR) / "Levels/Level07.json", error)) << error;
    EXPECT_EQ(editor::AssetPathOf(document.File(), roots), "Levels/Level07");

    AutoplayLevelResult expected;
    {
        engine::testing::WorldFixture f;
        f.preferences->SetInt(LevelManager::PREFS_CURRENT_LEVEL, 7);
        ASSERT_TRUE(f.world.LoadScene("Scenes/Game"));
        f.world.Frame(engine::testing::WorldFixture::FRAME);
        const AutoplayResult bot = PlayUntilLevel(f.world, 7);
        ASSERT_EQ(bot.levels.size(), 1u);
        expected = bot.levels.front();
    }
    engine::Preferences::Use(std::make_shared<engine::MemoryPreferenceStore>());
    const editor::CheckReport report = editor::CheckLevel(document, "Levels/Level07", roots);
    EXPECT_TRUE(report.error.empty()) << report.error;
    EXPECT_EQ(report.finished, expected.finished);
    EXPECT_EQ(report.attempts, expected.attempts);
    EXPECT_TRUE(report.finished);

    // A level the bot cannot finish: its goal moved far out of reach.
    ASSERT_TRUE(document.Apply("/objects/0/children/4/position", editor::Document::parse("[-40, -8, 0]"), error)) << error;
    const editor::CheckReport unreachable = editor::CheckLevel(document, "Levels/Level07", roots, 2);
    EXPECT_TRUE(unreachable.error.empty()) << unreachable.error;
    EXPECT_FALSE(unreachable.finished);
    EXPECT_GT(unreachable.attempts, 2);  // the bot gave up once the limit was passed
}

TEST(LevelCheck, AFileOutsideTheAssetFoldersIsNotChecked) {
    editor::LevelDocument document;
    const editor::CheckReport report = editor::CheckLevel(document, "", {EDITOR_TEST_ASSET_DIR});
    EXPECT_FALSE(report.error.empty());
}

}  // namespace

namespace {

// Playing from the editor runs the game with the document's level as its only level, edits included.
TEST(SoloGame, RunsTheDocumentsLevelAsTheGameDoes) {
    host::RegisterAllTypes();
    engine::Preferences::Use(std::make_shared<engine::MemoryPreferenceStore>());
    const std::vector<std::filesystem::path> roots{EDITOR_TEST_ASSET_DIR, EDITOR_TEST_GENERATED_ASSET_DIR};
    editor::LevelDocument document;
    std::string error;
    ASSERT_TRUE(document.Load(std::filesystem::path(EDITOR_TEST_ASSET_DIR) / "Levels/Level07.json", error)) << error;
    ASSERT_TRUE(document.Apply("/objects/0/children/1/overrides/0/m_cannonForce", 9, error)) << error;
    auto solo = editor::SoloGame::Start(document, "Levels/Level07", roots, error);
    ASSERT_TRUE(solo) << error;
    for (int i = 0; i < 5; ++i) solo->GetWorld().Frame(engine::testing::WorldFixture::FRAME);
    auto* levels = solo->GetWorld().FindObjectOfType<LevelManager>();
    ASSERT_NE(levels, nullptr);
    // The only authored level (the count reads one more: the entry that repeats the levels).
    ASSERT_LE(levels->LevelCount(), 2u);
    bool edited = false;
    for (std::size_t entry = 0; entry < levels->LevelCount(); ++entry)
        if (const auto level = levels->LevelTemplate(static_cast<int>(entry)))
            for (Cannon* c : level->GetRoot().GetComponentsInChildren<Cannon>(true)) edited |= c->m_cannonForce == 9.f;
    EXPECT_TRUE(edited);
}

}  // namespace
