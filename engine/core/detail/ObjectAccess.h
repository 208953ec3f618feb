#pragma once
// Access to the private state of objects and components for the loader and the copier only.

#include "engine/core/SceneObject.h"

namespace engine {

struct ObjectAccess {
    static void SetHooks(Component& c, std::uint32_t hooks) { c.m_hooks = hooks; }
    static void SetEnabledFlag(Component& c, bool enabled) { c.m_enabled = enabled; }
    static void SetActiveFlag(SceneObject& o, bool active) { o.m_activeSelf = active; }
    // Adds a child to a detached (not yet attached) parent.
    static void AdoptDetached(SceneObject& parent, std::shared_ptr<SceneObject> child) {
        child->m_parent = &parent;
        child->m_transform.ParentChanged();
        parent.m_children.push_back(std::move(child));
    }
};

}  // namespace engine
