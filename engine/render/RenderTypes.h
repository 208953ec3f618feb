#pragma once

namespace engine {
// Registers the renderer's component and asset types, and the loader of PNG sprites.
void RegisterRenderTypes();
}  // namespace engine
