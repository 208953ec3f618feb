/*
 * Ends the level on the first contact with an object tagged as the player. The flag
 * m_targetReached lets the sounds, the effect and the completion through once, however many of the
 * ragdoll's parts touch the goal.
 */
#include "game/TargetZone.h"

#include "engine/core/SceneObject.h"
#include "engine/core/detail/FieldTraits.h"
#include "game/GameManager.h"
#include "game/GameSounds.h"

void TargetZone::Describe(engine::TypeBuilder<TargetZone>& t) {
    t.Field("m_targetReached", &TargetZone::m_targetReached).Field("m_winVfxObject", &TargetZone::m_winVfxObject);
}

void TargetZone::OnContactEntered(const engine::Contact& contact) {
    if (m_targetReached || !contact.other || !contact.other->GetObject().CompareTag(PLAYER_TAG)) return;
    // Sounds are optional: without a list or an entry the level still completes.
    if (auto list = GameSounds::List()) {
        if (const auto* impact = GameSounds::RandomEntry(list->Impacts))
            GameSounds::PlaySFX(*impact, 0, PellAudio::ProjectAudioChannels::CHANNEL_SFX_4);
        // The grunt has a channel of its own beside the impact's.
        if (const auto* grunt = GameSounds::RandomEntry(list->Grunts))
            GameSounds::PlaySFX(*grunt, GRUNT_DELAY, PellAudio::ProjectAudioChannels::CHANNEL_SFX_3);
    }
    if (engine::SceneObject* effect = m_winVfxObject.Get()) effect->SetActive(true);
    m_targetReached = true;  // before the level ends, so contacts during the change do nothing
    if (GameManager* game = GameManager::Instance()) game->LevelComplete();
}
