/*
 * Gameplay events keep two pieces of state here: whether taps count, and which cannon a tap would
 * fire. OnFrame passes a press through a row of early exits and then takes at most one action,
 * depending on the status of the active level. The event handlers only store state, so the level
 * and the cannon are acted on from OnFrame alone.
 */
#include "game/PlayerController.h"

#include "engine/core/detail/FieldTraits.h"
#include "engine/ui/UiSystem.h"
#include "game/Cannon.h"
#include "game/GameplayEvents.h"
#include "game/LevelManager.h"
#include "game/detail/PrimaryPointer.h"

void PlayerController::Describe(engine::TypeBuilder<PlayerController>& t) {
    t.Field("m_activeCannon", &PlayerController::m_activeCannon).Field("m_canUpdate", &PlayerController::m_canUpdate);
}

void PlayerController::OnCreate() {
    GameplayEvents::RagdollEnteredCannon +=
        GameplayEvents::CannonDelegate(this, &PlayerController::OnRagdollEnteredCannon);
    GameplayEvents::RagdollLeftCannon += GameplayEvents::CannonDelegate(this, &PlayerController::OnRagdollLeftCannon);
    GameplayEvents::GameStarted += GameplayEvents::BasicDelegate(this, &PlayerController::OnGameStarted);
    GameplayEvents::LevelComplete += GameplayEvents::BasicDelegate(this, &PlayerController::OnLevelComplete);
}

// Takes back the four subscriptions of OnCreate with matching delegates. The two lists must stay
// in step, because a delegate left behind would still refer to this component after its end.
void PlayerController::OnDestroy() {
    GameplayEvents::RagdollEnteredCannon -=
        GameplayEvents::CannonDelegate(this, &PlayerController::OnRagdollEnteredCannon);
    GameplayEvents::RagdollLeftCannon -= GameplayEvents::CannonDelegate(this, &PlayerController::OnRagdollLeftCannon);
    GameplayEvents::GameStarted -= GameplayEvents::BasicDelegate(this, &PlayerController::OnGameStarted);
    GameplayEvents::LevelComplete -= GameplayEvents::BasicDelegate(this, &PlayerController::OnLevelComplete);
}

void PlayerController::OnRagdollEnteredCannon(Cannon* cannon) { m_activeCannon = engine::MakeRef(cannon); }

// Whichever cannon the ragdoll left, the stored one is dropped; a tap during play then does
// nothing until the next entry.
void PlayerController::OnRagdollLeftCannon(Cannon*) { m_activeCannon.Reset(); }

void PlayerController::OnFrame() {
    // Presses made while this is false are dropped, not kept for later.
    if (!m_canUpdate) return;
    // Reading the selection first lets the event system handle this frame's press: a press on a
    // button selects it and is not a tap.
    engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
    if (events && events->GetSelected()) return;
    if (!GameDetail::PrimaryPointerDown()) return;
    // No active level during the short gap of a reload.
    Level* level = LevelManager::Instance() ? LevelManager::Instance()->ActiveLevel() : nullptr;
    if (!level) return;
    // The press that starts a level does not also fire, even if a cannon is already loaded: firing
    // takes another press once the status is PLAYING.
    if (level->CurrentLevelStatus() != LevelStatus::PLAYING) {
        level->LevelStarted();
    } else if (Cannon* cannon = m_activeCannon.Get()) {
        cannon->FireCannon();
    }
}
