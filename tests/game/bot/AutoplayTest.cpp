/*
 * Runs the game's own assets instead of test fixtures: every numbered level and palette is loaded,
 * and a bot plays the levels through PlayUntilLevel. The number of levels comes from the files on
 * disk, so a newly added level is covered without changing the tests. One test looks for logged
 * errors, one plays all levels in a single run, and one starts each level in a fresh world after
 * different pauses.
 */
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/testing/WorldFixture.h"
#include "game/LevelManager.h"
#include "game/ProjectPalette.h"
#include "game/bot/Autoplay.h"
#include "host/Modules.h"

namespace {

// The levels and palettes are found by number: "assets/Levels/Level01.json", ... up to the first gap.
int CountNumbered(const std::string& folder, const std::string& stem) {
    // Numbers below 10 get a leading zero: 7 gives "Level07.json" and 12 gives "Level12.json".
    auto path = [&](int n) { return folder + "/" + stem + (n < 10 ? "0" : "") + std::to_string(n) + ".json"; };
    int count = 0;
    while (std::filesystem::exists(path(count + 1))) ++count;
    // Counting stops at the first missing number, so files 01, 02 and 04 give 2. A missing folder
    // gives 0, which the callers' minimum counts turn into a failure.
    return count;
}
int AuthoredLevels() { return CountNumbered("assets/Levels", "Level"); }

class Autoplay : public ::testing::Test {
protected:
    Autoplay() {
        // The fixture member is already built when this body runs, but no scene has been loaded
        // yet, so the types are known before a scene needs them.
        host::RegisterAllTypes();  // the game scene holds the start-up object and its services
    }
    engine::testing::WorldFixture f;
};

TEST_F(Autoplay, TheTemplatesLevelsAndPalettesLoadAndBuildWithoutErrors) {
    engine::LogCapture log;
    for (const char* path : {"Prefabs/Ragdoll", "Prefabs/Level/Cannon", "Prefabs/Level/Goal", "Prefabs/Level/StartPlatform",
                             "Prefabs/Level/PathSegment"}) {
        auto loaded = f.assets.LoadTemplate(path);
        EXPECT_TRUE(loaded.Ok()) << path << ": " << loaded.ErrorText();
    }
    const int palettes = CountNumbered("assets/Palettes", "Palette");
    ASSERT_GE(palettes, 10);
    for (int i = 1; i <= palettes; ++i) {
        // The asset path leaves out the "assets/" folder and the ".json" ending that the file
        // count uses, but needs the same leading zero.
        auto palette = f.assets.Load<ProjectPalette>("Palettes/Palette" + std::string(i < 10 ? "0" : "") + std::to_string(i));
        EXPECT_TRUE(palette.Ok()) << palette.ErrorText();
    }
    // Every authored level, played for a few frames in the game scene, logs nothing wrong.
    ASSERT_TRUE(f.world.LoadScene("Scenes/Game"));
    f.Step(2);
    auto* levels = f.world.FindObjectOfType<LevelManager>();
    ASSERT_NE(levels, nullptr);
    const int authored = AuthoredLevels();
    ASSERT_GE(authored, 30);
    // The scene's list must reach at least as far as the files, or the loop below would ask for
    // level numbers it does not have.
    ASSERT_GE(levels->LevelCount(), static_cast<std::size_t>(authored));
    for (int level = 1; level <= authored; ++level) {
        levels->LoadNextLevel(level);
        f.Step(30);
    }
    // The capture has been open since the start of the test, so errors from the templates and
    // palettes count here as well as those from the levels.
    for (const auto& entry : log.Entries())
        EXPECT_NE(entry.level, engine::LogLevel::ERROR) << entry.text << " (" << entry.context << ")";
}

TEST_F(Autoplay, TheBotFinishesEveryAuthoredLevelWithinThreeAttempts) {
    ASSERT_TRUE(f.world.LoadScene("Scenes/Game"));
    f.world.Frame(engine::testing::WorldFixture::FRAME);
    auto* levels = f.world.FindObjectOfType<LevelManager>();
    ASSERT_NE(levels, nullptr);
    const int authored = AuthoredLevels();
    ASSERT_GE(authored, 1);
    AutoplayOptions options;
    options.maxAttempts = 3;
    const AutoplayResult result = PlayUntilLevel(f.world, authored, options);
    // Printed before the checks, so the attempts and times for each level are visible even when
    // the test fails.
    for (const AutoplayLevelResult& level : result.levels)
        std::printf("level %d %s: %d attempts, %.1f s game time\n", level.level,
                    level.finished ? "complete" : "NOT finished", level.attempts, level.gameTime);
    EXPECT_TRUE(result.allFinished);
    // Guards against a run that ends early and reports success for only the levels it reached.
    EXPECT_EQ(static_cast<int>(result.levels.size()), authored);
}

// The phase of every swing when the player starts depends on how long they looked at the start
// screen: each level, started after a few different pauses, is still finished within three attempts.
TEST_F(Autoplay, EveryLevelIsFinishedWithinThreeAttemptsWhateverMomentThePlayerStartsIt) {
    engine::LogCapture quiet;
    const int authored = AuthoredLevels();
    ASSERT_GE(authored, 1);
    for (int level = 1; level <= authored; ++level) {
        for (int pauseFrames : {13, 57}) {
            // Each combination gets its own world, so neither stored progress nor elapsed time
            // carries over from the previous run.
            engine::testing::WorldFixture world;
            // Stored before the scene loads, so that the game starts at this level.
            world.preferences->SetInt(LevelManager::PREFS_CURRENT_LEVEL, level);
            ASSERT_TRUE(world.world.LoadScene("Scenes/Game"));
            world.Step(pauseFrames);
            AutoplayOptions options;
            options.maxAttempts = 3;
            const AutoplayResult result = PlayUntilLevel(world.world, level, options);
            // The run starts at the level it should end with, so it yields exactly one result.
            // This must hold before levels[0] is read below.
            ASSERT_EQ(result.levels.size(), 1u);
            EXPECT_TRUE(result.allFinished) << "level " << level << " after a pause of " << pauseFrames
                                            << " frames: " << result.levels[0].attempts << " attempts";
        }
    }
}

}  // namespace
