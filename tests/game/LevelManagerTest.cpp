/*
 * Checks how the level manager picks, loads, reloads and completes levels. The current level is a
 * 1-based number kept in the preferences: activation reads it, the next frame creates the level, a
 * completion event advances and stores it, and a separate load call brings in the level for the
 * new number. Numbers past the authored list repeat its last levels, as many as the repeat buffer
 * says. Tests choose their starting point by writing the preference before they create the
 * manager.
 */
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/core/Log.h"
#include "game/GameplayEvents.h"
#include "engine/render/Renderers.h"
#include "game/LevelManager.h"

namespace GameTest {
namespace {

class Levels : public GameFixture {
protected:
    // The counter is static because the delegate is bound to a plain function without a target. It
    // outlives a test, so it is reset here, and the subscription is undone in TearDown.
    void SetUp() override {
        loaded = 0;
        GameplayEvents::LevelLoaded += GameplayEvents::BasicDelegate(&OnLoaded);
    }
    void TearDown() override { GameplayEvents::LevelLoaded -= GameplayEvents::BasicDelegate(&OnLoaded); }
    static void OnLoaded() { ++loaded; }
    static inline int loaded = 0;

    // A manager over the first `count` test levels, created (and reading the stored number) at once.
    LevelManager* Manager(int count, int buffer) {
        // Inactive until its list and buffer are set, since activation reads them together with
        // the stored number. A preference written after this function returns comes too late for
        // that.
        auto* o = Inactive("LevelManager");
        auto* m = o->AddComponent<LevelManager>();
        for (int i = 1; i <= count; ++i) m->m_levels.push_back(Template("GameTest/Levels/Level" + std::to_string(i)));
        m->m_levelRepeatBuffer = buffer;
        o->SetActive(true);
        return m;
    }
    // The authored level (1-based) that entry `index` of the list plays.
    int AuthoredLevelAt(const LevelManager& m, std::size_t index) {
        // The index is zero-based while the result is one-based, with 0 for an entry that has no
        // template. The number is read from the root's name: "Level4" without its first five
        // letters gives 4, so test templates must keep that naming.
        const engine::Template* t = m.LevelTemplate(index);
        if (!t) return 0;
        return std::stoi(t->GetRoot().GetName().substr(std::string("Level").size()));
    }
    std::string ActiveName(const LevelManager& m) {
        return m.ActiveLevel() ? m.ActiveLevel()->GetObject().GetName() : "none";
    }
    void Complete() { GameplayEvents::SendLevelCompleteEvent(); }
    // The fallback of -1 shows that nothing has been stored, which no valid level number can be
    // mistaken for.
    int Stored() { return f.preferences->GetInt(LevelManager::PREFS_CURRENT_LEVEL, -1); }
};

TEST_F(Levels, TheFirstRunStoresLevelOneAndSavesItBeforeTheFirstLevelLoads) {
    LevelManager* m = Manager(5, 2);
    EXPECT_EQ(Stored(), 1);
    EXPECT_EQ(f.preferences->SaveCount(), 1);
    EXPECT_EQ(m->ActiveLevel(), nullptr);
    EXPECT_EQ(m->LevelCount(), 5u);  // 1 < 5 - 1: nothing is appended yet
    f.Step();
    ASSERT_NE(m->ActiveLevel(), nullptr);
    EXPECT_EQ(ActiveName(*m), "Level1");
    EXPECT_EQ(m->GetCurrentLevelStatus(), LevelStatus::IDLE);
    EXPECT_EQ(loaded, 1);
    // The level sits at the top of the scene and its ragdoll under it.
    Level* level = m->ActiveLevel();
    EXPECT_EQ(level->GetObject().GetParent(), nullptr);
    ASSERT_NE(level->ActiveRagdoll(), nullptr);
    EXPECT_EQ(level->ActiveRagdoll()->GetParent(), &level->GetObject());
    EXPECT_EQ(m->GetLevelTransform(), &level->GetTransform());
    // On top of the unit box at (1, 1, 0): raised by half its half-height.
    EXPECT_TRUE(engine::testing::Near(level->ActiveRagdoll()->GetTransform().GetPosition(), {1, 1.25f, 0}));
}

TEST_F(Levels, TheStartPointIsRaisedByHalfTheMeshsOwnHalfHeightWhateverTheScale) {
    auto* o = Inactive("Level");
    auto* platform = f.world.CreateObject("Platform", o);
    platform->GetTransform().SetPosition({3, 1, 0});
    platform->GetTransform().SetLocalScale({5, 5, 5});
    platform->AddComponent<engine::MeshRenderer>()->SetMesh(engine::Mesh::CreateBox({4, 2, 1}));
    auto* level = o->AddComponent<Level>();
    level->m_startPlatform = platform->GetRef();
    o->SetActive(true);
    // The mesh is 2 high, its half-height is 1, and half of that lifts the point from 1 to 1.5.
    // Counting the scale of 5 would put it at 3.5.
    EXPECT_TRUE(engine::testing::Near(level->GetLevelStartPoint(), {3, 1.5f, 0}));

    engine::LogCapture log;
    platform->GetComponent<engine::MeshRenderer>()->SetMesh(nullptr);
    // Without a mesh there is no height to add, so the platform's own position is used.
    EXPECT_TRUE(engine::testing::Near(level->GetLevelStartPoint(), {3, 1, 0}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "has no mesh"));
    level->InitialiseLevel();  // no ragdoll template: refused with an error, nothing spawned
    EXPECT_EQ(level->ActiveRagdoll(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "m_ragdollTemplate is not set"));
}

TEST_F(Levels, FiveLevelsWithABufferOfTwoRepeatTheLastTwoFromAStoredFive) {
    f.preferences->SetInt(LevelManager::PREFS_CURRENT_LEVEL, 5);
    LevelManager* m = Manager(5, 2);
    // The list reaches one entry past the current level, 5 + 1 = 6. The entry at index 5 repeats
    // the one a buffer of 2 before it, index 3, which is authored level 4.
    ASSERT_EQ(m->LevelCount(), 6u);
    EXPECT_EQ(AuthoredLevelAt(*m, 5), 4);
    f.Step();
    EXPECT_EQ(ActiveName(*m), "Level5");

    Complete();
    EXPECT_EQ(Stored(), 6);
    ASSERT_EQ(m->LevelCount(), 7u);
    EXPECT_EQ(AuthoredLevelAt(*m, 6), 5);
    EXPECT_EQ(m->GetCurrentLevelStatus(), LevelStatus::COMPLETE);
    EXPECT_EQ(ActiveName(*m), "Level5");  // the finished level stays until the next load

    std::vector<std::string> played;
    // Starts with the number at 6. Levels 6, 7 and 8 are loaded and completed in turn, which plays
    // 4, 5, 4 and leaves 9 stored.
    for (int i = 0; i < 3; ++i) {
        m->LoadNextLevel(m->GetCurrentLevel());
        played.push_back(ActiveName(*m));
        Complete();
    }
    EXPECT_EQ(played, (std::vector<std::string>{"Level4", "Level5", "Level4"}));
    EXPECT_EQ(Stored(), 9);
}

TEST_F(Levels, FromLevelOneTheListAlwaysHoldsTheCurrentLevelAndOneMore) {
    LevelManager* m = Manager(5, 2);
    f.Step();
    std::vector<std::size_t> counts;
    for (int i = 0; i < 5; ++i) {
        Complete();
        counts.push_back(m->LevelCount());
        EXPECT_NE(m->LevelTemplate(static_cast<std::size_t>(m->GetCurrentLevel())), nullptr)
            << "the entry after level " << m->GetCurrentLevel();
    }
    // The completions make the current level 2, 3, 4, 5 and 6. The count is that number plus one
    // but not less than the five authored levels, so it first grows when level 5 becomes current.
    EXPECT_EQ(counts, (std::vector<std::size_t>{5, 5, 5, 6, 7}));
    EXPECT_EQ(Stored(), 6);
    EXPECT_EQ(AuthoredLevelAt(*m, 5), 4);
    EXPECT_EQ(AuthoredLevelAt(*m, 6), 5);
    EXPECT_EQ(m->LevelTemplate(7), nullptr) << "past the current level and one more";
}

// The entries as appending one at a time made them, for levels up to count.
std::vector<std::size_t> AppendedEntries(std::size_t authored, std::int32_t buffer, std::size_t count) {
    // A plain, slow model of the repeat rule, used as the reference for the direct formula. A new
    // entry copies the one `buffer` places before it, or the first entry when the list does not
    // reach back that far. Two authored levels with a buffer of 4 give 0, 1, 0, 0, 0, 1, 0.
    std::vector<std::size_t> entries;
    for (std::size_t i = 0; i < authored; ++i) entries.push_back(i);
    while (entries.size() < count) {
        // Signed, because the difference can fall below zero; as an unsigned size it would wrap to
        // a huge index.
        const auto index = static_cast<std::int64_t>(entries.size()) - buffer;
        entries.push_back(entries[index < 0 ? 0 : static_cast<std::size_t>(index)]);
    }
    return entries;
}

TEST_F(Levels, EachEntryIsWorkedOutAsAppendingOneAtATimeMadeIt) {
    for (std::size_t authored = 1; authored <= 7; ++authored)
        for (std::int32_t buffer = 1; buffer <= 10; ++buffer) {
            // 400 entries run through even the longest cycle, ten levels, many times, so a formula
            // that drifts after a few rounds would be caught.
            const std::vector<std::size_t> appended = AppendedEntries(authored, buffer, 400);
            for (std::size_t index = 0; index < appended.size(); ++index)
                ASSERT_EQ(LevelManager::AuthoredIndexOf(static_cast<std::int64_t>(index), authored, buffer), appended[index])
                    << authored << " authored, buffer " << buffer << ", entry " << index;
        }
    // The largest numbers: the cycle of the last B levels, from level N + 1 = authored level N - B + 1.
    const std::int64_t last = std::numeric_limits<std::int32_t>::max() - 1;
    // The greatest level number is the greatest 32-bit integer, so its zero-based index is one
    // less. last - 5 is odd, hence the expected index is 3 + 1 = 4, authored level 5.
    EXPECT_EQ(LevelManager::AuthoredIndexOf(last, 5, 2), 4 - 1 + static_cast<std::size_t>((last - 5) % 2));
    // Here even the last index minus the buffer is -1, so the entries after the three authored
    // ones all fall back to the first level.
    EXPECT_EQ(LevelManager::AuthoredIndexOf(last, 3, std::numeric_limits<std::int32_t>::max()), 0u);
}

TEST_F(Levels, AStoredLevelOfTwoBillionLoadsAtOnceAndAdvances) {
    f.preferences->SetInt(LevelManager::PREFS_CURRENT_LEVEL, 2'000'000'000);
    LevelManager* m = Manager(5, 2);
    f.Step();
    // Level L > 5 plays authored level 5 - 2 + 1 + ((L - 5 - 1) mod 2): 4 for L = 2e9.
    EXPECT_EQ(ActiveName(*m), "Level4");
    // The count is reported as if the list were that long, while the entry itself is worked out
    // from its index. The load must not depend on building two billion entries.
    EXPECT_EQ(m->LevelCount(), 2'000'000'001u);
    Complete();
    // One level further the remainder is 1 instead of 0, which turns authored level 4 into 5.
    m->LoadNextLevel(m->GetCurrentLevel());
    EXPECT_EQ(ActiveName(*m), "Level5");
    EXPECT_EQ(Stored(), 2'000'000'001);

    // The last number a level can have is played again rather than wrapping to a negative one.
    engine::LogCapture log;
    f.preferences->SetInt(LevelManager::PREFS_CURRENT_LEVEL, std::numeric_limits<std::int32_t>::max());
    f.world.Destroy(&m->GetObject());
    // Destruction takes effect during the frame. After it, just the new manager is there to hear
    // the completion and write the number.
    f.Step();
    m = Manager(5, 2);
    Complete();
    EXPECT_EQ(Stored(), std::numeric_limits<std::int32_t>::max());
    EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "is the last number a level can have"));
}

TEST_F(Levels, NumbersPastTheAuthoredLevelsCycleThroughTheLastBufferLevels) {
    const int authored = 5;
    for (int buffer : {1, 2, 3, 5}) {
        SCOPED_TRACE("buffer " + std::to_string(buffer));
        LevelManager* m = Manager(authored, buffer);
        // The preferences start out empty, so the manager begins at level 1 and the first
        // completion makes it 2.
        for (int number = 2; number <= 20; ++number) {
            Complete();
            ASSERT_GE(m->LevelCount(), static_cast<std::size_t>(number + 1));  // this entry and one more
        }
        // With a buffer of 3, levels 6, 7 and 8 play 3, 4 and 5 and then start over: level 7 gives
        // 5 - 3 + 1 + 1 % 3 = 4. A buffer of 1 repeats level 5 alone.
        for (int number = authored + 1; number <= 20; ++number)
            EXPECT_EQ(AuthoredLevelAt(*m, number - 1), authored - buffer + 1 + (number - authored - 1) % buffer)
                << "level " << number;
        f.world.Destroy(&m->GetObject());
        f.Step();
        // Without this the next buffer size would start from level 20 instead of level 1.
        f.preferences->DeleteAll();
    }
}

TEST_F(Levels, ABufferLargerThanTheListFirstPadsItWithTheFirstLevel) {
    f.preferences->SetInt(LevelManager::PREFS_CURRENT_LEVEL, 6);
    LevelManager* m = Manager(2, 4);
    ASSERT_EQ(m->LevelCount(), 7u);
    std::vector<int> entries;
    for (std::size_t i = 0; i < m->LevelCount(); ++i) entries.push_back(AuthoredLevelAt(*m, i));
    // The third and fourth entries look back to indexes -2 and -1 and take the first level. From
    // the fifth on the lookup lands inside the list, at indexes 0, 1 and 2, giving 1, 2, 1.
    EXPECT_EQ(entries, (std::vector<int>{1, 2, 1, 1, 1, 2, 1}));
}

TEST_F(Levels, AReloadRemovesTheLevelAtOnceAndCreatesItIdleAfterATenthOfASecond) {
    f.preferences->SetInt(LevelManager::PREFS_CURRENT_LEVEL, 3);
    LevelManager* m = Manager(5, 2);
    f.Step();
    GameplayEvents::SendGameStartedEvent();
    EXPECT_EQ(m->GetCurrentLevelStatus(), LevelStatus::PLAYING);
    // Weak references are taken before the reload, so the test can tell when the objects are
    // really gone. The ragdoll hangs under the level and goes with it.
    engine::Ref<engine::SceneObject> old = m->ActiveLevel()->GetObject().GetRef();
    engine::Ref<engine::SceneObject> oldRagdoll = m->ActiveLevel()->ActiveRagdoll()->GetRef();
    const int savesBefore = f.preferences->SaveCount();
    loaded = 0;

    m->ResetCurrentLevel();
    EXPECT_EQ(m->ActiveLevel(), nullptr);
    EXPECT_EQ(m->GetLevelTransform(), nullptr);
    // The level is already detached from the manager here, but its object can still be reached
    // until the next frame has run.
    EXPECT_TRUE(old->IsBeingDestroyed());
    f.Step();
    EXPECT_FALSE(old);
    EXPECT_FALSE(oldRagdoll);

    // 1/60 s frames: the wait is over in the seventh frame after the call.
    f.Step(4);
    // Five frames have passed, about 0.083 s, which is short of the tenth of a second.
    EXPECT_EQ(m->ActiveLevel(), nullptr);
    EXPECT_EQ(loaded, 0);
    f.Step(2);
    ASSERT_NE(m->ActiveLevel(), nullptr);
    EXPECT_EQ(ActiveName(*m), "Level3");
    EXPECT_EQ(m->GetCurrentLevelStatus(), LevelStatus::IDLE);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(m->GetCurrentLevel(), 3);
    EXPECT_EQ(Stored(), 3);
    // A reload neither changes the number nor writes the preferences again.
    EXPECT_EQ(f.preferences->SaveCount(), savesBefore);
}

TEST_F(Levels, ALoadOrASecondReloadDuringTheGapReplacesThePendingReload) {
    LevelManager* m = Manager(5, 2);
    f.Step();
    m->ResetCurrentLevel();
    f.Step(2);
    // Comes two frames into the first wait. If both reloads stayed pending, two levels would exist
    // after the ten frames.
    m->ResetCurrentLevel();
    f.Step(10);
    EXPECT_EQ(f.world.FindObjectsOfType<Level>().size(), 1u);

    m->ResetCurrentLevel();
    // Loads at once, without the gap. The pending reload of level 1 must be dropped, or it would
    // replace Level2 or add a second level beside it.
    m->LoadNextLevel(2);
    f.Step(10);
    ASSERT_EQ(f.world.FindObjectsOfType<Level>().size(), 1u);
    EXPECT_EQ(ActiveName(*m), "Level2");
}

TEST_F(Levels, TheGameStartedEventStartsTheActiveLevelAndIsHarmlessInTheGap) {
    LevelManager* m = Manager(5, 2);
    GameplayEvents::SendGameStartedEvent();  // before the first load: nothing to start
    f.Step();
    EXPECT_EQ(m->GetCurrentLevelStatus(), LevelStatus::IDLE);
    m->ResetCurrentLevel();
    GameplayEvents::SendGameStartedEvent();
    Complete();  // still advances the number without a level to mark
    EXPECT_EQ(Stored(), 2);
    f.Step(10);
    // The start sent during the gap is not remembered: the level created afterwards waits for an
    // event of its own.
    EXPECT_EQ(m->GetCurrentLevelStatus(), LevelStatus::IDLE);
}

TEST_F(Levels, ConfigurationFaultsAreLoggedAndLeaveTheManagerInert) {
    // A fault costs no more than it must. A buffer of 0 switches repeating off but still plays
    // authored level 2; in the last case the same buffer leaves the list at two entries, so level
    // 4 has nothing to load.
    struct Case {
        const char* name;
        int count, buffer, stored;
        const char* error;
        int expectedLevel;  // 0: no level is loaded
    } cases[] = {
        {"empty list", 0, 2, 1, "m_levels is empty", 0},
        {"buffer below 1", 2, 0, 2, "m_levelRepeatBuffer is 0", 2},
        {"stored number below 1", 3, 1, 0, "starting again from level 1", 1},
        {"number past the list without repeats", 2, 0, 4, "no template for level 4", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.preferences->SetInt(LevelManager::PREFS_CURRENT_LEVEL, c.stored);
        engine::LogCapture log;
        LevelManager* m = Manager(c.count, c.buffer);
        f.Step(3);
        EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, c.error));
        if (c.expectedLevel)
            EXPECT_EQ(ActiveName(*m), "Level" + std::to_string(c.expectedLevel));
        else
            EXPECT_EQ(m->ActiveLevel(), nullptr);
        // Whatever the fault, the preference is left holding a number that a later run can start
        // from.
        EXPECT_GE(Stored(), 1);
        f.world.Destroy(&m->GetObject());
        // The level sits at the top of the scene, not under the manager, so it has to be destroyed
        // by itself or the next case would find it. The manager can still be asked for it because
        // destruction waits for the step.
        if (Level* level = m->ActiveLevel()) f.world.Destroy(&level->GetObject());
        f.Step();
    }
}

TEST_F(Levels, ALevelTemplateWithoutALevelIsRefusedAndRemoved) {
    engine::LogCapture log;
    auto* o = Inactive("LevelManager");
    auto* m = o->AddComponent<LevelManager>();
    m->m_levels = {Template("GameTest/Levels/NoLevel"), Template("GameTest/Levels/Level2")};
    m->m_levelRepeatBuffer = 1;
    o->SetActive(true);
    f.Step(2);
    // The manager does not skip ahead to the second entry, although that one is valid.
    EXPECT_EQ(m->ActiveLevel(), nullptr);
    EXPECT_EQ(f.world.Find("NoLevel"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "has no Level on its root"));
}

}  // namespace
}  // namespace GameTest
