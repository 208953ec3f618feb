#pragma once

namespace engine::ui {
// Registers the UI's component types.
void RegisterUiTypes();
}  // namespace engine::ui
