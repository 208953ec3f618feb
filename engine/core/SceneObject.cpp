/*
 * Keeps the object tree, its lazily computed world placement and the on/off state of its
 * components consistent. A local setter stores the value, counts the change for any watch and
 * marks the subtree stale; a world getter later computes what it needs from the parent's cached
 * values and sets a valid bit, so even const reads write to the cache. World setters convert into
 * the parent's space and go through the local ones. Relinking, activation and component changes
 * update the object's own fields first and only then call the World, which may run component code
 * that sees them.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

// ============================================================================================
// Transform
// ============================================================================================

void Transform::SetLocalPosition(const Vec3& p) {
    m_localPosition = p;
    Changed();
}
void Transform::SetLocalRotation(const Quat& q) {
    // Products of rotations drift from unit length, and a quaternion that is not unit would make
    // LocalMatrix scale or skew, so it is renormalised on each write.
    m_localRotation = glm::normalize(q);
    Changed();
}
void Transform::SetLocalScale(const Vec3& s) {
    m_localScale = s;
    Changed();
}

void Transform::Changed() {
    Counted();
    MarkWorldStale();
}

// Transforms still watched must forget this watch, or their next change or destructor would call
// into freed memory.
TransformWatch::~TransformWatch() {
    for (Entry& e : m_entries)
        if (e.used && e.transform) e.transform->m_watch = nullptr;
}

// A fresh key is not reported by TakeChanged until its transform changes, so the caller has to
// read the initial values itself.
std::uint32_t TransformWatch::Watch(Transform& t) {
    if (t.m_watch == this) return t.m_watchKey;
    if (t.m_watch) return NO_KEY;
    std::uint32_t key;
    // Freed keys are reused before the table grows, so its size follows the peak number of watched
    // transforms.
    if (!m_free.empty()) {
        key = m_free.back();
        m_free.pop_back();
    } else {
        key = static_cast<std::uint32_t>(m_entries.size());
        m_entries.emplace_back();
    }
    m_entries[key] = {&t, false, true};
    t.m_watch = this;
    t.m_watchKey = key;
    return key;
}

// The key must have come from Watch; NO_KEY is out of range here. A destroyed transform leaves its
// key taken until this call, so that the owner can still learn of its end.
void TransformWatch::Unwatch(std::uint32_t key) {
    Entry& e = m_entries[key];
    if (!e.used) return;
    if (e.transform) {
        e.transform->m_watch = nullptr;
        e.transform->m_watchKey = NO_KEY;
    }
    // This also clears `listed`, while the key may still sit in m_changed. If key 3 is reused and
    // changes again, the list holds 3 twice; TakeChanged clears the flag at the first one and
    // skips the second.
    e = {};
    m_free.push_back(key);
}

void Transform::MarkWorldStale() {
    if (m_valid == 0) return;  // its subtree has no valid value either
    m_valid = 0;
    // A transform written every step whose children nobody reads in between (a swinging body
    // whose parts only physics looks at, through their change counts) does not visit them.
    if (m_childrenStale || m_owner.m_children.empty()) return;
    // Without recursion, so that a deep hierarchy cannot overflow the stack. One scratch list
    // serves every call: nothing here calls out.
    static thread_local std::vector<const SceneObject*> pending;
    pending.clear();
    pending.push_back(&m_owner);
    while (!pending.empty()) {
        const SceneObject* o = pending.back();
        pending.pop_back();
        // A child without a valid value is skipped together with its subtree, which by the
        // invariant has none either. Example: with A valid and B stale, only A is cleared and
        // perhaps queued.
        for (auto& child : o->m_children) {
            Transform& t = child->m_transform;
            if (t.m_valid == 0) continue;
            t.m_valid = 0;
            if (!t.m_childrenStale && !child->m_children.empty()) pending.push_back(child.get());
        }
        // True from here on, since each child was either stale already or has just been cleared.
        // If only this transform is read and written again, the next marking clears its own bits
        // and stops.
        o->m_transform.m_childrenStale = true;
    }
}

// Going from no valid value to one breaks the parent's claim that all its children are stale.
// Without clearing it, the parent's next change would stop early and leave this transform with an
// old world value.
void Transform::Validated(std::uint8_t value) const {
    if (m_valid == 0)
        if (const Transform* parent = GetParent()) parent->m_childrenStale = false;
    m_valid |= value;
}

void Transform::Ensure(Cached value) const {
    if (m_valid & value) return;
    const Transform* parent = GetParent();
    // The usual case, where the parent is ready or there is none, needs no list.
    if (!parent || (parent->m_valid & value)) return ComputeFromParent(value);
    // The ancestors without the value, nearest first; computed from the top down, without
    // recursion.
    static thread_local std::vector<const Transform*> chain;
    chain.clear();
    // For a stale root, middle and leaf the list is leaf, middle, root, and the next line computes
    // it in reverse. It stops at the first ancestor that has the value, because ComputeFromParent
    // reads the parent's cached field without checking its bit.
    for (const Transform* t = this; t && !(t->m_valid & value); t = t->GetParent()) chain.push_back(t);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->ComputeFromParent(value);
}

// The same arithmetic as walking the chain on every read, so cached and uncached values agree
// to the bit.
void Transform::ComputeFromParent(Cached value) const {
    const Transform* parent = GetParent();
    // POSITION and INVERSE are filled by their own getters; here they would reach the default and
    // set no bit.
    switch (value) {
        case MATRIX: m_localToWorld = parent ? parent->m_localToWorld * LocalMatrix() : LocalMatrix(); break;
        case ROTATION:
            m_worldRotation = parent ? glm::normalize(parent->m_worldRotation * m_localRotation) : m_localRotation;
            break;
        case SCALE: m_lossyScale = parent ? parent->m_lossyScale * m_localScale : m_localScale; break;
        default: return;
    }
    Validated(value);
}

const Mat4& Transform::WorldMatrix() const {
    Ensure(MATRIX);
    return m_localToWorld;
}

Transform* Transform::GetParent() const { return m_owner.m_parent ? &m_owner.m_parent->m_transform : nullptr; }

Mat4 Transform::LocalMatrix() const {
    Mat4 m = glm::translate(Mat4(1.f), m_localPosition) * glm::mat4_cast(m_localRotation);
    return glm::scale(m, m_localScale);
}

Mat4 Transform::LocalToWorldMatrix() const { return WorldMatrix(); }

// Derived from this transform's own world matrix rather than the parent's inverse, so WorldMatrix
// makes MATRIX valid here first.
Mat4 Transform::WorldToLocalMatrix() const {
    if (!(m_valid & INVERSE)) {
        m_worldToLocal = glm::inverse(WorldMatrix());
        Validated(INVERSE);
    }
    return m_worldToLocal;
}

Vec3 Transform::GetPosition() const {
    if (!(m_valid & POSITION)) {
        const Transform* parent = GetParent();
        // Only the parent's matrix is needed, since an object's own rotation and scale do not move
        // its origin. Reading positions alone therefore never builds the matrix of a leaf.
        m_worldPosition = parent ? Vec3(parent->WorldMatrix() * Vec4(m_localPosition, 1.f)) : m_localPosition;
        Validated(POSITION);
    }
    return m_worldPosition;
}

Quat Transform::GetRotation() const {
    Ensure(ROTATION);
    return m_worldRotation;
}

Vec3 Transform::GetLossyScale() const {
    Ensure(SCALE);
    return m_lossyScale;
}

// Example: under an unrotated parent at x = 10 with scale 2, world x = 14 is stored as local x =
// (14 - 10) / 2 = 2.
void Transform::SetPosition(const Vec3& p) {
    Transform* parent = GetParent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
    Transform* parent = GetParent();
    // World rotation is parent * local, so local is inverse(parent) * world; the order matters
    // because quaternion products do not commute.
    SetLocalRotation(parent ? glm::inverse(parent->GetRotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::TransformPoint(const Vec3& local) const { return Vec3(WorldMatrix() * Vec4(local, 1.f)); }

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(WorldToLocalMatrix() * Vec4(world, 1.f));
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
    Vec3 dir = target - GetPosition();
    // The squared distance is compared, so a target closer than about 1e-6 gives no direction and
    // the rotation stays as it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    dir = glm::normalize(dir);
    Vec3 u = up;
    // An up vector within about 0.8 degrees of the view line cannot fix the roll. The substitute
    // is VEC3_UP unless the view itself is near vertical: for dir = (0, 1, 0), |dir.y| is 1, so
    // VEC3_FORWARD is used.
    if (std::abs(glm::dot(dir, glm::normalize(u))) > 0.9999f) u = std::abs(dir.y) < 0.9f ? VEC3_UP : VEC3_FORWARD;
    // quatLookAt looks down -z; our forward is +z.
    SetRotation(glm::quatLookAt(-dir, u));
}

void Transform::SetParent(Transform* parentTransform, bool keepWorld) {
    SceneObject* newParent = parentTransform ? &parentTransform->m_owner : nullptr;
    SceneObject& self = m_owner;
    if (newParent == self.m_parent) return;
    // The walk starts at the new parent itself, so an object is also refused as its own parent. A
    // cycle would make every loop that follows m_parent run forever.
    for (SceneObject* p = newParent; p; p = p->m_parent)
        if (p == &self) return;  // a parent cannot become its own descendant

    // Read before relinking, while the parent link still leads to the old placement.
    Vec3 worldPos = GetPosition();
    Quat worldRot = GetRotation();
    Vec3 worldScale = GetLossyScale();

    World* world = self.m_world;
    // The list entry erased below may be the last owner; this reference keeps the object alive
    // until it is in its new list.
    auto keep = self.shared_from_this();
    if (self.m_parent) {
        auto& siblings = self.m_parent->m_children;
        std::erase_if(siblings, [&](const std::shared_ptr<SceneObject>& s) { return s.get() == &self; });
    } else if (world) {
        world->RemoveRoot(self);
    }
    self.m_parent = newParent;
    // Marked before joining the new parent's children: that parent may have m_childrenStale set,
    // which holds only if a newcomer has no valid value.
    ParentChanged();
    int sceneId = self.m_sceneId;
    if (newParent) {
        newParent->m_children.push_back(keep);
        sceneId = newParent->m_sceneId;
    } else if (world) {
        // A detached object becomes a root of the scene it was in, or of the active scene if that
        // one is gone.
        SceneInfo* scene = world->SceneById(self.m_sceneId);
        if (!scene) scene = world->SceneById(world->m_activeScene);
        if (scene) {
            scene->roots.push_back(keep);
            sceneId = scene->id;
        }
    }
    std::vector<SceneObject*> all;
    // Descendants, inactive ones included, take the new scene id too, because a later detach or
    // sibling lookup finds the scene through it.
    self.CollectHierarchy(all, true);
    for (SceneObject* o : all) o->m_sceneId = sceneId;

    if (keepWorld) {
        Transform* p = GetParent();
        if (p) {
            Vec3 ps = p->GetLossyScale();
            // Example: world scale 6 under parent scale 2 gives local 3. A parent scale of about
            // zero cannot be divided out, so the world scale is then kept as the local one.
            auto safeDiv = [](float a, float b) { return std::abs(b) > 1e-12f ? a / b : a; };
            m_localScale = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
        } else {
            m_localScale = worldScale;
        }
        MarkWorldStale();
        SetRotation(worldRot);
        SetPosition(worldPos);
    }
    // With keepWorld false no setter has run, so this is what tells a watch that the parent
    // changed.
    Counted();

    if (world) {
        // Comes last because activation and deactivation run component calls, which must see the
        // final parent, scene and placement. An object whose state already fits its new parent
        // gets no calls.
        bool shouldBeActive = self.m_activeSelf && (!newParent || newParent->m_activeInHierarchy);
        if (shouldBeActive && !self.m_activeInHierarchy)
            world->ActivateHierarchy(self);
        else if (!shouldBeActive && self.m_activeInHierarchy)
            world->DeactivateHierarchy(self);
    }
}

int Transform::GetChildCount() const { return static_cast<int>(m_owner.m_children.size()); }

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= GetChildCount()) return nullptr;
    return &m_owner.m_children[static_cast<std::size_t>(index)]->m_transform;
}

// Also 0 when the object is in no list, so 0 alone does not prove that it is the first sibling.
int Transform::GetSiblingIndex() const {
    const std::vector<std::shared_ptr<SceneObject>>* list = nullptr;
    if (m_owner.m_parent)
        list = &m_owner.m_parent->m_children;
    else if (m_owner.m_world)
        if (const SceneInfo* scene = m_owner.m_world->GetScene(m_owner.m_sceneId)) list = &scene->roots;
    if (!list) return 0;
    for (std::size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == &m_owner) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    std::vector<std::shared_ptr<SceneObject>>* list = nullptr;
    if (m_owner.m_parent)
        list = &m_owner.m_parent->m_children;
    else if (m_owner.m_world)
        if (SceneInfo* scene = m_owner.m_world->SceneById(m_owner.m_sceneId)) list = &scene->roots;
    if (!list) return;
    auto it = std::find_if(list->begin(), list->end(), [&](auto& s) { return s.get() == &m_owner; });
    if (it == list->end()) return;
    auto keep = *it;
    list->erase(it);
    // Clamped to the size after removal: of 4 siblings 3 remain, so SetAsLastSibling's 1 << 30
    // becomes 3, the end. World values do not depend on sibling order, so nothing is marked stale.
    std::size_t at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list->size())));
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), keep);
}

// Each name is matched against direct children only, inactive ones included, and the first match
// is taken without backtracking. "Barrel/Mouth" looks for "Barrel", then for "Mouth" below it; an
// empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
    const SceneObject* current = &m_owner;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto& child : current->m_children)
            if (child->GetName() == name) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(&current->m_transform);
}

Transform& Transform::GetRoot() {
    SceneObject* o = &m_owner;
    while (o->m_parent) o = o->m_parent;
    return o->m_transform;
}

// A transform counts as a child of itself here.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const SceneObject* o = &m_owner; o; o = o->m_parent)
        if (&o->m_transform == &ancestor) return true;
    return false;
}

// ============================================================================================
// SceneObject
// ============================================================================================

SceneObject::SceneObject(std::string name) : m_name(std::move(name)) {}

// A component that outlives its object (someone still holds it) must not reach the freed object.
SceneObject::~SceneObject() {
    for (auto& c : m_components)
        if (c->m_object == this) c->m_object = nullptr;
}

void SceneObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    if (!m_world || m_beingDestroyed) return;
    // Under an inactive parent only m_activeSelf changes, and no component is called.
    bool parentActive = !m_parent || m_parent->m_activeInHierarchy;
    if (active && parentActive)
        m_world->ActivateHierarchy(*this);
    else if (!active && m_activeInHierarchy)
        m_world->DeactivateHierarchy(*this);
}

std::string SceneObject::GetPath() const {
    if (!m_parent) return m_name;
    return m_parent->GetPath() + "/" + m_name;
}

Component* SceneObject::AddComponent(std::shared_ptr<Component> component) {
    Component* raw = component.get();
    raw->m_object = this;
    m_components.push_back(component);  // `component` keeps it alive if its creation call removes it
    if (m_world && m_activeInHierarchy && !m_beingDestroyed) {
        m_world->CreateComponent(*raw);
        // Checked afresh, because the creation call can remove or disable the component,
        // deactivate the object or have made the component live already.
        if (!raw->m_removed && raw->m_enabled && m_activeInHierarchy && !raw->m_live) m_world->MakeLive(*raw);
    }
    return raw->m_removed ? nullptr : raw;
}

void SceneObject::CollectHierarchy(std::vector<SceneObject*>& out, bool includeInactive) {
    // Parents come before their children, and an inactive object hides its whole subtree. Without
    // a world m_activeInHierarchy stays false, so the next line goes by m_activeSelf instead.
    if (!includeInactive && m_world && !m_activeInHierarchy) return;
    if (!includeInactive && !m_world && !m_activeSelf) return;
    out.push_back(this);
    for (auto& c : m_children) c->CollectHierarchy(out, includeInactive);
}

// ============================================================================================
// Component
// ============================================================================================

Transform& Component::GetTransform() const { return GetObject().GetTransform(); }
World* Component::GetWorld() const { return m_object ? m_object->GetWorld() : nullptr; }

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    World* world = GetWorld();
    // The flag is already stored, so a component that is not created yet is handled later by
    // AddComponent, which reads it after creation. A world implies an object, which makes the
    // m_object access valid.
    if (!world || m_removed || !m_created || !m_object->IsActiveInHierarchy()) return;
    if (enabled && !m_live)
        world->MakeLive(*this);
    else if (!enabled && m_live)
        world->MakeUnlive(*this);
}

// Does not look at m_live, so it can already be true while the creation call runs.
bool Component::IsActiveAndEnabled() const {
    return m_enabled && !m_removed && m_object && m_object->GetWorld() && m_object->IsActiveInHierarchy();
}

const std::string& Component::GetTypeName() const {
    static const std::string unregistered = "Component";
    // typeid on the object gives its most derived type, so an unregistered subclass gets the
    // fallback name, not its base's.
    const TypeInfo* info = TypeRegistry::Get().FindByType(typeid(*this));
    return info ? info->name : unregistered;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    World* world = GetWorld();
    // m_enabled is not tested: a disabled component on an active object can still start routines.
    // On refusal the caller gets a default handle.
    if (!world || m_removed || !m_object->IsActiveInHierarchy()) {
        Log::Error("cannot start a routine on " + GetTypeName() + ": its object is inactive", m_object);
        return {};
    }
    return world->StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (World* world = GetWorld()) world->StopRoutine(handle);
}

void Component::StopAllRoutines() {
    if (World* world = GetWorld()) world->StopRoutinesOf(*this);
}

}  // namespace engine
