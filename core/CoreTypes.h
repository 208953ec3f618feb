#pragma once

namespace PellCore {
// Registers the core layer's component and asset types with the engine's type registry.
void RegisterCoreTypes();
}  // namespace PellCore
