#pragma once
// Turns a tap anywhere on the screen into the one action that makes sense: starting the level
// when it is not being played yet, or firing the cannon that holds the ragdoll. Takes no taps
// until the game is started and none after a level is complete, until the next start.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class Cannon;

class PlayerController : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<PlayerController>& t);

    Cannon* ActiveCannon() const { return m_activeCannon.Get(); }
    bool CanUpdate() const { return m_canUpdate; }

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void OnRagdollEnteredCannon(Cannon* cannon);
    void OnRagdollLeftCannon(Cannon* cannon);
    void OnGameStarted() { m_canUpdate = true; }
    void OnLevelComplete() { m_canUpdate = false; }

    engine::Ref<Cannon> m_activeCannon;
    bool m_canUpdate = false;
};
