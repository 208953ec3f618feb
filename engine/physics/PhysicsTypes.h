#pragma once

namespace engine {
// Registers the physics components and the settings asset, and applies the project's physics
// settings ("Settings/Physics" under the project's assets: layer names, collision matrix).
void RegisterPhysicsTypes();
}  // namespace engine
