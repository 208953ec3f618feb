// The editor's check plays the document's level with the bot, the same as a headless bot run.

#include <gtest/gtest.h>

#include "editor/LevelCheck.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/PreferenceStore.h"
#include "engine/testing/WorldFixture.h"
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
