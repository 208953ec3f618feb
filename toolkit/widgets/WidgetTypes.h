#pragma once

namespace PellGameplay {
// Registers the HUD widget components.
void RegisterWidgetTypes();
}  // namespace PellGameplay
