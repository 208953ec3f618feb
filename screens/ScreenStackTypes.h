#pragma once

namespace UI {
// Registers the screen stack's component types with the engine's type registry.
void RegisterScreenStackTypes();
}  // namespace UI
