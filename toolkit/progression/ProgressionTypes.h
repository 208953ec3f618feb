#pragma once

namespace PellGameplay {
// Registers the progression and economy components and the experience table asset.
void RegisterProgressionTypes();
}  // namespace PellGameplay
