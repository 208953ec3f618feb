/*
 * Hands haptics requests from the core façade on to the manager, which is looked up again in each
 * call through a reference that can come back empty. InitialiseHapticsKeystone has to run first,
 * since TriggerHaptics finds no haptics part until then.
 */
#include "haptics/HapticsAccess.h"

#include "engine/core/Log.h"

namespace PellCore {

using PellHaptics::Haptics::HapticsManager;

void Keystone::InitialiseHapticsKeystone(HapticsManager* hapticsManager) {
    // A repeated call keeps the first access object, and with it the first manager, even when
    // given another one.
    if (m_hapticsAccess) return;
    m_hapticsAccess = std::make_shared<HapticsAccess>(hapticsManager);
}

void Keystone::HapticsAccess::Trigger(HapticsManager::HapticType hapticType) {
    if (HapticsManager* manager = m_hapticsManager.Get()) manager->Trigger(hapticType);
}

void Keystone::HapticsAccess::TriggerBurst(int hapticBurstAmount, float timeBetweenHapticsBurst) {
    if (HapticsManager* manager = m_hapticsManager.Get()) manager->TriggerBurst(hapticBurstAmount, timeBetweenHapticsBurst);
}

bool Keystone::HapticsAccess::GetSupported() const {
    HapticsManager* manager = m_hapticsManager.Get();
    // No support and a manager that is gone both read false, so callers can't tell them apart.
    return manager && manager->Supported();
}

bool Keystone::HapticsAccess::GetEnabled() const {
    HapticsManager* manager = m_hapticsManager.Get();
    return manager && manager->Enabled();
}

void Keystone::HapticsAccess::SetEnabled(bool enabled) {
    if (HapticsManager* manager = m_hapticsManager.Get()) manager->SetEnabled(enabled);
}

void Pellam::TriggerHaptics(HapticsManager::HapticType type) {
    Keystone::HapticsAccess* haptics = Keystone::Instance().Haptics();
    if (!haptics) {
        engine::Log::Error("Pellam.TriggerHaptics was called before start-up set up the haptics façade");
        return;
    }
    haptics->Trigger(type);
}

}  // namespace PellCore
