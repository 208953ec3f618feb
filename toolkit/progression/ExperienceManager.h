#pragma once
// The singleton through which XP is given and level-ups are announced. It sits on the same object
// as its Experience and can keep level and XP in the preference store ("current_level",
// "current_xp") across launches.
//
// GiveXP raises LevelUp (when a level was reached) before XPChanged, so XPChanged listeners
// already see the new level. The manager never asks the preference store to flush.

#include "core/Events.h"
#include "core/MonoSingleton.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "toolkit/progression/Experience.h"

namespace PellGameplay {

class ExperienceManager : public PellCore::MonoSingleton<ExperienceManager> {
public:
    static constexpr const char* CURRENT_LEVEL = "current_level";
    static constexpr const char* CURRENT_XP = "current_xp";

    using FloatDelegate = PellCore::Delegate<float>;
    using LevelUpDelegate = PellCore::Delegate<int, int>;
    // Progress within the level (see Experience::CurrentXPNormalized).
    static inline PellCore::Event<float> XPChanged;
    // The level index reached and that row's reward.
    static inline PellCore::Event<int, int> LevelUp;

    int Level() const;
    int CurrentXP() const;
    int MaxLevel() const;
    float CurrentXPNormalized() const;

    void GiveXP(int xp);

    static void SendXPChangedEvent(float normalizedValue) { XPChanged.Send(normalizedValue); }
    static void SendLevelUpEvent(int newValue, int reward) { LevelUp.Send(newValue, reward); }

    static void Describe(engine::TypeBuilder<ExperienceManager>& t);

    bool m_saveBetweenBoots = false;

protected:
    void Init() override;

private:
    engine::Ref<Experience> m_xp;
};

}  // namespace PellGameplay
