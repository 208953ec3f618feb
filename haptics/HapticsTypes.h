#pragma once

namespace PellHaptics {
// Registers the haptics manager with the engine's type registry.
void RegisterHapticsTypes();
}  // namespace PellHaptics
