#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/testing/WorldFixture.h"
#include "game/LevelManager.h"
#include "game/bot/LevelReport.h"
#include "host/Modules.h"

namespace {

class LevelReports : public ::testing::Test {
protected:
    LevelReports() { host::RegisterAllTypes(); }

    // The report of one authored level, played alone from a fresh game scene.
    LevelReport Report(int level) {
        world = std::make_unique<engine::testing::WorldFixture>();
        world->preferences->SetInt(LevelManager::PREFS_CURRENT_LEVEL, level);
        EXPECT_TRUE(world->world.LoadScene("Scenes/Game"));
        return ReportLevel(world->world, level);
    }

    engine::LogCapture quiet;
    std::unique_ptr<engine::testing::WorldFixture> world;
};

TEST_F(LevelReports, ASwingingCannonIsSampledOverOneSwingAndItsShareSetsTheDifficulty) {
    const LevelReport report = Report(1);  // one cannon, swinging at 0.7 radians a second, aimed at the goal
    EXPECT_TRUE(report.finished);
    EXPECT_GE(report.attempts, 1);
    EXPECT_LE(report.attempts, 3);
    ASSERT_EQ(report.cannons.size(), 1u);
    const CannonReport& cannon = report.cannons[0];
    EXPECT_EQ(cannon.name, "Level01/Cannon1/Barrel");
    EXPECT_EQ(cannon.samples, 64);
    EXPECT_NEAR(cannon.window, 2 * 3.14159265 / 0.7, 1e-3);
    EXPECT_FALSE(cannon.fused);
    EXPECT_GT(cannon.hitShare, 0.f);  // the bot found its shot, so some moments hit
    EXPECT_LE(cannon.hitShare, 1.f);
    EXPECT_NEAR(report.difficulty, -std::log2(cannon.hitShare), 1e-4);

    char text[512] = {};
    std::FILE* out = fmemopen(text, sizeof text - 1, "w");
    ASSERT_NE(out, nullptr);
    PrintLevelReport(report, out);
    std::fclose(out);
    EXPECT_NE(std::string(text).find("level  1"), std::string::npos) << text;
    EXPECT_NE(std::string(text).find("| Cannon1 "), std::string::npos) << text;
}

TEST_F(LevelReports, APathsRoundAndAFusesTimeBoundTheSampledMoments) {
    // Level 7: the second cannon swings (one swing: 2 pi s) on a 2-unit back-and-forth path at
    // 0.5 units a second (one round: 8 s); the longer cycle is sampled.
    const LevelReport paths = Report(7);
    ASSERT_EQ(paths.cannons.size(), 2u);
    EXPECT_EQ(paths.cannons[1].name, "Level07/Cannon2/Barrel");
    EXPECT_NEAR(paths.cannons[1].window, 8.0, 1e-3);
    // Level 16: a 3-second fuse cuts the swing short; the player has less than that to tap.
    const LevelReport fused = Report(16);
    ASSERT_EQ(fused.cannons.size(), 1u);
    EXPECT_TRUE(fused.cannons[0].fused);
    EXPECT_LT(fused.cannons[0].window, 3.0);
    EXPECT_GT(fused.cannons[0].window, 2.0);  // sampled once the bot has reacted, 0.35 s in
    EXPECT_TRUE(fused.finished);
}

}  // namespace
