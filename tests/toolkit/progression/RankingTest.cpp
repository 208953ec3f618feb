/*
 * Drives the static ranking through players added to a test world and checks the stored order, the
 * comparison and the change event. A change to a player only marks the ranking; the re-sort and
 * its single event come after the frame updates, so tests change points, call Step and then read
 * the order. Since the ranking and its event are static, the recorder is cleared between the
 * phases of a test to count the later events alone.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EventRecorder.h"
#include "engine/testing/WorldFixture.h"
#include "toolkit/progression/Ranking.h"

namespace {

using PellGameplay::RankedPlayer;
using PellGameplay::Ranking;
using progression_test::EventRecorder;

struct RankingTest : ::testing::Test {
    engine::testing::WorldFixture fixture;
    EventRecorder<> rankingChanged{Ranking::RankingChanged};

    // Init and SetPoints both run before the caller's next Step, so any number of added players
    // ends in one re-sort.
    RankedPlayer* Add(const std::string& name, int points, bool local = false) {
        auto* player = fixture.world.CreateObject(name)->AddComponent<RankedPlayer>();
        player->Init(name, local);
        player->SetPoints(points);
        return player;
    }
    // Reads the list as it is stored and sorts nothing, so a stale order stays visible, while the
    // names are the players' current ones.
    static std::vector<std::string> Order() {
        std::vector<std::string> names;
        for (const RankedPlayer* p : Ranking::RankedPlayers()) names.push_back(p->Name());
        return names;
    }
};

TEST_F(RankingTest, SortsByPointsThenLocalPlayerThenReverseNames) {
    Add("Ten", 10);
    Add("Thirty", 30);
    Add("Anna", 20);
    Add("Zoe", 20);
    Add("Me", 20, true);
    Add("Bob", 20);
    fixture.Step();
    // Four players tie on 20: the local one goes first, then the names run backwards, Zoe, Bob,
    // Anna.
    EXPECT_EQ(Order(), (std::vector<std::string>{"Thirty", "Me", "Zoe", "Bob", "Anna", "Ten"}));
    EXPECT_EQ(rankingChanged.Count(), 1u);
}

TEST_F(RankingTest, CompareIsAntisymmetric) {
    RankedPlayer* anna = Add("Anna", 5);
    RankedPlayer* zoe = Add("Zoe", 5);
    RankedPlayer* me = Add("Me", 5, true);
    // Two local players with equal points make the tie that the local flag alone cannot break.
    RankedPlayer* alsoLocal = Add("Other", 5, true);
    RankedPlayer* high = Add("High", 6);
    std::vector<RankedPlayer*> all{anna, zoe, me, alsoLocal, high};
    for (RankedPlayer* x : all)
        for (RankedPlayer* y : all) {
            SCOPED_TRACE(x->Name() + " vs " + y->Name());
            EXPECT_EQ(Ranking::Compare(*x, *y), -Ranking::Compare(*y, *x));
        }
    EXPECT_EQ(Ranking::Compare(*anna, *anna), 0);
    // A result of -1 means that the first argument ranks ahead of the second.
    EXPECT_EQ(Ranking::Compare(*zoe, *anna), -1);
    EXPECT_EQ(Ranking::Compare(*me, *zoe), -1);
    EXPECT_EQ(Ranking::Compare(*high, *me), -1);
}

TEST_F(RankingTest, ChangesWithinAFrameGiveOneReSortAfterAllFrameUpdates) {
    // A component that gives points in its per-frame call, as game code would.
    struct Scorer : engine::Component {
        RankedPlayer* player = nullptr;
        void OnFrame() override {
            player->AddPoints(10);
            player->AddPoints(10);
        }
    };
    RankedPlayer* a = Add("A", 15);
    Add("B", 20);
    fixture.Step();
    ASSERT_EQ(Order(), (std::vector<std::string>{"B", "A"}));
    rankingChanged.Clear();

    auto* scorer = fixture.world.CreateObject("Scorer")->AddComponent<Scorer>();
    scorer->player = a;
    fixture.Step();
    // Two calls of 10 on top of 15 give 35, which passes B's 20 within the same step, and still
    // one event is raised.
    EXPECT_EQ(a->Points(), 35);
    EXPECT_EQ(Order(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(rankingChanged.Count(), 1u);
    fixture.world.Destroy(&scorer->GetObject());
    // Two frames but one more event: a scorer still running in both would have brought the count
    // to 3.
    fixture.Step(2);
    EXPECT_EQ(rankingChanged.Count(), 2u);  // the last AddPoints before the destruction
}

TEST_F(RankingTest, UnmarkedChangesLeaveTheOrderAndRaiseNothing) {
    RankedPlayer* a = Add("A", 30);
    RankedPlayer* b = Add("B", 20);
    fixture.Step();
    rankingChanged.Clear();
    // Reset, Init and ChangeName alter what the comparison reads without marking the ranking, so
    // the old order stands under the new name.
    a->Reset();
    b->Init("Zed", true);
    b->ChangeName("Zoe");
    fixture.Step(2);
    EXPECT_EQ(rankingChanged.Count(), 0u);
    EXPECT_EQ(Order(), (std::vector<std::string>{"A", "Zoe"}));
    // Adding nothing still marks the ranking, which is enough to bring the earlier silent changes
    // into the order.
    b->AddPoints(0);
    fixture.Step();
    EXPECT_EQ(Order(), (std::vector<std::string>{"Zoe", "A"}));
}

TEST_F(RankingTest, AMarkMadeByAListenerWaitsForTheNextMark) {
    RankedPlayer* a = Add("A", 10);
    RankedPlayer* b = Add("B", 20);
    bool give = true;
    auto handler = PellCore::Delegate<>::WithKey(this, this, [&] {
        // The flag limits this to one gift, so the listener cannot keep marking the ranking if it
        // is called again.
        if (give) a->AddPoints(50);
        give = false;
    });
    Ranking::RankingChanged += handler;
    fixture.Step(3);
    // The handler captures locals by reference and the event is static, so it has to be removed
    // before the test returns.
    Ranking::RankingChanged -= handler;
    EXPECT_EQ(rankingChanged.Count(), 1u);
    EXPECT_EQ(Order(), (std::vector<std::string>{"B", "A"}));  // A's 60 points not sorted yet
    b->AddPoints(1);
    fixture.Step();
    EXPECT_EQ(Order(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(RankingTest, DestroyedEntriesLeaveWithoutAnEvent) {
    Add("A", 30);
    RankedPlayer* b = Add("B", 20);
    Add("C", 10);
    fixture.Step();
    rankingChanged.Clear();
    fixture.world.Destroy(&b->GetObject());
    fixture.Step(2);
    EXPECT_EQ(Order(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(rankingChanged.Count(), 0u);
}

TEST_F(RankingTest, RegisteringTwiceAndClearing) {
    RankedPlayer* a = Add("A", 30);
    // The component is already in the list when this runs, so the second registration must not add
    // a duplicate.
    Ranking::RegisterElement(a);
    EXPECT_EQ(Ranking::RankedPlayers().size(), 1u);
    Ranking::DeregisterElement(a);
    Ranking::DeregisterElement(a);
    EXPECT_TRUE(Ranking::RankedPlayers().empty());
    Ranking::RegisterElement(a);
    Ranking::Clear();
    // A step after Clear shows that marks left from the earlier calls do not bring the entry back.
    fixture.Step();
    EXPECT_TRUE(Ranking::RankedPlayers().empty());
}

}  // namespace
