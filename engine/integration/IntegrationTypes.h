#pragma once

namespace engine {
// Connects engine folders that must not know each other: colliders asked to fit their object's
// mesh take the bounds of that object's mesh renderer.
void RegisterIntegration();
}  // namespace engine
