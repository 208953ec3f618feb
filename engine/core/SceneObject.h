#pragma once
// Scene objects, their transforms and components.
//
// Sections: Transform · SceneObject
//
// Ownership: a scene object owns its components and its children (through shared_ptr); root
// objects are owned by their scene, template objects by their template. Everyone else holds a
// Ref, which reads as none once the object has been destroyed. A scene object that belongs to no
// world (a template's) is never activated and its components receive no calls.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class World;
class SceneObject;
class Transform;

// Tells a system that mirrors transforms (physics) which of the transforms it watches changed
// since it last asked: their local values, their parent, or their end. Its per-step work then
// follows what moved rather than what exists. Each watched transform has a key, reported once
// however often it changed; a transform is watched by at most one watch.
class TransformWatch {
public:
    static constexpr std::uint32_t NO_KEY = ~std::uint32_t(0);

    TransformWatch() = default;
    TransformWatch(const TransformWatch&) = delete;
    TransformWatch& operator=(const TransformWatch&) = delete;
    ~TransformWatch();

    // Starts watching (or returns the key it is already watched by here); NO_KEY when another
    // watch has it.
    std::uint32_t Watch(Transform& t);
    // Stops watching; the key may be given to another transform later.
    void Unwatch(std::uint32_t key);
    // The watched transform of a key; none once it was destroyed.
    Transform* Get(std::uint32_t key) const { return m_entries[key].transform; }
    // Calls fn(key) once for each watched transform changed since the last call.
    template <class Fn>
    void TakeChanged(Fn fn);

private:
    friend class Transform;
    struct Entry {
        Transform* transform = nullptr;
        bool listed = false;  // in m_changed
        bool used = false;
    };
    void Changed(std::uint32_t key) {
        Entry& e = m_entries[key];
        if (e.listed) return;
        e.listed = true;
        m_changed.push_back(key);
    }
    void Gone(std::uint32_t key) {
        Changed(key);
        m_entries[key].transform = nullptr;
    }

    std::vector<Entry> m_entries;
    std::vector<std::uint32_t> m_free;
    std::vector<std::uint32_t> m_changed, m_taking;
};

// Position, rotation and scale of a scene object relative to its parent, and the hierarchy.
// World-space values are cached: the first read after a change computes them from the parent's
// (cached) values, later reads cost O(1). A change of the local values or of the parent marks the
// transform and its subtree for recomputation; marking stops at transforms already marked, so
// many writes between two reads cost O(1) each after the first.
class Transform {
public:
    explicit Transform(SceneObject& owner) : m_owner(owner) {}
    ~Transform() {
        if (m_watch) m_watch->Gone(m_watchKey);
    }
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& GetObject() const { return m_owner; }

    const Vec3& GetLocalPosition() const { return m_localPosition; }
    const Quat& GetLocalRotation() const { return m_localRotation; }
    const Vec3& GetLocalScale() const { return m_localScale; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    Vec3 GetLocalEulerAngles() const { return EulerDegreesFromQuat(m_localRotation); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEulerDegrees(degrees)); }

    Vec3 GetPosition() const;
    Quat GetRotation() const;
    Vec3 GetLossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetPositionAndRotation(const Vec3& p, const Quat& q);
    Vec3 GetEulerAngles() const { return EulerDegreesFromQuat(GetRotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEulerDegrees(degrees)); }

    Vec3 Right() const { return GetRotation() * VEC3_RIGHT; }
    Vec3 Up() const { return GetRotation() * VEC3_UP; }
    Vec3 Forward() const { return GetRotation() * VEC3_FORWARD; }

    Mat4 LocalMatrix() const;
    Mat4 LocalToWorldMatrix() const;
    Mat4 WorldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return GetRotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(GetRotation()) * world; }

    void Translate(const Vec3& worldDelta) { SetPosition(GetPosition() + worldDelta); }
    // Rotates about the object's own axes by Euler degrees.
    void Rotate(const Vec3& degrees) { SetLocalRotation(m_localRotation * QuatFromEulerDegrees(degrees)); }
    // Turns the forward axis towards a world point.
    void LookAt(const Vec3& target, const Vec3& up = VEC3_UP);

    // Hierarchy. SetParent keeps the world placement when keepWorld is true, the local one otherwise.
    Transform* GetParent() const;
    void SetParent(Transform* parent, bool keepWorld = true);
    int GetChildCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // Finds a descendant by a path of names such as "Barrel/Mouth"; nullptr when there is none.
    Transform* Find(std::string_view path) const;
    Transform& GetRoot();
    bool IsChildOf(const Transform& ancestor) const;

    // Counts every change of the local values (also through the world setters); lets systems
    // that mirror transforms, such as physics, notice moves made by code or animation.
    std::uint64_t GetChangeCount() const { return m_changeCount; }

private:
    friend class SceneObject;
    friend class World;
    friend class TransformWatch;
    friend struct ObjectAccess;

    // A local value changed: counts it and marks the world values of the subtree.
    void Changed();
    // Counts a change and reports it to the watch, if any.
    void Counted() {
        ++m_changeCount;
        if (m_watch) m_watch->Changed(m_watchKey);
    }
    // The parent changed (attached, detached or moved): the world values of the subtree are stale.
    void ParentChanged() { MarkWorldStale(); }
    void MarkWorldStale();
    // Each world value is computed when first read after a change, from the parent's; the bits
    // say which are valid.
    enum Cached : std::uint8_t { MATRIX = 1, POSITION = 2, ROTATION = 4, SCALE = 8, INVERSE = 16 };
    // Makes MATRIX, ROTATION or SCALE valid here and on the stale ancestors, top down.
    void Ensure(Cached value) const;
    void ComputeFromParent(Cached value) const;
    // Sets a valid bit; the first one of a stale transform clears its parent's m_childrenStale.
    void Validated(std::uint8_t value) const;
    const Mat4& WorldMatrix() const;

    SceneObject& m_owner;
    Vec3 m_localPosition{0.f};
    Quat m_localRotation{1.f, 0.f, 0.f, 0.f};
    Vec3 m_localScale{1.f};
    std::uint64_t m_changeCount = 0;
    TransformWatch* m_watch = nullptr;
    std::uint32_t m_watchKey = TransformWatch::NO_KEY;

    // The cache. Invariant: a value is valid only while the parent's values it was computed
    // from are, so a transform with no valid value has a whole subtree without one.
    mutable Mat4 m_localToWorld{1.f};
    mutable Mat4 m_worldToLocal{1.f};
    mutable Vec3 m_worldPosition{0.f};
    mutable Quat m_worldRotation{1.f, 0.f, 0.f, 0.f};
    mutable Vec3 m_lossyScale{1.f};
    mutable std::uint8_t m_valid = 0;
    // Set when every child is known to have no valid value (so neither has its subtree): marking
    // this transform stale then stops here. Cleared when a child computes a value.
    mutable bool m_childrenStale = false;
};

class SceneObject : public std::enable_shared_from_this<SceneObject> {
public:
    // Use World::CreateObject (or Template::CreateDetached) rather than this constructor.
    explicit SceneObject(std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& GetTag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    int GetLayer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }

    bool IsActiveSelf() const { return m_activeSelf; }
    bool IsActiveInHierarchy() const { return m_activeInHierarchy; }
    // Activating runs the creation and enable calls of every component that becomes active;
    // deactivating runs the disable calls and ends the routines of the components below.
    void SetActive(bool active);

    Transform& GetTransform() { return m_transform; }
    const Transform& GetTransform() const { return m_transform; }
    World* GetWorld() const { return m_world; }
    SceneObject* GetParent() const { return m_parent; }
    const std::vector<std::shared_ptr<SceneObject>>& GetChildren() const { return m_children; }
    // "Root/Child/Grandchild"
    std::string GetPath() const;
    // True from Destroy until the end of the frame, when the object goes away.
    bool IsBeingDestroyed() const { return m_beingDestroyed; }
    int GetSceneId() const { return m_sceneId; }

    // Adds a component. On an active object in a world it is created and enabled at once.
    // Returns nullptr when its own creation call removed it again (a duplicate singleton).
    template <class T>
    T* AddComponent();
    Component* AddComponent(std::shared_ptr<Component> component);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::shared_ptr<Component>>& GetAllComponents() const { return m_components; }

    Ref<SceneObject> GetRef() { return MakeRef(this); }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend struct ObjectAccess;

    void CollectHierarchy(std::vector<SceneObject*>& out, bool includeInactive);

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;  // true only for objects attached to a world
    bool m_beingDestroyed = false;
    bool m_flushed = false;         // its destruction calls ran; it waits to leave its parent or scene
    bool m_sweepChildren = false;   // some children were flushed in this round of destruction
    int m_sceneId = -1;
    World* m_world = nullptr;
    SceneObject* m_parent = nullptr;
    std::vector<std::shared_ptr<SceneObject>> m_children;
    std::vector<std::shared_ptr<Component>> m_components;
    Transform m_transform{*this};
};

template <class Fn>
void TransformWatch::TakeChanged(Fn fn) {
    // What fn changes lands in the next round.
    m_taking.swap(m_changed);
    m_changed.clear();
    // A key unwatched while listed left an entry behind; given to another transform and listed
    // again, it is there twice.
    std::size_t n = 0;
    for (std::uint32_t key : m_taking)
        if (m_entries[key].listed) {
            m_entries[key].listed = false;
            m_taking[n++] = key;
        }
    m_taking.resize(n);
    for (std::uint32_t key : m_taking)
        if (m_entries[key].used) fn(key);
    m_taking.clear();
}

template <class T>
T* SceneObject::AddComponent() {
    auto component = std::make_shared<T>();
    component->m_hooks = Component::HooksOf<T>();
    return static_cast<T*>(AddComponent(std::static_pointer_cast<Component>(std::move(component))));
}

template <class T>
T* SceneObject::GetComponent() const {
    for (auto& c : m_components)
        if (!c->m_removed)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : m_components)
        if (!c->m_removed)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (includeInactive || m_activeInHierarchy || !m_world)
        if (T* t = GetComponent<T>()) return t;
    for (auto& child : m_children)
        if (includeInactive || child->m_activeSelf)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    std::vector<SceneObject*> all;
    const_cast<SceneObject*>(this)->CollectHierarchy(all, includeInactive);
    for (SceneObject* o : all)
        for (T* t : o->GetComponents<T>()) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->m_parent)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace engine
