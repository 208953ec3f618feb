#pragma once
// Short vibration feedback: one pulse on request, a burst of pulses at random intervals, and a
// selection pulse on every press of a UI control (unless the control is tagged
// "DontTriggerHaptic"). The on/off switch lives in the save data ("haptic_enabled", default on)
// and is read there on every pulse, so switching it off silences a running burst at once.
//
// Start-up puts the manager on its own persistent object named "Haptics"; game code reaches it
// through the façade (Keystone::Haptics(), Pellam::TriggerHaptics in haptics/HapticsAccess.h).

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/BaseBehaviour.h"
#include "engine/core/Routine.h"
#include "haptics/HapticsBase.h"

namespace PellHaptics::Haptics {

class HapticsManager : public PellCore::BaseBehaviour {
public:
    enum HapticType : std::int32_t {
        SELECTION = 0, LIGHT = 1, MEDIUM = 2, HEAVY = 3, NOTIFICATION = 4, SUCCESS = 5, WARNING = 6, FAIL = 7
    };
    static constexpr std::string_view HAPTIC_ENABLED_KEY = "haptic_enabled";
    static constexpr std::string_view DONT_TRIGGER_HAPTIC_TAG = "DontTriggerHaptic";

    // Creates the platform's back end: the Android key-press feedback on Android, a game
    // controller's rumble elsewhere (supported only while a controller is connected at start).
    void Initialise();
    // The same with a given back end (another platform's, or a test's).
    void Initialise(std::unique_ptr<HapticsBase> backend);

    // Read from and written to the save data through the façade on every access.
    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Supported() const { return m_supported; }

    // Nothing before Initialise, when unsupported or when switched off.
    void Trigger(HapticType type);
    // hapticBurstAmount MEDIUM pulses, each followed by a wait of timeBetweenHapticsBurst times a
    // random number in [0, 1) seconds of game time; runs until its count or the manager's end.
    void TriggerBurst(int hapticBurstAmount, float timeBetweenHapticsBurst);

    void OnFrame() override;

private:
    engine::Routine Burst(int count, float timeBetween);

    std::unique_ptr<HapticsBase> m_haptics;
    bool m_supported = false;
};

// The platform back end Initialise() creates.
std::unique_ptr<HapticsBase> CreatePlatformHaptics();

}  // namespace PellHaptics::Haptics
