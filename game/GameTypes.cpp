#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/GameplayEvents.h"

void RegisterGameTypes() {
    auto& registry = engine::TypeRegistry::Get();
    registry.Register<GameplayEvents>("GameplayEvents");
}
