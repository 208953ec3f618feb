/*
 * Checks how scores become records: a play in progress is announced as it changes, then
 * UpdateScores commits it to a stored best and to a best of the current run, and sets the score
 * back to zero. Records belong to a placement, whose name ends the preference key, so changing
 * placement swaps both bests and drops the play in progress. Tests write to the fixture's
 * preference store before the call that reads it, because the manager keeps its own copy of the
 * active record.
 */
#include <memory>

#include <gtest/gtest.h>

#include "EventRecorder.h"
#include "engine/testing/WorldFixture.h"
#include "toolkit/progression/ScoreManager.h"

namespace {

using PellGameplay::ScoreManager;
using progression_test::EventRecorder;

struct ScoreTest : ::testing::Test {
    engine::testing::WorldFixture fixture;
    EventRecorder<int> scoreChanged{ScoreManager::ScoreChanged};
    EventRecorder<> placementChanged{ScoreManager::PlacementChanged};
    ScoreManager* score = nullptr;
    void SetUp() override {
        score = ScoreManager::Instance();
        // A null manager ends the test here, before a test body can dereference it.
        ASSERT_NE(score, nullptr);
    }
    // A finished play of the given score, committed.
    void Play(int points) {
        score->SetScore(points);
        score->UpdateScores();
    }
};

TEST_F(ScoreTest, FreshInstallStartsOnTheDefaultPlacementWithNoRecords) {
    EXPECT_EQ(score->Placement(), "Detaulf");
    EXPECT_EQ(score->Score(), 0);
    EXPECT_EQ(score->BestScore(), 0);
    EXPECT_EQ(score->BestSessionScore(), 0);
    Play(40);
    // The fallback of -1 tells a key that was not written from a stored 0. The key is "bestScore"
    // followed by the placement name, so a different spelling of that name would leave existing
    // records unread.
    EXPECT_EQ(fixture.preferences->GetInt("bestScoreDetaulf", -1), 40);
}

TEST_F(ScoreTest, AddScoreAlwaysAnnouncesSetScoreOnlyOnChange) {
    score->AddScore(0);
    score->SetScore(0);
    score->AddScore(7);
    score->SetScore(7);
    score->SetScore(3);
    // The two SetScore calls that repeat the current value are silent, which leaves 0, 7 and 3.
    ASSERT_EQ(scoreChanged.Count(), 3u);
    EXPECT_EQ(std::get<0>(scoreChanged.Calls()[0]), 0);
    EXPECT_EQ(std::get<0>(scoreChanged.Calls()[1]), 7);
    EXPECT_EQ(std::get<0>(scoreChanged.Calls()[2]), 3);
}

TEST_F(ScoreTest, UpdateScoresKeepsBothRecordsAndResetsTheScoreQuietly) {
    fixture.preferences->SetInt("bestScoreDetaulf", 50);
    // The manager already exists when the preference is written, so it has to initialise again to
    // pick up the 50.
    score->InternalInit();
    ASSERT_EQ(score->BestScore(), 50);

    Play(30);  // below the stored record, above this run's
    EXPECT_EQ(score->BestScore(), 50);
    EXPECT_EQ(fixture.preferences->GetInt("bestScoreDetaulf"), 50);
    EXPECT_EQ(score->BestSessionScore(), 30);
    EXPECT_EQ(score->Score(), 0);

    scoreChanged.Clear();
    Play(80);
    EXPECT_EQ(scoreChanged.Count(), 1u);  // the SetScore only: the reset raises nothing
    EXPECT_EQ(score->BestScore(), 80);
    EXPECT_EQ(fixture.preferences->GetInt("bestScoreDetaulf"), 80);
    EXPECT_EQ(score->BestSessionScore(), 80);

    // A play equal to the record and one below it both leave the bests at 80.
    Play(80);
    Play(60);
    EXPECT_EQ(score->BestScore(), 80);
    EXPECT_EQ(score->BestSessionScore(), 80);
}

TEST_F(ScoreTest, PlacementsKeepTheirOwnRecords) {
    score->ChangePlacement("A");
    Play(30);
    fixture.preferences->SetInt("bestScoreB", 100);
    score->ChangePlacement("B");
    EXPECT_EQ(score->BestScore(), 100);
    // The 30 played on A does not carry over: the run's best is kept for each placement.
    EXPECT_EQ(score->BestSessionScore(), 0);
    Play(70);
    EXPECT_EQ(score->BestSessionScore(), 70);

    score->ChangePlacement("A");
    EXPECT_EQ(score->BestScore(), 30);
    EXPECT_EQ(score->BestSessionScore(), 30);
    // Another placement: its stored record, not its app-run best.
    EXPECT_EQ(score->GetBestScore("B"), 100);
    // The active one: the record the manager holds.
    fixture.preferences->SetInt("bestScoreA", 999);
    // The 999 written behind the manager's back is ignored, since the active placement is answered
    // from memory, while B above was read from the store.
    EXPECT_EQ(score->GetBestScore("A"), 30);
    EXPECT_EQ(score->GetBestScore(), 30);
    EXPECT_EQ(placementChanged.Count(), 3u);
}

TEST_F(ScoreTest, PlacementListenersSeeTheNewPlacementsValues) {
    fixture.preferences->SetInt("bestScoreB", 12);
    score->AddScore(5);
    // Starting at -1 proves that the listener ran, as neither expected value is negative.
    int seenBest = -1, seenScore = -1;
    auto handler = PellCore::Delegate<>::WithKey(this, this, [&] {
        seenBest = score->BestScore();
        seenScore = score->Score();
    });
    ScoreManager::PlacementChanged += handler;
    score->ChangePlacement("B");
    ScoreManager::PlacementChanged -= handler;
    // The new record and the zeroed score are in place before the event is raised, so a listener
    // may read the manager directly. The 5 points are dropped without a score event.
    EXPECT_EQ(seenBest, 12);
    EXPECT_EQ(seenScore, 0);
    EXPECT_EQ(scoreChanged.Count(), 1u);  // only the AddScore
}

TEST_F(ScoreTest, ChangingToTheActivePlacementDoesNothing) {
    score->AddScore(5);
    score->ChangePlacement("Detaulf");
    // Naming the active placement must not throw away the play in progress.
    EXPECT_EQ(score->Score(), 5);
    EXPECT_EQ(placementChanged.Count(), 0u);
}

TEST(ScoreRestart, AppRunBestsAreForgottenAndStoredRecordsReadBack) {
    // Held outside the block so that the stored preferences outlive the first world, as they would
    // outlive a closed app.
    std::shared_ptr<engine::MemoryPreferenceStore> store;
    {
        engine::testing::WorldFixture first;
        store = first.preferences;
        ScoreManager* score = ScoreManager::Instance();
        score->ChangePlacement("A");
        score->SetScore(45);
        score->UpdateScores();
    }
    engine::testing::WorldFixture second;
    // The old store has to be in use before the placement changes below, since that change reads
    // the record.
    engine::Preferences::Use(store);
    ScoreManager* score = ScoreManager::Instance();
    score->ChangePlacement("A");
    EXPECT_EQ(score->BestScore(), 45);
    EXPECT_EQ(score->BestSessionScore(), 0);
}

TEST(ScoreArithmetic, WrapsLikeA32BitInteger) {
    engine::testing::WorldFixture fixture;
    ScoreManager* score = ScoreManager::Instance();
    score->SetScore(2147483647);
    score->AddScore(1);
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would not
    // be an int literal.
    EXPECT_EQ(score->Score(), -2147483647 - 1);
}

}  // namespace
