#pragma once
// Copies of object hierarchies, as templates are instantiated and pools fill.

#include <memory>

#include "engine/core/SceneObject.h"

namespace engine {

// Copies a hierarchy with all registered component values; references inside it are remapped.
// The copy is detached (belongs to no world) until attached with World::AttachAndActivate.
std::shared_ptr<SceneObject> CopyHierarchy(const SceneObject& source);

}  // namespace engine
