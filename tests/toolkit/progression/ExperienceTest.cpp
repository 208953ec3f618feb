/*
 * Checks how XP turns into levels, in accumulative and per-level counting, with and without
 * saving. MakeManager builds an object the way a scene would and activates it last; GiveXP then
 * drives the changes, which the tests follow through the manager's getters and recorders on its
 * two class-wide events. Stored state is read while the manager is being set up, so a test must
 * choose and fill its preference store before calling MakeManager. The remaining tests cover
 * faulty set-ups, which are logged instead of crashing, and loading the level table from a file.
 */
#include <fstream>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "EventRecorder.h"
#include "engine/testing/WorldFixture.h"
#include "toolkit/progression/ExperienceManager.h"
#include "toolkit/progression/ProgressionTypes.h"

namespace {

using PellGameplay::ExpData;
using PellGameplay::Experience;
using PellGameplay::ExperienceManager;
using progression_test::EventRecorder;

// Targets 100, 250, 500 with rewards 10, 20, 30.
std::shared_ptr<ExpData> ThreeLevels() {
    auto data = std::make_shared<ExpData>();
    data->levelData = {{100, 10}, {250, 20}, {500, 30}};
    return data;
}

// An object with an Experience and its manager, set up as an authored scene would be.
ExperienceManager* MakeManager(engine::World& world, bool accumulative, bool saveBetweenBoots,
                               std::shared_ptr<ExpData> table = ThreeLevels(), bool managerFirst = false) {
    engine::SceneObject* object = world.CreateObject("Experience");
    // Kept inactive while the components are added, so they do not start before their fields are
    // set. Activating it at the end starts them with the table, the mode and the save flag in
    // place.
    object->SetActive(false);
    // Adding the manager first makes it start before its Experience exists in a finished state,
    // the order that the restore test below needs.
    if (managerFirst) object->AddComponent<ExperienceManager>()->m_saveBetweenBoots = saveBetweenBoots;
    auto* xp = object->AddComponent<Experience>();
    xp->m_xpData = std::move(table);
    xp->m_accumulativeXP = accumulative;
    if (!managerFirst) object->AddComponent<ExperienceManager>()->m_saveBetweenBoots = saveBetweenBoots;
    object->SetActive(true);
    return ExperienceManager::Instance();
}

struct ExperienceTest : ::testing::Test {
    // The recorders come after the fixture and before a test makes its manager, so no event is
    // missed.
    engine::testing::WorldFixture fixture;
    EventRecorder<float> xpChanged{ExperienceManager::XPChanged};
    EventRecorder<int, int> levelUp{ExperienceManager::LevelUp};
};

TEST_F(ExperienceTest, AccumulativeLevelUpRaisesLevelUpThenProgress) {
    ExperienceManager* manager = MakeManager(fixture.world, true, false);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->Level(), 0);
    // MaxLevel is the number of rows, 3, although levels count from 0 and the highest one that can
    // be reached is 2.
    EXPECT_EQ(manager->MaxLevel(), 3);

    manager->GiveXP(120);
    EXPECT_EQ(manager->Level(), 1);
    EXPECT_EQ(manager->CurrentXP(), 120);
    // Progress runs from the previous target to the next one: (120 - 100) / (250 - 100) = 20 /
    // 150.
    EXPECT_NEAR(manager->CurrentXPNormalized(), 20.f / 150.f, 1e-6f);
    ASSERT_EQ(levelUp.Count(), 1u);
    // The event carries the new level and the reward in that level's own row: levelData[1] gives
    // 20, not the 10 of the row just completed.
    EXPECT_EQ(levelUp.Calls()[0], std::make_tuple(1, 20));
    ASSERT_EQ(xpChanged.Count(), 1u);
    EXPECT_NEAR(std::get<0>(xpChanged.Calls()[0]), 20.f / 150.f, 1e-6f);
    // The two recorders share one send counter, so their numbers can be compared. Listeners hear
    // of the level before the progress, which is already measured within the new level.
    EXPECT_LT(levelUp.SequenceOf(0), xpChanged.SequenceOf(0));
}

TEST_F(ExperienceTest, PerLevelCarriesTheSurplus) {
    ExperienceManager* manager = MakeManager(fixture.world, false, false);
    manager->GiveXP(120);
    EXPECT_EQ(manager->Level(), 1);
    EXPECT_EQ(manager->CurrentXP(), 20);
    // In per-level mode XP restarts at each level, so the divisor is the whole next target: 20 /
    // 250 = 0.08.
    EXPECT_NEAR(manager->CurrentXPNormalized(), 0.08f, 1e-6f);
    EXPECT_EQ(levelUp.Count(), 1u);
}

TEST_F(ExperienceTest, XPBelowTheTargetStillAnnouncesProgress) {
    ExperienceManager* manager = MakeManager(fixture.world, true, false);
    manager->GiveXP(40);
    // Giving nothing still sends XPChanged, here with an unchanged 40 / 100 = 0.4.
    manager->GiveXP(0);
    EXPECT_EQ(manager->Level(), 0);
    EXPECT_EQ(levelUp.Count(), 0u);
    ASSERT_EQ(xpChanged.Count(), 2u);
    EXPECT_NEAR(std::get<0>(xpChanged.Calls()[1]), 0.4f, 1e-6f);
    manager->GiveXP(-60);  // lowers the XP but never the level
    // 40 + 0 - 60 = -20; the XP is not held at zero.
    EXPECT_EQ(manager->CurrentXP(), -20);
    EXPECT_EQ(manager->Level(), 0);
}

// At most one level per call, up to the last row; there XP adds up but reaches nothing more.
TEST(ExperienceLevels, OneLevelPerCallAndNoneBeyondTheLastRow) {
    struct Case {
        bool accumulative;
        int xpAfterFirst, xpAfterSecond;
    };
    // Accumulative XP stays at 1000 throughout. Per-level XP pays each target as it is passed:
    // 1000 - 100 = 900, then 900 - 250 = 650.
    for (Case c : {Case{true, 1000, 1000}, Case{false, 900, 650}}) {
        SCOPED_TRACE(c.accumulative ? "accumulative" : "per level");
        engine::testing::WorldFixture world;
        EventRecorder<int, int> levels{ExperienceManager::LevelUp};
        ExperienceManager* manager = MakeManager(world.world, c.accumulative, false);

        // Enough to pass every target, yet this call gains only one level.
        manager->GiveXP(1000);
        EXPECT_EQ(manager->Level(), 1);
        EXPECT_EQ(manager->CurrentXP(), c.xpAfterFirst);
        // An amount of 0 is enough to trigger the next check against the XP already held.
        manager->GiveXP(0);
        EXPECT_EQ(manager->Level(), 2);
        EXPECT_EQ(manager->CurrentXP(), c.xpAfterSecond);
        ASSERT_EQ(levels.Count(), 2u);
        EXPECT_EQ(levels.Calls()[1], std::make_tuple(2, 30));

        // At the last row the XP is still above its target of 500, but no further level or LevelUp
        // event follows.
        manager->GiveXP(0);
        manager->GiveXP(5);
        EXPECT_EQ(manager->Level(), 2);
        EXPECT_EQ(manager->CurrentXP(), c.xpAfterSecond + 5);
        EXPECT_EQ(levels.Count(), 2u);
        // The last row's progress keeps its own divisor (no division by zero).
        float expected = c.accumulative ? (c.xpAfterSecond + 5 - 250) / 250.f : (c.xpAfterSecond + 5) / 500.f;
        // Accumulative: (1005 - 250) / 250 = 3.02. Per level: 655 / 500 = 1.31. On the last row
        // progress may exceed 1, so a progress bar fed from it has to expect that.
        EXPECT_NEAR(manager->CurrentXPNormalized(), expected, 1e-6f);
    }
}

TEST(ExperienceSaving, LevelAndXPSurviveARestartOnlyWhenSaving) {
    std::shared_ptr<engine::MemoryPreferenceStore> store;
    {
        engine::testing::WorldFixture first;
        // Sharing ownership keeps the in-memory store alive after this fixture is gone, so it can
        // play the part of the saved file in the next blocks.
        store = first.preferences;
        ExperienceManager* manager = MakeManager(first.world, true, true);
        manager->GiveXP(120);
        manager->GiveXP(30);  // no level: the XP is stored all the same
        // The default of -1 would show up if the key had never been written.
        EXPECT_EQ(store->GetInt(ExperienceManager::CURRENT_LEVEL, -1), 1);
        EXPECT_EQ(store->GetInt(ExperienceManager::CURRENT_XP, -1), 150);
    }
    {
        engine::testing::WorldFixture second;
        // Swaps in the earlier store before the manager is made, since restoring happens during
        // its set-up.
        engine::Preferences::Use(store);
        ExperienceManager* manager = MakeManager(second.world, true, true);
        EXPECT_EQ(manager->Level(), 1);
        EXPECT_EQ(manager->CurrentXP(), 150);
        EXPECT_NEAR(manager->CurrentXPNormalized(), 50.f / 150.f, 1e-6f);
    }
    {
        engine::testing::WorldFixture notSaving;
        engine::Preferences::Use(store);
        // With saving off the manager ignores what is stored and starts from zero.
        ExperienceManager* manager = MakeManager(notSaving.world, true, false);
        EXPECT_EQ(manager->Level(), 0);
        EXPECT_EQ(manager->CurrentXP(), 0);
        // Changes the manager's own state only; the stored level 1 and XP 150 must stay as the
        // first run left them.
        manager->GiveXP(400);
        EXPECT_EQ(store->GetInt(ExperienceManager::CURRENT_LEVEL, -1), 1);
        EXPECT_EQ(store->GetInt(ExperienceManager::CURRENT_XP, -1), 150);
    }
}

// The manager may be created before its Experience; the Experience then keeps the restored state.
TEST(ExperienceSaving, RestoredStateSurvivesTheExperiencesOwnCreation) {
    engine::testing::WorldFixture fixture;
    fixture.preferences->SetInt(ExperienceManager::CURRENT_LEVEL, 1);
    fixture.preferences->SetInt(ExperienceManager::CURRENT_XP, 200);
    // The last argument puts the manager first. It restores level 1 and 200 XP, and the
    // Experience's later start must not reset them to zero.
    ExperienceManager* manager = MakeManager(fixture.world, true, true, ThreeLevels(), true);
    EXPECT_EQ(manager->Level(), 1);
    EXPECT_EQ(manager->CurrentXP(), 200);
}

TEST(ExperienceSaving, StoredLevelOutsideTheTableIsClampedWithAWarning) {
    // The table has rows 0 to 2, so a stored 7 becomes 2 and a stored -3 becomes 0.
    for (auto [stored, expected] : {std::pair{7, 2}, std::pair{-3, 0}}) {
        engine::testing::WorldFixture fixture;
        fixture.preferences->SetInt(ExperienceManager::CURRENT_LEVEL, stored);
        fixture.preferences->SetInt(ExperienceManager::CURRENT_XP, 260);
        engine::LogCapture log;
        ExperienceManager* manager = MakeManager(fixture.world, true, true);
        EXPECT_EQ(manager->Level(), expected);
        // The XP is kept as stored, and restoring gains no level: at level 0, 260 is already past
        // the target of 100, but the check waits for GiveXP.
        EXPECT_EQ(manager->CurrentXP(), 260);
        EXPECT_TRUE(log.Contains(engine::LogLevel::WARNING, "level " + std::to_string(stored)));
        EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0);
    }
}

TEST(ExperienceFaults, MissingTableLogsOnceAndStaysInert) {
    engine::testing::WorldFixture fixture;
    engine::LogCapture log;
    ExperienceManager* manager = MakeManager(fixture.world, true, true, nullptr);
    manager->GiveXP(500);
    EXPECT_EQ(manager->Level(), 0);
    // Still one error after GiveXP: the fault is reported once, and later calls do nothing
    // quietly.
    EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "m_xpData"));
    // The log entry carries the scene object's name, which tells a designer where to look.
    EXPECT_EQ(log.Entries().at(0).context, "Experience");
}

TEST(ExperienceFaults, ManagerWithoutExperienceLogsAndStaysInert) {
    engine::testing::WorldFixture fixture;
    EventRecorder<float> xpChanged{ExperienceManager::XPChanged};
    engine::LogCapture log;
    ExperienceManager* manager = ExperienceManager::Instance();  // created on an object of its own
    ASSERT_NE(manager, nullptr);
    manager->GiveXP(50);
    EXPECT_EQ(manager->Level(), 0);
    // Without an Experience the call stops before any event, so listeners never get progress for
    // XP that was not added.
    EXPECT_EQ(xpChanged.Count(), 0u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "no Experience"));
}

TEST(ExperienceFaults, TargetsThatLeaveNothingToDivideByAreReported) {
    engine::testing::WorldFixture fixture;
    auto flat = std::make_shared<ExpData>();
    // Equal targets make the span of level 1 zero: 100 - 100 = 0.
    flat->levelData = {{100, 0}, {100, 0}};
    engine::LogCapture log;
    ExperienceManager* manager = MakeManager(fixture.world, true, false, flat);
    // Reported while the manager is set up, before any XP is given, and with the index of the
    // faulty row.
    EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "levelData[1].nextLevelXP"));
    manager->GiveXP(100);
    EXPECT_EQ(manager->Level(), 1);
    // Progress falls back to 0 here; 0 / 0 in floating point would give NaN.
    EXPECT_EQ(manager->CurrentXPNormalized(), 0.f);
}

TEST(ExpDataAsset, LoadsRowsAndRefusesAnEmptyTable) {
    // Needed before loading, so that the type name "ExpData" in the files can be matched to the
    // class.
    PellGameplay::RegisterProgressionTypes();
    engine::testing::WorldFixture fixture;
    fixture.assets.AddRoot(fixture.TempDir());
    std::ofstream(fixture.TempDir() / "Levels.json")
        << R"({ "type": "ExpData", "levelData": [ { "nextLevelXP": 100, "reward": 5 }, { "nextLevelXP": 250, "reward": 9 } ] })";
    std::ofstream(fixture.TempDir() / "Empty.json") << R"({ "type": "ExpData", "levelData": [] })";

    auto levels = fixture.assets.Load<ExpData>("Levels");
    ASSERT_TRUE(levels.Ok()) << levels.ErrorText();
    ASSERT_EQ(levels.Value()->levelData.size(), 2u);
    EXPECT_EQ(levels.Value()->levelData[1].nextLevelXP, 250);
    EXPECT_EQ(levels.Value()->levelData[1].reward, 9);

    engine::LogCapture log;
    auto empty = fixture.assets.Load<ExpData>("Empty");
    ASSERT_FALSE(empty.Ok());
    // The error must name both the asset and the field, so the faulty file can be found from the
    // message alone.
    EXPECT_NE(empty.ErrorText().find("Empty"), std::string::npos) << empty.ErrorText();
    EXPECT_NE(empty.ErrorText().find("levelData"), std::string::npos) << empty.ErrorText();
}

}  // namespace
