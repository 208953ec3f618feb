#pragma once
// The haptics part of the core façade (Keystone::Haptics()): every operation forwards to the
// haptics manager, and does nothing (or reads false) once the manager's object is gone.

#include "core/facade/Keystone.h"
#include "engine/core/Ref.h"
#include "haptics/HapticsManager.h"

namespace PellCore {

class Keystone::HapticsAccess {
public:
    explicit HapticsAccess(PellHaptics::Haptics::HapticsManager* hapticsManager)
        : m_hapticsManager(engine::MakeRef(hapticsManager)) {}

    void Trigger(PellHaptics::Haptics::HapticsManager::HapticType hapticType);
    void TriggerBurst(int hapticBurstAmount = 15, float timeBetweenHapticsBurst = 0.1f);
    bool GetSupported() const;
    bool GetEnabled() const;
    void SetEnabled(bool enabled);

private:
    engine::Ref<PellHaptics::Haptics::HapticsManager> m_hapticsManager;
};

namespace Pellam {
// Keystone::Instance().Haptics()->Trigger(type); before start-up set up the haptics part it
// logs one error and does nothing.
void TriggerHaptics(PellHaptics::Haptics::HapticsManager::HapticType type);
}  // namespace Pellam

}  // namespace PellCore
