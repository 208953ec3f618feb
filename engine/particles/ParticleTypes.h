#pragma once

namespace engine {
void RegisterParticleTypes();
}  // namespace engine
