#pragma once

#include <cstdint>

namespace PellHaptics::Haptics {

// A platform's vibration back end.
class HapticsBase {
public:
    virtual ~HapticsBase() = default;
    virtual bool IsSupported() = 0;
    // type: a HapticsManager::HapticType value.
    virtual void Trigger(std::int32_t type) = 0;
};

}  // namespace PellHaptics::Haptics
