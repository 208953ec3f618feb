/*
 * Keeps a queue of inactive copies of a template component's object. The constructor fills it
 * through MakeCopy; Take pops from the front, or makes a copy when the pool may grow, HandOut
 * places and activates the result, and ReturnElement queues it at the back. Copies, template and
 * default parent are held as Refs that may go empty, so each is checked on use.
 */
#include "toolkit/motion/Pool.h"

#include <typeinfo>

#include "engine/core/HierarchyCopy.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace PellGameplay {

using engine::Component;
using engine::SceneObject;
using engine::Transform;

Pool::Pool(bool dynamicSize, Component* templateComponent, int initialSize, Transform* defaultParent)
    : m_template(templateComponent ? templateComponent->GetRef() : engine::Ref<Component>()),
      m_dynamicSize(dynamicSize),
      m_defaultParent(defaultParent ? defaultParent->GetObject().GetRef() : engine::Ref<SceneObject>()) {
    for (int i = 0; i < initialSize; ++i) {
        Component* copy = MakeCopy(true, false);
        // Without a template or a world, or with an unregistered type, further attempts would fail
        // the same way.
        if (!copy) break;
        m_elements.push_back(copy->GetRef());
    }
}

Transform* Pool::DefaultParent() const {
    SceneObject* parent = m_defaultParent.Get();
    return parent ? &parent->GetTransform() : nullptr;
}

// An inactive copy of the template's object, attached under the default parent; the copy's
// counterpart of the template component is returned.
Component* Pool::MakeCopy(bool keepLocalPlacement, bool worldPositionStays) {
    Component* original = m_template.Get();
    if (!original) return nullptr;
    engine::World* world = original->GetWorld() ? original->GetWorld() : engine::World::Current();
    if (!world) return nullptr;
    const SceneObject& source = original->GetObject();

    // The counterpart is found by its rank among the components of the same type.
    int rank = 0;
    // Counts the components of exactly the same type ahead of the original. If the template is the
    // second of its type, rank is 1: the search in the copy passes the first match, lowering rank
    // to 0, and returns the second.
    for (auto& c : source.GetAllComponents()) {
        if (c.get() == original) break;
        if (typeid(*c) == typeid(*original)) ++rank;
    }
    std::shared_ptr<SceneObject> copy = engine::CopyHierarchy(source);
    copy->SetName(source.GetName());
    // Done before the copy is attached, so that it enters the world inactive.
    copy->SetActive(false);
    Transform& t = copy->GetTransform();
    Transform* parent = DefaultParent();
    if (keepLocalPlacement) {
        world->AttachAndActivate(copy, parent ? &parent->GetObject() : nullptr, -1);
    } else {
        // A template outside any world has no world placement to take over, so its copy keeps the
        // local values.
        if (worldPositionStays && original->GetWorld()) {
            const Transform& st = source.GetTransform();
            t.SetLocalPosition(st.GetPosition());
            t.SetLocalRotation(st.GetRotation());
            t.SetLocalScale(st.GetLossyScale());
        }
        world->AttachAndActivate(copy, nullptr, -1);
        t.SetParent(parent, worldPositionStays);
    }

    for (auto& c : copy->GetAllComponents())
        if (typeid(*c) == typeid(*original) && rank-- == 0) return c.get();
    engine::Log::Error("Pool cannot copy the component of \"" + source.GetPath() +
                       "\": its type is not registered, so copies do not carry it");
    // The copy is already attached to the world by now, so it has to be removed again.
    world->Destroy(copy.get());
    return nullptr;
}

// Entries whose copy is gone or being destroyed are dropped for good. A fixed pool with nothing
// usable left gives null.
Component* Pool::Take(bool worldPositionStays) {
    while (!m_elements.empty()) {
        Component* waiting = m_elements.front().Get();
        m_elements.pop_front();
        if (waiting && !waiting->GetObject().IsBeingDestroyed()) return waiting;
    }
    return m_dynamicSize ? MakeCopy(false, worldPositionStays) : nullptr;
}

// Parent first, then activate, so that the object is already in its place when it becomes active.
void Pool::HandOut(Component& element, Transform* newParent, bool worldPositionStays) {
    element.GetTransform().SetParent(newParent ? newParent : DefaultParent(), worldPositionStays);
    element.GetObject().SetActive(true);
}

void Pool::ReturnElement(Component* component) {
    if (!component) return;
    component->GetTransform().SetParent(DefaultParent(), true);
    m_elements.push_back(component->GetRef());
    component->GetObject().SetActive(false);
}

// Each entry is popped whether or not its copy still exists, so the queue always ends empty.
// Copies handed out are not affected.
void Pool::Clear() {
    while (!m_elements.empty()) {
        Component* waiting = m_elements.front().Get();
        m_elements.pop_front();
        if (waiting)
            if (engine::World* world = waiting->GetWorld()) world->Destroy(waiting);
    }
}

}  // namespace PellGameplay
