#pragma once
// A first-in first-out pool of copies of one component's object. Waiting copies are inactive and
// sit under the default parent; copies handed out are not tracked. Copies destroyed while waiting
// are skipped. The pool never shrinks except through Clear().

#include <deque>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace PellGameplay {

class Pool {
public:
    // Makes initialSize inactive copies at once (none when it is 0 or less), each named like the
    // template and placed under defaultParent with the template's local placement.
    Pool(bool dynamicSize, engine::Component* templateComponent, int initialSize, engine::Transform* defaultParent);

    template <class T>
    T* GetElement() {
        return GetElement<T>(DefaultParent(), true);
    }
    // The oldest waiting copy, or a new one when none waits and the pool may grow, moved under
    // newParent (none: the default parent) and made active. None when the pool is empty and
    // fixed, or when the copy taken is not a T (it is then out of the pool).
    template <class T>
    T* GetElement(engine::Transform* newParent, bool worldPositionStays) {
        engine::Component* element = Take(worldPositionStays);
        T* typed = dynamic_cast<T*>(element);
        if (!typed) return nullptr;
        HandOut(*element, newParent, worldPositionStays);
        return typed;
    }
    // Moves the copy under the default parent (keeping its world position), queues it and makes it
    // inactive. A copy returned twice is queued twice.
    void ReturnElement(engine::Component* component);
    // Destroys the component of every waiting copy (not the whole object).
    void Clear();

    int WaitingCount() const { return static_cast<int>(m_elements.size()); }

private:
    engine::Component* Take(bool worldPositionStays);
    engine::Component* MakeCopy(bool keepLocalPlacement, bool worldPositionStays);
    void HandOut(engine::Component& element, engine::Transform* newParent, bool worldPositionStays);
    engine::Transform* DefaultParent() const;

    std::deque<engine::Ref<engine::Component>> m_elements;
    engine::Ref<engine::Component> m_template;
    bool m_dynamicSize;
    engine::Ref<engine::SceneObject> m_defaultParent;
};

}  // namespace PellGameplay
