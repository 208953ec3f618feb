/*
 * Binds two asset classes and one component class to their type names in the registry that
 * TypeRegistry::Get() returns.
 */
#include "engine/animation/AnimationTypes.h"

#include "engine/animation/AnimationController.h"

namespace engine {

void RegisterAnimationTypes() {
    auto& registry = TypeRegistry::Get();
    registry.RegisterAsset<AnimationClip>("AnimationClip");
    registry.RegisterAsset<AnimationControllerAsset>("AnimationControllerAsset");
    registry.Register<AnimationController>("AnimationController");
}

}  // namespace engine
