/*
 * Holds the game's static events and one sender for each. The events belong to the class and not
 * to an object, so they outlast any level or component; a handler that is not removed would stay
 * subscribed after its owner is gone. Cannon events reach the listeners of all cannons, so a
 * listener has to compare the argument with its own cannon.
 */
#pragma once
// The game's event hub: components announce the moments of a level to each other through these
// class-wide events without holding references to one another. Subscribe when created,
// unsubscribe the same handlers when destroyed.

#include <cstdint>
#include <string>

#include "core/Events.h"
#include "engine/core/Component.h"

class Cannon;

class GameplayEvents : public engine::Component {
public:
    using BasicDelegate = PellCore::Delegate<>;
    using CannonDelegate = PellCore::Delegate<Cannon*>;
    using IntDelegate = PellCore::Delegate<std::int32_t>;
    using StringDelegate = PellCore::Delegate<const std::string&>;
    using BoolDelegate = PellCore::Delegate<bool>;
    using FloatDelegate = PellCore::Delegate<float>;
    using LongDelegate = PellCore::Delegate<std::int64_t>;

    // Being static inline, each event is one object shared by all source files that include this
    // header, so a send in one reaches handlers added in another.
    static inline PellCore::Event<> DummyEvent;
    static inline PellCore::Event<Cannon*> RagdollEnteredCannon;
    static inline PellCore::Event<Cannon*> RagdollLeftCannon;
    static inline PellCore::Event<> LevelLoaded;
    static inline PellCore::Event<> LevelReset;
    static inline PellCore::Event<> LevelComplete;
    static inline PellCore::Event<> GameOver;
    static inline PellCore::Event<> RestartedGame;
    static inline PellCore::Event<> GameStarted;

    static void SendDummyEvent() { DummyEvent.Send(); }
    static void SendRagdollEnteredCannon(Cannon* cannon) { RagdollEnteredCannon.Send(cannon); }
    static void SendRagdollLeftCannon(Cannon* cannon) { RagdollLeftCannon.Send(cannon); }
    static void SendLevelLoaded() { LevelLoaded.Send(); }
    static void SendLevelReset() { LevelReset.Send(); }
    // LevelManager raises and stores its level number while this runs, so a caller that needs the
    // finished level's number must read it first.
    static void SendLevelCompleteEvent() { LevelComplete.Send(); }
    static void SendGameOverEvent() { GameOver.Send(); }
    static void SendRestartGameEvent() { RestartedGame.Send(); }
    static void SendGameStartedEvent() { GameStarted.Send(); }
};
