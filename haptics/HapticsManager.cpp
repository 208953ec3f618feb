/*
 * Decides whether a vibration request reaches the platform's back end. Single pulses, bursts and
 * presses on controls all end in Trigger, which checks the back end, its support and the player's
 * switch in one place. Initialise has to run before any of them has an effect.
 */
#include "haptics/HapticsManager.h"

#include <chrono>
#include <random>

#include "core/facade/Pellam.h"
#include "engine/core/Input.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "haptics/HapticsAccess.h"

namespace PellHaptics::Haptics {

void HapticsManager::Initialise() { Initialise(CreatePlatformHaptics()); }

void HapticsManager::Initialise(std::unique_ptr<HapticsBase> backend) {
    m_haptics = std::move(backend);
    // Support is asked once and kept, so a later change in the back end goes unnoticed until
    // Initialise runs again. A null back end counts as unsupported.
    m_supported = m_haptics && m_haptics->IsSupported();
}

bool HapticsManager::Enabled() const { return PellCore::Pellam::GetBool(HAPTIC_ENABLED_KEY, true); }

void HapticsManager::SetEnabled(bool enabled) { PellCore::Pellam::SetBool(HAPTIC_ENABLED_KEY, enabled); }

void HapticsManager::Trigger(HapticType type) {
    if (m_haptics && m_supported && Enabled()) m_haptics->Trigger(type);
}

void HapticsManager::TriggerBurst(int hapticBurstAmount, float timeBetweenHapticsBurst) {
    StartRoutine(Burst(hapticBurstAmount, timeBetweenHapticsBurst));
}

engine::Routine HapticsManager::Burst(int count, float timeBetween) {
    std::mt19937 random(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < count; ++i) {
        Trigger(MEDIUM);
        // With a count of 15 and timeBetween 0.1 the waits asked for total less than 1.5 s, about
        // 0.75 s on average.
        co_await engine::WaitSeconds(timeBetween * unit(random));
    }
}

void HapticsManager::OnFrame() {
    // The press is checked first so that frames without one cost no store lookup.
    if (!engine::Input::GetPointerDown() || !Enabled()) return;
    engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
    engine::SceneObject* selected = events ? events->GetSelected() : nullptr;
    // A missing event system also ends here, as selected is then null.
    if (!selected || !selected->GetComponent<engine::ui::Selectable>()) return;
    if (selected->CompareTag(DONT_TRIGGER_HAPTIC_TAG)) return;
    if (auto* haptics = PellCore::Keystone::Instance().Haptics()) haptics->Trigger(SELECTION);
}

}  // namespace PellHaptics::Haptics
