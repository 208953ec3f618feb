/*
 * Checks the static gameplay events, mainly LevelLoaded, by subscribing small listeners that write
 * their names into one shared log and comparing that log after a send. The order of names shows
 * who was called and when. Because the events are static they outlive a test, so the fixture
 * clears LevelLoaded afterwards; otherwise a later test would call listeners that no longer exist.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "game/GameplayEvents.h"

namespace {

struct Listener {
    std::string name;
    std::vector<std::string>* log;
    // Set before a send to make this listener edit the subscriber list from inside its own call.
    // Null leaves the list alone.
    Listener* toUnsubscribe = nullptr;
    Listener* toSubscribe = nullptr;
    void OnEvent() {
        log->push_back(name);
        if (toUnsubscribe)
            GameplayEvents::LevelLoaded -= GameplayEvents::BasicDelegate(toUnsubscribe, &Listener::OnEvent);
        if (toSubscribe) GameplayEvents::LevelLoaded += GameplayEvents::BasicDelegate(toSubscribe, &Listener::OnEvent);
    }
    // The star separates this operation's entries from those of OnEvent on the same target.
    void OnOther() { log->push_back(name + "*"); }
};

class EventHub : public ::testing::Test {
protected:
    void TearDown() override { GameplayEvents::LevelLoaded.Clear(); }
    GameplayEvents::BasicDelegate Handler(Listener& l) { return {&l, &Listener::OnEvent}; }
    std::vector<std::string> log;
    Listener a{"A", &log}, b{"B", &log}, c{"C", &log};
};

TEST_F(EventHub, ASendWithoutSubscribersDoesNothing) {
    GameplayEvents::SendLevelLoaded();
    GameplayEvents::SendRagdollEnteredCannon(nullptr);
    EXPECT_FALSE(GameplayEvents::LevelLoaded.HasSubscribers());
}

TEST_F(EventHub, AHandlerSubscribedTwiceIsCalledTwiceAndNeedsTwoUnsubscriptions) {
    GameplayEvents::LevelLoaded += Handler(a);
    GameplayEvents::LevelLoaded += Handler(a);
    GameplayEvents::SendLevelLoaded();
    EXPECT_EQ(log, (std::vector<std::string>{"A", "A"}));
    GameplayEvents::LevelLoaded -= Handler(a);
    // One of the two equal entries is left, so this send adds a single "A" and the log grows from
    // two to three.
    GameplayEvents::SendLevelLoaded();
    GameplayEvents::LevelLoaded -= Handler(a);
    GameplayEvents::SendLevelLoaded();
    EXPECT_EQ(log, (std::vector<std::string>{"A", "A", "A"}));
    EXPECT_FALSE(GameplayEvents::LevelLoaded.HasSubscribers());  // an emptied list is stored as nothing
}

TEST_F(EventHub, HandlersAreEqualOnlyForTheSameOperationAndTarget) {
    GameplayEvents::LevelLoaded += Handler(a);
    GameplayEvents::LevelLoaded += Handler(b);
    GameplayEvents::LevelLoaded += GameplayEvents::BasicDelegate(&a, &Listener::OnOther);
    GameplayEvents::LevelLoaded -= Handler(c);  // never subscribed: nothing changes
    GameplayEvents::LevelLoaded -= Handler(a);  // same operation on another target stays
    GameplayEvents::SendLevelLoaded();
    EXPECT_EQ(log, (std::vector<std::string>{"B", "A*"}));
}

TEST_F(EventHub, ChangesDuringASendApplyToLaterSends) {
    a.toUnsubscribe = &c;
    a.toSubscribe = &b;
    GameplayEvents::LevelLoaded += Handler(a);
    GameplayEvents::LevelLoaded += Handler(b);
    GameplayEvents::LevelLoaded += Handler(c);
    GameplayEvents::SendLevelLoaded();
    // A has removed C and added a second B by the time the others run, yet C is still called and B
    // just once: a send works through the list as it stood at its start.
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "C"}));
    log.clear();
    // The removal of C stays set; C is already gone, so taking it out again changes nothing.
    a.toSubscribe = nullptr;
    GameplayEvents::SendLevelLoaded();
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "B"}));
}

TEST_F(EventHub, AFailingHandlerEndsTheSendAndReachesTheSender) {
    struct Thrower {
        void OnEvent() { throw std::runtime_error("failed"); }
    } thrower;
    GameplayEvents::LevelLoaded += GameplayEvents::BasicDelegate(&thrower, &Thrower::OnEvent);
    // Subscribed behind the thrower, so an empty log proves that the exception stopped the send
    // before the next handler.
    GameplayEvents::LevelLoaded += Handler(a);
    EXPECT_THROW(GameplayEvents::SendLevelLoaded(), std::runtime_error);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventHub, SubscriptionsFromManyThreadsAreAllKept) {
    std::vector<Listener> listeners;
    // The vector is filled before the threads take references to its elements, since a later
    // push_back could move them.
    for (int i = 0; i < 8; ++i) listeners.push_back({std::to_string(i), &log});
    std::vector<std::thread> threads;
    for (auto& l : listeners)
        threads.emplace_back([&l] {
            for (int n = 0; n < 100; ++n) GameplayEvents::LevelLoaded += GameplayEvents::BasicDelegate(&l, &Listener::OnEvent);
        });
    for (auto& t : threads) t.join();
    // Sent after the joins, so a single thread writes to the log. Eight listeners with 100
    // subscriptions each give 800 calls.
    GameplayEvents::SendLevelLoaded();
    EXPECT_EQ(log.size(), 800u);
}

}  // namespace
