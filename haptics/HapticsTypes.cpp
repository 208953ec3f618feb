/*
 * Ties the haptics manager class to the name "HapticsManager" in the engine's type registry.
 */
#include "haptics/HapticsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "haptics/HapticsManager.h"

namespace PellHaptics {

void RegisterHapticsTypes() { engine::TypeRegistry::Get().Register<Haptics::HapticsManager>("HapticsManager"); }

}  // namespace PellHaptics
