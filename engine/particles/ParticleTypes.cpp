/*
 * Registering ParticleEmitter under its type name lets the type registry know it.
 */
#include "engine/particles/ParticleTypes.h"

#include "engine/particles/ParticleEmitter.h"

namespace engine {

void RegisterParticleTypes() { TypeRegistry::Get().Register<ParticleEmitter>("ParticleEmitter"); }

}  // namespace engine
