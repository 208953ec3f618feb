#pragma once

namespace PellGameplay {
// Registers the motion toolkit's component types with the engine's type registry.
void RegisterMotionTypes();
}  // namespace PellGameplay
