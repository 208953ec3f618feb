#pragma once

#include "engine/core/SceneObject.h"

namespace PellCore::Extensions {

struct SceneObjectExtensions {
    // The T on the object itself, else the nearest one up its chain of parents, else none.
    template <class T>
    static T* GetComponentInSelfOrFirstParent(const engine::SceneObject* go) {
        for (const engine::SceneObject* o = go; o; o = o->GetParent())
            if (T* found = o->GetComponent<T>()) return found;
        return nullptr;
    }
};

}  // namespace PellCore::Extensions
