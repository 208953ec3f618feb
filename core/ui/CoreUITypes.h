#pragma once

namespace PellCore::UI {
// Registers the pop-ups, the pop-up interface and the core layer's UI widgets.
void RegisterCoreUITypes();
}  // namespace PellCore::UI
