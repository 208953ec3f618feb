/*
 * Passes XP to the Experience on the same object and turns the outcome into events and, when
 * saving is on, stored values. Init has to find that component first; without it the getters
 * answer 0 and GiveXP returns without raising an event.
 */
#include "toolkit/progression/ExperienceManager.h"

#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/SceneObject.h"
#include "engine/core/detail/FieldTraits.h"

namespace PellGameplay {

void ExperienceManager::Describe(engine::TypeBuilder<ExperienceManager>& t) {
    t.Field("m_saveBetweenBoots", &ExperienceManager::m_saveBetweenBoots)
        .Operation("GiveXP", &ExperienceManager::GiveXP);
}

void ExperienceManager::Init() {
    m_xp = engine::MakeRef(GetObject().GetComponent<Experience>());
    if (!m_xp) {
        engine::Log::Error("ExperienceManager: no Experience on the same object", &GetObject());
        return;
    }
    // With saving off, Experience is left to start itself at level 0 with 0 XP in its own
    // OnCreate.
    if (m_saveBetweenBoots)
        m_xp->Init(engine::Preferences::GetInt(CURRENT_LEVEL, 0), engine::Preferences::GetInt(CURRENT_XP, 0));
}

int ExperienceManager::Level() const { return m_xp ? m_xp->Level() : 0; }
int ExperienceManager::CurrentXP() const { return m_xp ? m_xp->CurrentXP() : 0; }
int ExperienceManager::MaxLevel() const { return m_xp ? m_xp->MaxLevel() : 0; }
float ExperienceManager::CurrentXPNormalized() const { return m_xp ? m_xp->CurrentXPNormalized() : 0.f; }

void ExperienceManager::GiveXP(int xp) {
    Experience* experience = m_xp.Get();
    if (!experience) return;
    if (experience->GiveXP(xp)) {
        // Read after the level has risen, so the reward belongs to the row just entered: going
        // from level 0 to 1 announces row 1's reward.
        SendLevelUpEvent(experience->Level(), experience->GetReward(experience->Level()));
        if (m_saveBetweenBoots) engine::Preferences::SetInt(CURRENT_LEVEL, experience->Level());
    }
    SendXPChangedEvent(experience->CurrentXPNormalized());
    // XP can change without a level being reached, so it is stored on each call, while the level
    // is stored only when it rises.
    if (m_saveBetweenBoots) engine::Preferences::SetInt(CURRENT_XP, experience->CurrentXP());
}

}  // namespace PellGameplay
