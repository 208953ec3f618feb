#pragma once

namespace PellGameplay {
// Registers the palette base type and the palette manager with the engine's type registry.
void RegisterPaletteTypes();
}  // namespace PellGameplay
