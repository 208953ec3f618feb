/*
 * Makes RoutineRunner known to the engine's type registry under the same string name.
 */
#include "core/CoreTypes.h"

#include "core/RoutineRunner.h"
#include "engine/core/TypeRegistry.h"

namespace PellCore {

void RegisterCoreTypes() {
    auto& registry = engine::TypeRegistry::Get();
    registry.Register<RoutineRunner>("RoutineRunner");
}

}  // namespace PellCore
