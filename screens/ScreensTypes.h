#pragma once

namespace UI {
// Registers the screens' component types (the screen stack's, the UI animator) with the engine's
// type registry.
void RegisterScreensTypes();
}  // namespace UI
