// The managers as designers set them up: components and the level table read from authored files,
// operations called by name as buttons and action lists call them.

#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "engine/testing/WorldFixture.h"
#include "toolkit/progression/ExperienceManager.h"
#include "toolkit/progression/ProgressionTypes.h"
#include "toolkit/progression/Ranking.h"
#include "toolkit/progression/ScoreManager.h"

namespace {

using namespace PellGameplay;

// Sets the kind tag together with the value, because an argument carries both and the called
// operation expects an int.
engine::ActionArgument IntArgument(int value) {
    engine::ActionArgument argument;
    argument.kind = engine::ActionArgument::Kind::INT;
    argument.intValue = value;
    return argument;
}

TEST(AuthoredProgression, SceneFieldsAndOperationsReachTheManagers) {
    RegisterProgressionTypes();
    engine::testing::WorldFixture fixture;
    fixture.assets.AddRoot(fixture.TempDir());
    // Both files must be on disk before LoadScene. The scene's m_xpData refers to this one as
    // "Levels", the file name without its extension.
    std::ofstream(fixture.TempDir() / "Levels.json") << R"({ "type": "ExpData",
        "levelData": [ { "nextLevelXP": 100, "reward": 1 }, { "nextLevelXP": 250, "reward": 2 } ] })";
    std::ofstream(fixture.TempDir() / "Progress.json") << R"({ "objects": [
        { "name": "Experience", "components": [
            { "type": "Experience", "m_xpData": "Levels", "m_accumulativeXP": false },
            { "type": "ExperienceManager", "m_saveBetweenBoots": true } ] },
        { "name": "Score", "components": [ { "type": "ScoreManager" } ] },
        { "name": "Me", "components": [
            { "type": "RankedPlayer", "m_name": "Me", "m_points": 5, "m_isLocalPlayer": true } ] },
        { "name": "Rival", "components": [ { "type": "RankedPlayer", "m_name": "Rival", "m_points": 9 } ] }
    ] })";
    // Only XP is stored, no level, so the restored manager starts at level 0 with 90 XP. This must
    // come before the scene loads, and it takes effect only because the scene sets
    // m_saveBetweenBoots.
    fixture.preferences->SetInt(ExperienceManager::CURRENT_XP, 90);
    // Started before the load so that the final check for zero errors covers loading as well as
    // the operations.
    engine::LogCapture log;
    ASSERT_TRUE(fixture.world.LoadScene("Progress"));

    ExperienceManager* experience = ExperienceManager::Instance();
    EXPECT_EQ(&experience->GetObject(), fixture.world.Find("Experience"));
    EXPECT_EQ(experience->CurrentXP(), 90);
    // The component name is left empty here, so the operation is found by its own name on the
    // object. 90 + 30 = 120 passes the first target of 100, which leaves 20; accumulative counting
    // would have left 120.
    ASSERT_TRUE(engine::InvokeOperation(*fixture.world.Find("Experience"), "", "GiveXP", IntArgument(30)));
    EXPECT_EQ(experience->Level(), 1);
    EXPECT_EQ(experience->CurrentXP(), 20);  // per-level mode, as authored

    ASSERT_TRUE(engine::InvokeOperation(*fixture.world.Find("Score"), "ScoreManager", "AddScore", IntArgument(4)));
    EXPECT_EQ(ScoreManager::Instance()->Score(), 4);

    ASSERT_TRUE(engine::InvokeOperation(*fixture.world.Find("Me"), "RankedPlayer", "AddPoints", IntArgument(10)));
    // The ranking is read only after a world step. Me then has 5 + 10 = 15 points and stands ahead
    // of Rival with 9.
    fixture.Step();
    ASSERT_EQ(Ranking::RankedPlayers().size(), 2u);
    EXPECT_EQ(Ranking::RankedPlayers()[0]->Name(), "Me");
    EXPECT_EQ(Ranking::RankedPlayers()[0]->Points(), 15);
    EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0);
}

}  // namespace
