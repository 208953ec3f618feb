// The physics system on Bullet: the only file of engine/physics that sees Bullet.
//
// Sections: conversions · Impl (world, filters) · attachments · transform sync · step and
// write-back · contacts and triggers · joints · ray casts · PhysicsSystem entry points ·
// rigid body operations
//
// Ownership: the Impl owns every Bullet object. A body record owns its btRigidBody and its
// compound shape; a collider record owns its child shape and, for static and trigger colliders,
// its own collision object. Records live from a component's Add* call to its Remove* call.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <tuple>
#include <typeinfo>
#include <unordered_map>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joints.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/Records.h"

namespace engine {

using detail::BodyRecord;
using detail::ColliderRecord;
using detail::JointRecord;
using detail::PoseCache;
using detail::RecordList;

// ============================================================================================
// Conversions
// ============================================================================================
namespace {

btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h ^= h >> 31;
    h *= 0xbf58476d1ce4e5b9ull;
    return h ^ (h >> 29);
}

// Changes whenever the transform or any ancestor changes, or the chain itself does.
void Signatures(const Transform& t, std::uint64_t& signature, std::uint64_t& structure) {
    std::uint64_t s = 1469598103934665603ull, c = s;
    for (const Transform* p = &t; p; p = p->GetParent()) {
        auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
        c = Mix(c, address);
        s = Mix(Mix(s, address), p->GetChangeCount());
    }
    signature = s;
    structure = c;
}

// The transforms from t up to, not including, stop, with their change counts; false when stop
// is not above t.
bool ChainTo(const Transform& t, const Transform& stop, std::vector<detail::ChainLink>& chain) {
    chain.clear();
    for (const Transform* p = &t; p; p = p->GetParent()) {
        if (p == &stop) return true;
        chain.push_back({p, p->GetChangeCount()});
    }
    return false;
}

// Whether the transform or its chain changed since the cache was taken (then brought up to
// date), and whether the chain itself did.
bool Moved(const Transform& t, PoseCache& pose, bool& restructured) {
    std::uint64_t signature, structure;
    Signatures(t, signature, structure);
    if (signature == pose.signature) return false;
    pose.signature = signature;
    restructured = structure != pose.structure;
    pose.structure = structure;
    return true;
}

int DepthOf(const SceneObject& o) {
    int depth = 0;
    for (const SceneObject* p = o.GetParent(); p; p = p->GetParent()) ++depth;
    return depth;
}

float AbsMax(float a, float b) { return std::max(std::abs(a), std::abs(b)); }

// Bullet damps by (1 - c)^dt per step; drag d should shrink the velocity by 1 / (1 + d dt).
btScalar DampingFor(float drag, float dt) {
    if (drag <= 0.f || dt <= 0.f) return 0;
    return static_cast<btScalar>(1.0 - std::pow(1.0 / (1.0 + double(drag) * dt), 1.0 / dt));
}

// Layers are read where they are used, as they are at that moment: nothing is copied per step.
int LayerOf(const BodyRecord& b) { return b.component->GetObject().GetLayer(); }
int LayerOf(const ColliderRecord& c) { return c.component->GetObject().GetLayer(); }

// Both sides of a pair of touching collision objects, as the filters need them.
struct Side {
    BodyRecord* owner = nullptr;
    bool trigger = false;
    int layer = 0;
};

Side SideOf(const btCollisionObject* o) {
    Side s;
    if (o->getUserIndex() == detail::RECORD_BODY) {
        auto* b = static_cast<BodyRecord*>(o->getUserPointer());
        s.owner = b;
        s.layer = LayerOf(*b);
    } else {
        auto* c = static_cast<ColliderRecord*>(o->getUserPointer());
        s.owner = c->owner;
        s.trigger = c->trigger;
        s.layer = c->owner && !c->trigger ? LayerOf(*c->owner) : LayerOf(*c);
    }
    return s;
}

bool IsDynamic(const BodyRecord* b) { return b && !b->kinematic; }

// Whether two collision objects interact at all, now: the layer matrix, triggers only against
// something with a body, solids only when one of them is dynamic.
bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) {
    Side sa = SideOf(a), sb = SideOf(b);
    if (sa.owner && sa.owner == sb.owner) return false;
    if (!Physics::GetLayerCollision(sa.layer, sb.layer)) return false;
    if (sa.trigger || sb.trigger) return sa.owner || sb.owner;
    return IsDynamic(sa.owner) || IsDynamic(sb.owner);
}

ColliderRecord* ColliderOf(const btCollisionObject* o, int index) {
    if (o->getUserIndex() == detail::RECORD_COLLIDER) return static_cast<ColliderRecord*>(o->getUserPointer());
    auto* b = static_cast<BodyRecord*>(o->getUserPointer());
    if (index >= 0 && index < static_cast<int>(b->solids.size())) return b->solids[static_cast<std::size_t>(index)];
    return b->solids.size() == 1 ? b->solids[0] : nullptr;
}

bool HasOwnMaterial(const ColliderRecord& c) { return c.friction != Collider::DEFAULT_FRICTION || c.restitution != 0.f; }

// Bullet calls this for new contact points of objects flagged for it: those with a collider of
// its own material. The child index picks the collider of a compound.
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
    const ColliderRecord* c0 = ColliderOf(w0->getCollisionObject(), index0);
    const ColliderRecord* c1 = ColliderOf(w1->getCollisionObject(), index1);
    float f0 = c0 ? c0->friction : Collider::DEFAULT_FRICTION, f1 = c1 ? c1->friction : Collider::DEFAULT_FRICTION;
    point.m_combinedFriction = f0 * f1;
    point.m_combinedRestitution = std::max(c0 ? c0->restitution : 0.f, c1 ? c1->restitution : 0.f);
    return true;
}

void FlagMaterial(btCollisionObject& o, bool own) {
    int flags = o.getCollisionFlags();
    o.setCollisionFlags(own ? flags | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK
                            : flags & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
}

// A component's hooks; for one added without its static type (which gets every call), those of
// the physics components themselves when it is one: they take no trigger or contact calls.
std::uint32_t HooksOf(const Component& c) {
    std::uint32_t hooks = c.GetHooks();
    if (hooks != Component::HOOK_ALL) return hooks;
    const std::type_info& type = typeid(c);
    if (type == typeid(RigidBody) || type == typeid(BoxCollider) || type == typeid(SphereCollider) ||
        type == typeid(CapsuleCollider) || type == typeid(ConfigurableJoint) || type == typeid(HingeJoint))
        return 0;
    return hooks;
}

// Enter below these separations (metres), stay below the larger one: contacts that hover at
// the edge do not flicker between enter and exit.
constexpr float CONTACT_ENTER = 0.01f;
constexpr float CONTACT_STAY = 0.02f;
constexpr float TRIGGER_ENTER = 0.f;
constexpr float TRIGGER_STAY = 0.01f;

}  // namespace

// ============================================================================================
// Impl
// ============================================================================================

// Bullet's pools start at 4,096 manifolds and algorithms, zeroed when a world is made: a
// cost at start-up that a game's scenes do not need; beyond the pools Bullet allocates as it goes.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

// The dispatcher and the broadphase filter are Impl's own types rather than the file's internal
// ones, since a type of an anonymous namespace in a member of Impl draws -Wsubobject-linkage.
struct PhysicsSystem::Impl {
    // Filters pairs again at every step, so run-time switches (kinematic, layers) take effect.
    class FilteringDispatcher : public btCollisionDispatcher {
    public:
        using btCollisionDispatcher::btCollisionDispatcher;
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
            return btCollisionDispatcher::needsCollision(a, b) && PairAllowed(a, b);
        }
    };

    // Keeps broadphase pairs that can never interact out of the pair cache: parts of one body,
    // and two static colliders.
    struct BroadphaseFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
            auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
            Side sa = SideOf(a), sb = SideOf(b);
            if (!sa.owner && !sb.owner) return false;
            return sa.owner != sb.owner;
        }
    };

    btDefaultCollisionConfiguration configuration{PoolSizes()};
    FilteringDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    BroadphaseFilter broadphaseFilter;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    RecordList<BodyRecord> bodies;
    RecordList<ColliderRecord> colliders;
    RecordList<JointRecord> joints;
    // The records on each object, so that finding a collider's body and a body's colliders
    // walks the hierarchy, not every record.
    std::unordered_map<const SceneObject*, std::vector<BodyRecord*>> bodiesOn;
    std::unordered_map<const SceneObject*, std::vector<ColliderRecord*>> collidersOn;
    detail::WorkQueue<ColliderRecord> unresolved;  // attachments to resolve
    detail::WorkQueue<BodyRecord> shapesToRebuild;
    detail::WorkQueue<JointRecord> jointsToBuild;
    // Bodies that entered or left the world since the last step: whether they have been through
    // a step is settled after the next one.
    detail::WorkQueue<BodyRecord, &BodyRecord::unsteppedIndex> unstepped;
    // Colliders are brought in step with their transforms only when a transform that can move
    // them reported a change: an attached collider's chain up to its body, a static collider's
    // own transform and its ancestors. A trigger attached to a body is re-posed when the body
    // moves. Each watched transform has a key; for each key, the colliders watching it and the
    // place of that key in each one's list.
    TransformWatch watch;
    struct Watcher {
        ColliderRecord* collider;
        std::size_t place;  // in collider->watching
    };
    std::vector<std::vector<Watcher>> watchers;
    detail::WorkQueue<ColliderRecord, &ColliderRecord::syncIndex> collidersToSync;
    std::vector<detail::ChainLink> chainScratch;
    // Each attached trigger's pose relative to its body, beside its object: all that following
    // a moving body reads, kept in one array. A slot is given again once its trigger detached.
    struct TriggerPose {
        btTransform local;
        btCollisionObject* object = nullptr;
    };
    std::vector<TriggerPose> triggerPoses;
    std::vector<std::uint32_t> freeTriggerPoses;
    std::vector<BodyRecord*> writeOrder;  // dynamic bodies sorted by depth
    bool writeOrderDirty = true;
    std::uint64_t stepIndex = 1;
    std::uint64_t nextId = 1;
    float fixedDeltaTime = 0.02f;
    Vec3 gravity{0.f};
    double worldStepSeconds = 0;

    struct PairState {
        std::uint64_t a = 0, b = 0;  // collider ids, a < b
        ColliderRecord* colliderA = nullptr;  // removing a collider forgets its pairs
        ColliderRecord* colliderB = nullptr;
        bool trigger = false;
        bool entering = false;  // not touching (as this kind of pair) after the step before
        float minSeparation = 0.f;
        std::vector<ContactPoint> points;  // as seen from a; kept only for entering pairs
    };
    // Touching after the last step and listened to (or touching since they were), sorted by
    // (a, b). Pairs that nobody listens to are never collected.
    std::vector<PairState> pairs;
    std::vector<PairState> current;  // this step's, kept for its capacity

    Impl() {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&broadphaseFilter);
        gContactAddedCallback = CombineMaterials;
        world.setForceUpdateAllAabbs(false);
        SetGravity(Physics::GetGravity());
    }

    ~Impl() {
        joints.ForEach([&](JointRecord& j) { DropConstraint(j); });
        colliders.ForEach([&](ColliderRecord& c) {
            if (c.object && c.object->getBroadphaseHandle()) world.removeCollisionObject(c.object.get());
        });
        bodies.ForEach([&](BodyRecord& b) {
            if (b.inWorld) world.removeRigidBody(b.body.get());
        });
    }

    void SetGravity(const Vec3& g) {
        gravity = g;
        world.setGravity(ToBt(g));
        bodies.ForEach([&](BodyRecord& b) {
            if (b.body) ApplyGravity(b);
        });
    }

    void ApplyGravity(BodyRecord& b) {
        btRigidBody& rb = *b.body;
        if (b.component->GetUseGravity()) {
            rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(ToBt(gravity));
        } else {
            rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(btVector3(0, 0, 0));
        }
    }

    // ----------------------------------------------------------------------------------------
    // Bodies
    // ----------------------------------------------------------------------------------------

    void AddToWorld(BodyRecord& b) {
        if (b.inWorld || !b.valid) return;
        world.addRigidBody(b.body.get(), -1, -1);
        b.inWorld = true;
        unstepped.Push(b);
        ApplyGravity(b);  // adding a body gives it the world's gravity
    }

    void RemoveFromWorld(BodyRecord& b) {
        if (!b.inWorld) return;
        world.removeRigidBody(b.body.get());
        b.inWorld = false;
        unstepped.Push(b);
    }

    // Mass, inertia, kinematic flags, damping, gravity. Re-adds the body: Bullet keeps static
    // and moving bodies in different lists.
    void ApplySettings(BodyRecord& b) {
        RigidBody& c = *b.component;
        if (b.kinematic != c.IsKinematic()) writeOrderDirty = true;  // only dynamic bodies write back
        b.kinematic = c.IsKinematic();
        if (!b.body) return;
        RemoveFromWorld(b);
        btRigidBody& rb = *b.body;
        if (c.IsKinematic()) {
            rb.setMassProps(0, btVector3(0, 0, 0));
            rb.setCollisionFlags((rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                                 ~btCollisionObject::CF_STATIC_OBJECT);
            rb.setActivationState(DISABLE_DEACTIVATION);
        } else {
            btVector3 inertia(0, 0, 0);
            btScalar mass = c.GetMass();
            if (b.solids.empty()) {
                inertia.setValue(mass / 6, mass / 6, mass / 6);  // a unit cube's
            } else if (b.solids.size() == 1) {
                b.solids[0]->shape->calculateLocalInertia(mass, inertia);
            } else {
                rb.getCollisionShape()->calculateLocalInertia(mass, inertia);
            }
            rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            rb.setMassProps(mass, inertia);
            if (c.GetNeverSleeps())
                rb.forceActivationState(DISABLE_DEACTIVATION);
            else if (rb.getActivationState() == DISABLE_DEACTIVATION)
                rb.forceActivationState(ACTIVE_TAG);
            rb.activate(true);
        }
        rb.updateInertiaTensor();
        rb.setDamping(DampingFor(c.GetDrag(), fixedDeltaTime), DampingFor(c.GetAngularDrag(), fixedDeltaTime));
        AddToWorld(b);  // also gives it its gravity
    }

    // The nearest body record on the object or above it.
    BodyRecord* OwnerOf(const SceneObject& object) {
        for (const SceneObject* o = &object; o; o = o->GetParent()) {
            auto it = bodiesOn.find(o);
            if (it == bodiesOn.end()) continue;
            if (it->second.size() == 1) return it->second[0];
            for (RigidBody* rb : o->GetComponents<RigidBody>())  // the first in component order
                if (rb->m_record) return rb->m_record;
        }
        return nullptr;
    }

    template <class Record>
    static void Unlist(std::unordered_map<const SceneObject*, std::vector<Record*>>& on, const SceneObject& o,
                       Record* r) {
        auto it = on.find(&o);
        if (it == on.end()) return;
        std::erase(it->second, r);
        if (it->second.empty()) on.erase(it);
    }

    void Queue(ColliderRecord& c) { unresolved.Push(c); }

    // Every collider on the object or below it, whose body may have changed.
    void QueueBelow(const SceneObject& o) {
        auto it = collidersOn.find(&o);
        if (it != collidersOn.end())
            for (ColliderRecord* c : it->second) Queue(*c);
        for (auto& child : o.GetChildren()) QueueBelow(*child);
    }

    void QueueRebuild(BodyRecord& b) {
        b.shapeDirty = true;
        shapesToRebuild.Push(b);
    }

    void QueueJoint(JointRecord& j) { jointsToBuild.Push(j); }

    // ----------------------------------------------------------------------------------------
    // Watched transforms
    // ----------------------------------------------------------------------------------------

    void WatchTransform(ColliderRecord& c, const Transform& t) {
        std::uint32_t key = watch.Watch(const_cast<Transform&>(t));
        if (key == TransformWatch::NO_KEY) return;
        if (key >= watchers.size()) watchers.resize(key + 1);
        watchers[key].push_back({&c, c.watching.size()});
        c.watching.push_back({key, watchers[key].size() - 1});
    }

    // In constant time per key: the last watcher of the key takes the leaving one's place.
    void Unwatch(ColliderRecord& c) {
        for (const detail::WatchedKey& w : c.watching) {
            std::vector<Watcher>& list = watchers[w.key];
            Watcher moved = list.back();
            list[w.place] = moved;
            moved.collider->watching[moved.place].place = w.place;
            list.pop_back();
            if (list.empty()) watch.Unwatch(w.key);
        }
        c.watching.clear();
    }

    // An attached collider watches its chain (the transforms between it and its body), a static
    // one its own transform and every ancestor.
    void WatchCollider(ColliderRecord& c) {
        Unwatch(c);
        if (c.owner) {
            for (const detail::ChainLink& link : c.chain) WatchTransform(c, *link.transform);
            return;
        }
        for (const Transform* p = &c.component->GetTransform(); p; p = p->GetParent()) WatchTransform(c, *p);
    }

    // Queues the colliders that the transforms changed since the last sync can move.
    void TakeChanges() {
        watch.TakeChanged([&](std::uint32_t key) {
            for (const Watcher& w : watchers[key]) collidersToSync.Push(*w.collider);
        });
    }

    // ----------------------------------------------------------------------------------------
    // Colliders and attachments
    // ----------------------------------------------------------------------------------------

    std::unique_ptr<btCollisionShape> BuildShape(const Collider& c, const Vec3& scale) {
        if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
            Vec3 half = glm::abs(box->GetSize() * scale) * 0.5f;
            return std::make_unique<btBoxShape>(ToBt(half));
        }
        if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
            float s = std::max(AbsMax(scale.x, scale.y), std::abs(scale.z));
            return std::make_unique<btSphereShape>(sphere->GetRadius() * s);
        }
        auto& capsule = dynamic_cast<const CapsuleCollider&>(c);
        int axis = static_cast<int>(capsule.GetAxis());
        float along = std::abs(scale[axis]);
        float across = AbsMax(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        float radius = capsule.GetRadius() * across;
        float cylinder = std::max(0.f, capsule.GetHeight() * along - 2.f * radius);
        switch (capsule.GetAxis()) {
            case CapsuleAxis::X: return std::make_unique<btCapsuleShapeX>(radius, cylinder);
            case CapsuleAxis::Z: return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            case CapsuleAxis::Y: break;
        }
        return std::make_unique<btCapsuleShape>(radius, cylinder);
    }

    // The collider's shape pose relative to its owner body, or to its own object's pose.
    void ComputeLocalPose(ColliderRecord& c) {
        const Transform& t = c.component->GetTransform();
        Vec3 offset = c.scale * c.component->GetCenter();
        if (!c.owner || &c.owner->component->GetObject() == &c.component->GetObject()) {
            c.localPosition = offset;
            c.localRotation = Quat(1.f, 0.f, 0.f, 0.f);
            return;
        }
        const Transform& bt = c.owner->component->GetTransform();
        Quat inv = glm::inverse(bt.GetRotation());
        Quat rot = t.GetRotation();
        c.localRotation = glm::normalize(inv * rot);
        c.localPosition = inv * (t.GetPosition() + rot * offset - bt.GetPosition());
    }

    btTransform ShapeWorldPose(const ColliderRecord& c) {
        btTransform local = ToBt(c.localPosition, c.localRotation);
        if (c.owner && c.owner->body) return c.owner->body->getWorldTransform() * local;
        return ToBt(c.pose.position, c.pose.rotation) * local;
    }

    void Detach(ColliderRecord& c) {
        Unwatch(c);
        if (c.object) {
            if (c.object->getBroadphaseHandle()) world.removeCollisionObject(c.object.get());
            c.object.reset();
        }
        if (c.owner) {
            BodyRecord* owner = c.owner;
            auto trigger = std::find(owner->triggers.begin(), owner->triggers.end(), &c);
            if (trigger != owner->triggers.end()) {
                auto place = trigger - owner->triggers.begin();
                owner->triggers.erase(trigger);
                owner->triggerPoses.erase(owner->triggerPoses.begin() + place);
                freeTriggerPoses.push_back(c.poseSlot);
                triggerPoses[c.poseSlot].object = nullptr;
                c.poseSlot = detail::NO_SLOT;
            }
            auto it = std::find(owner->solids.begin(), owner->solids.end(), &c);
            if (it != owner->solids.end()) {
                owner->solids.erase(it);
                // The body's compound may hold the child shape until it is rebuilt.
                owner->retired.push_back(std::move(c.shape));
                QueueRebuild(*owner);
            }
        }
        c.owner = nullptr;
    }

    void Attach(ColliderRecord& c, BodyRecord* owner) {
        Collider& component = *c.component;
        const Transform& t = component.GetTransform();
        c.owner = owner;
        c.trigger = component.IsTrigger();
        c.scale = t.GetLossyScale();
        c.friction = component.GetFriction();
        c.restitution = component.GetRestitution();
        Signatures(t, c.pose.signature, c.pose.structure);
        c.pose.position = t.GetPosition();
        c.pose.rotation = t.GetRotation();
        c.shape = BuildShape(component, c.scale);
        c.onBodyObject = owner && &owner->component->GetObject() == &component.GetObject();
        c.chain.clear();
        if (owner && !c.onBodyObject) ChainTo(t, owner->component->GetTransform(), c.chain);
        ComputeLocalPose(c);
        c.dirty = false;
        WatchCollider(c);
        if (owner && !c.trigger) {
            auto at = std::lower_bound(owner->solids.begin(), owner->solids.end(), &c,
                                       [](const ColliderRecord* x, const ColliderRecord* y) { return x->id < y->id; });
            owner->solids.insert(at, &c);
            QueueRebuild(*owner);
            return;
        }
        c.object = std::make_unique<btCollisionObject>();
        c.object->setCollisionShape(c.shape.get());
        c.object->setUserIndex(detail::RECORD_COLLIDER);
        c.object->setUserPointer(&c);
        int flags = c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
        if (owner) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            c.object->setActivationState(DISABLE_DEACTIVATION);
        } else {
            flags |= btCollisionObject::CF_STATIC_OBJECT;
            c.object->setActivationState(ISLAND_SLEEPING);
        }
        if (HasOwnMaterial(c)) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        c.object->setCollisionFlags(flags);
        c.object->setWorldTransform(ShapeWorldPose(c));
        if (owner) {
            if (freeTriggerPoses.empty()) {
                c.poseSlot = static_cast<std::uint32_t>(triggerPoses.size());
                triggerPoses.emplace_back();
            } else {
                c.poseSlot = freeTriggerPoses.back();
                freeTriggerPoses.pop_back();
            }
            triggerPoses[c.poseSlot] = {ToBt(c.localPosition, c.localRotation), c.object.get()};
            owner->triggers.push_back(&c);
            owner->triggerPoses.push_back(c.poseSlot);
        }
        if (!owner || owner->inWorld) {
            world.addCollisionObject(c.object.get(), -1, -1);
            world.updateSingleAabb(c.object.get());
        }
    }

    void RebuildShape(BodyRecord& b) {
        b.shapeDirty = false;
        if (!b.body) {
            b.retired.clear();
            return;
        }
        std::unique_ptr<btCollisionShape> shape;
        btCollisionShape* use = nullptr;
        if (b.solids.empty()) {
            shape = std::make_unique<btEmptyShape>();
        } else if (b.solids.size() == 1 && b.solids[0]->localPosition == Vec3(0.f) &&
                   b.solids[0]->localRotation == Quat(1.f, 0.f, 0.f, 0.f)) {
            use = b.solids[0]->shape.get();  // one centred collider needs no compound around it
        } else {
            auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
            for (ColliderRecord* c : b.solids)
                compound->addChildShape(ToBt(c->localPosition, c->localRotation), c->shape.get());
            shape = std::move(compound);
        }
        RemoveFromWorld(b);  // drops the pairs, whose collision algorithms depend on the old shape
        b.body->setCollisionShape(use ? use : shape.get());
        FlagMaterial(*b.body, std::any_of(b.solids.begin(), b.solids.end(),
                                          [](const ColliderRecord* c) { return HasOwnMaterial(*c); }));
        b.shape = std::move(shape);
        b.retired.clear();
        ApplySettings(b);  // inertia follows the shape; adds the body back
    }

    // Queued colliders to the nearest body above them; shapes rebuilt where their parts changed.
    // Both in the order the records were added, so that Bullet sees the same sequence of
    // changes however the queue was filled.
    void ResolveAttachments() {
        for (ColliderRecord* c : unresolved.Take()) {
            BodyRecord* owner = OwnerOf(c->component->GetObject());
            if (owner == c->owner && !c->dirty && c->trigger == c->component->IsTrigger()) continue;
            Detach(*c);
            Attach(*c, owner);
        }
        RebuildShapes();
    }

    void RebuildShapes() {
        if (shapesToRebuild.Empty()) return;
        for (BodyRecord* b : shapesToRebuild.Take())
            if (b->shapeDirty) RebuildShape(*b);
    }

    // ----------------------------------------------------------------------------------------
    // Transform sync (before each step and ray cast)
    // ----------------------------------------------------------------------------------------

    void SyncBody(BodyRecord& b) {
        if (!b.inWorld) return;
        const Transform& t = b.component->GetTransform();
        bool restructured = false;
        if (!Moved(t, b.pose, restructured)) return;
        if (restructured) {
            b.depth = DepthOf(b.component->GetObject());
            writeOrderDirty = true;
            QueueBelow(b.component->GetObject());
        }
        Vec3 scale = t.GetLossyScale();
        if (scale != b.scale) {
            // Shapes follow the scale; poses relative to the body too, offsets being scaled.
            b.scale = scale;
            for (auto* list : {&b.solids, &b.triggers})
                for (ColliderRecord* c : *list)
                    if (c->scale != c->component->GetTransform().GetLossyScale()) {
                        c->dirty = true;
                        Queue(*c);
                    } else if (!c->onBodyObject) {
                        RePose(*c);
                        if (c->object) PoseTrigger(*c);
                    }
        }
        Vec3 position = t.GetPosition();
        Quat rotation = t.GetRotation();
        if (position == b.pose.position && rotation == b.pose.rotation) return;
        b.pose.position = position;
        b.pose.rotation = rotation;
        btRigidBody& rb = *b.body;
        btTransform x = ToBt(position, rotation);
        // A kinematic body gets there by motion during the step, except before its first step:
        // a body created and then placed by code in one frame starts where it was placed.
        rb.setWorldTransform(x);
        if (!b.kinematic || !b.stepped) {
            rb.setInterpolationWorldTransform(x);
            rb.activate(true);
        }
        PoseTriggers(b);
    }

    // Recomputes an attached collider's pose relative to its body; a solid's change reshapes it.
    void RePose(ColliderRecord& c) {
        Vec3 p = c.localPosition;
        Quat q = c.localRotation;
        ComputeLocalPose(c);
        if (c.poseSlot != detail::NO_SLOT) triggerPoses[c.poseSlot].local = ToBt(c.localPosition, c.localRotation);
        if (!c.trigger && (p != c.localPosition || q != c.localRotation)) QueueRebuild(*c.owner);
    }

    // A trigger attached to a body has an object of its own, which follows the body.
    void PoseTrigger(ColliderRecord& c) {
        // Bullet brings the AABB of the (always active) trigger object up to date itself.
        btTransform x = ShapeWorldPose(c);
        if (!(x == c.object->getWorldTransform())) c.object->setWorldTransform(x);
    }

    // The triggers of a body in the world (which has a Bullet body), from their kept poses alone.
    void PoseTriggers(const BodyRecord& b) {
        const btTransform& body = b.body->getWorldTransform();
        for (std::uint32_t slot : b.triggerPoses) {
            const TriggerPose& pose = triggerPoses[slot];
            btTransform x = body * pose.local;
            if (!(x == pose.object->getWorldTransform())) pose.object->setWorldTransform(x);
        }
    }

    // An attached collider one of whose chain's transforms reported a change: re-posed relative
    // to its body when a local value along the chain changed, queued to be attached afresh when
    // the chain itself did. The chain is walked again from the collider's own transform, which
    // is live, so that a transform of the old chain destroyed since is not read.
    void SyncAttached(ColliderRecord& c) {
        const Transform& t = c.component->GetTransform();
        std::vector<detail::ChainLink>& now = chainScratch;
        bool same = ChainTo(t, c.owner->component->GetTransform(), now) && now.size() == c.chain.size() &&
                    std::equal(now.begin(), now.end(), c.chain.begin(),
                               [](const auto& x, const auto& y) { return x.transform == y.transform; });
        if (!same) {
            c.chain.swap(now);
            WatchCollider(c);
            // It may belong to another body now, or to none; under the same body it still sits
            // elsewhere, so it is attached afresh either way.
            c.dirty = true;
            Queue(c);
            return;
        }
        // Re-parenting counts as a change of the transform re-parented, so unchanged counts
        // along the chain mean an unchanged chain too.
        bool changed = !std::equal(now.begin(), now.end(), c.chain.begin(),
                                   [](const auto& x, const auto& y) { return x.count == y.count; });
        if (changed) {
            c.chain.swap(now);
            if (t.GetLossyScale() != c.scale) {
                c.dirty = true;
                Queue(c);
            }
            RePose(c);
        }
        if (c.object) PoseTrigger(c);
    }

    void SyncCollider(ColliderRecord& c) {
        if (c.owner) {
            SyncAttached(c);
            return;
        }
        const Transform& t = c.component->GetTransform();
        bool restructured = false;
        if (!Moved(t, c.pose, restructured)) return;
        if (restructured) {
            WatchCollider(c);  // its ancestors are others now
            Queue(c);  // it may belong to a body now
        }
        if (t.GetLossyScale() != c.scale) {
            c.dirty = true;
            Queue(c);
        }
        c.pose.position = t.GetPosition();
        c.pose.rotation = t.GetRotation();
        if (c.object) {
            btTransform x = ShapeWorldPose(c);
            if (!(x == c.object->getWorldTransform())) {
                c.object->setWorldTransform(x);
                if (c.object->getBroadphaseHandle()) world.updateSingleAabb(c.object.get());
            }
        }
    }

    void Prepare() {
        if (Physics::GetGravity() != gravity) SetGravity(Physics::GetGravity());
        if (!unresolved.Empty()) ResolveAttachments();
        bodies.ForEachFetchingAhead(
            [](const BodyRecord& b) {
                if (!b.inWorld) return;
                __builtin_prefetch(&b.component->GetTransform());
                __builtin_prefetch(b.body.get(), 1);
            },
            [&](BodyRecord& b) { SyncBody(b); });
        // Colliders after bodies, in the order they were added; only those that may have moved.
        TakeChanges();
        if (!collidersToSync.Empty())
            for (ColliderRecord* c : collidersToSync.Take()) SyncCollider(*c);
        if (!unresolved.Empty()) ResolveAttachments();  // attaching poses them afresh
        RebuildShapes();
        BuildJoints();
    }

    // ----------------------------------------------------------------------------------------
    // Step and write-back
    // ----------------------------------------------------------------------------------------

    void WriteBack() {
        if (writeOrderDirty) {
            writeOrder.clear();
            bodies.ForEach([&](BodyRecord& b) {
                if (!b.kinematic) writeOrder.push_back(&b);
            });
            std::stable_sort(writeOrder.begin(), writeOrder.end(),
                             [](const BodyRecord* x, const BodyRecord* y) { return x->depth < y->depth; });
            writeOrderDirty = false;
        }
        for (BodyRecord* b : writeOrder) {
            if (!b->inWorld) continue;
            PoseTriggers(*b);  // the step moved it, or let it fall asleep
            Transform& t = b->component->GetTransform();
            std::uint64_t signature, structure;
            if (!b->body->isActive()) {
                // A sleeping body stays put, unless a parent body above it was just written.
                Signatures(t, signature, structure);
                if (signature == b->pose.signature) continue;
            }
            const btTransform& x = b->body->getWorldTransform();
            Vec3 position = FromBt(x.getOrigin());
            Quat rotation = FromBt(x.getRotation());
            if (position != b->pose.position || rotation != b->pose.rotation) {
                t.SetPositionAndRotation(position, rotation);
                b->pose.position = position;
                b->pose.rotation = rotation;
            }
            Signatures(t, b->pose.signature, structure);
        }
    }

    void Step(float dt) {
        if (dt != fixedDeltaTime) {
            fixedDeltaTime = dt;
            bodies.ForEach([&](BodyRecord& b) { ApplySettings(b); });
        }
        Prepare();
        auto start = std::chrono::steady_clock::now();
        world.stepSimulation(dt, 0);
        worldStepSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!unstepped.Empty())
            for (BodyRecord* b : unstepped.TakeUnordered()) b->stepped = b->inWorld;
        WriteBack();
        ++stepIndex;
    }

    // ----------------------------------------------------------------------------------------
    // Contacts and triggers
    // ----------------------------------------------------------------------------------------


    const PairState* FindPair(std::uint64_t a, std::uint64_t b) const {
        auto it = std::lower_bound(pairs.begin(), pairs.end(), std::make_pair(a, b),
                                   [](const PairState& p, const std::pair<std::uint64_t, std::uint64_t>& k) {
                                       return std::make_pair(p.a, p.b) < k;
                                   });
        return it != pairs.end() && it->a == a && it->b == b ? &*it : nullptr;
    }

    // Whether a component on the collider's object or on its body's object takes the calls of
    // this kind of pair; worked out once per step and collider.
    bool Listens(ColliderRecord& c, bool trigger) {
        if (c.listenStep != stepIndex) {
            c.listenStep = stepIndex;
            c.listensTrigger = c.listensContact = false;
            auto scan = [&](const SceneObject& o) {
                for (auto& component : o.GetAllComponents()) {
                    std::uint32_t hooks = HooksOf(*component);
                    if (!(hooks & (Component::HOOK_TRIGGER | Component::HOOK_CONTACT)) || !component->IsActiveAndEnabled())
                        continue;
                    c.listensTrigger = c.listensTrigger || (hooks & Component::HOOK_TRIGGER);
                    c.listensContact = c.listensContact || (hooks & Component::HOOK_CONTACT);
                }
            };
            const SceneObject& own = c.component->GetObject();
            scan(own);
            if (c.owner && &c.owner->component->GetObject() != &own) scan(c.owner->component->GetObject());
        }
        return trigger ? c.listensTrigger : c.listensContact;
    }

    void CollectPairs() {
        current.clear();
        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            int points = m->getNumContacts();
            if (points == 0) continue;
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            if (!PairAllowed(o0, o1)) continue;  // a manifold left over from before a switch
            std::size_t first = current.size();
            for (int k = 0; k < points; ++k) {
                const btManifoldPoint& p = m->getContactPoint(k);
                ColliderRecord* c0 = ColliderOf(o0, p.m_index0);
                ColliderRecord* c1 = ColliderOf(o1, p.m_index1);
                if (!c0 || !c1) continue;
                bool flip = c0->id > c1->id;
                ColliderRecord* ca = flip ? c1 : c0;
                ColliderRecord* cb = flip ? c0 : c1;
                PairState* pair = nullptr;
                for (std::size_t j = first; j < current.size(); ++j)
                    if (current[j].a == ca->id && current[j].b == cb->id) pair = &current[j];
                if (!pair) {
                    bool trigger = ca->trigger || cb->trigger;
                    const PairState* before = FindPair(ca->id, cb->id);
                    if (!before && !Listens(*ca, trigger) && !Listens(*cb, trigger)) continue;
                    PairState fresh;
                    fresh.a = ca->id;
                    fresh.b = cb->id;
                    fresh.colliderA = ca;
                    fresh.colliderB = cb;
                    fresh.trigger = trigger;
                    fresh.entering = !(before && before->trigger == trigger);
                    fresh.minSeparation = p.getDistance();
                    current.push_back(std::move(fresh));
                    pair = &current.back();
                }
                pair->minSeparation = std::min(pair->minSeparation, float(p.getDistance()));
                if (!pair->entering) continue;  // points go only with an enter call
                // Bullet's normal points from body 1 towards body 0.
                Vec3 normal = FromBt(p.m_normalWorldOnB);
                if (flip) normal = -normal;
                Vec3 point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5));
                pair->points.push_back({point, normal, float(p.getDistance())});
            }
        }
        std::erase_if(current, [&](const PairState& p) {
            float limit = p.trigger ? (p.entering ? TRIGGER_ENTER : TRIGGER_STAY) : (p.entering ? CONTACT_ENTER : CONTACT_STAY);
            return !(p.minSeparation < limit);
        });
        std::sort(current.begin(), current.end(),
                  [](const PairState& x, const PairState& y) { return std::tie(x.a, x.b) < std::tie(y.a, y.b); });
    }

    struct Event {
        PairState pair;
        Ref<Collider> colliderA, colliderB;  // calls may destroy either
        bool enter = false;
    };

    // Enters and exits of this step against the last one, in pair order.
    std::vector<Event> DiffPairs() {
        std::vector<Event> events;
        auto add = [&](const PairState& p, bool enter) {
            events.push_back({p, MakeRef(p.colliderA->component), MakeRef(p.colliderB->component), enter});
        };
        std::size_t i = 0, j = 0;
        while (i < pairs.size() || j < current.size()) {
            bool takeOld = j == current.size() ||
                           (i < pairs.size() && std::tie(pairs[i].a, pairs[i].b) < std::tie(current[j].a, current[j].b));
            bool takeNew = i == pairs.size() ||
                           (j < current.size() && std::tie(current[j].a, current[j].b) < std::tie(pairs[i].a, pairs[i].b));
            if (takeOld) {
                add(pairs[i++], false);
            } else if (takeNew) {
                add(current[j++], true);
            } else {
                if (pairs[i].trigger != current[j].trigger) {
                    add(pairs[i], false);
                    add(current[j], true);
                }
                ++i;
                ++j;
            }
        }
        pairs.swap(current);
        return events;
    }

    // Calls one side's components: those on the collider's object and on its body's object.
    static void Deliver(Collider& self, Collider& other, const Event& e, bool sideA) {
        std::vector<SceneObject*> targets{&self.GetObject()};
        if (RigidBody* body = self.GetAttachedRigidBody())
            if (&body->GetObject() != targets[0]) targets.push_back(&body->GetObject());
        Contact contact;
        if (!e.pair.trigger) {
            contact.collider = &self;
            contact.other = &other;
            contact.otherBody = other.GetAttachedRigidBody();
            if (e.enter) {
                contact.points = e.pair.points;
                if (!sideA)
                    for (ContactPoint& p : contact.points) p.normal = -p.normal;
            }
        }
        for (SceneObject* target : targets) {
            auto components = target->GetAllComponents();  // calls may add or remove components
            for (auto& c : components) {
                if (!c->IsActiveAndEnabled()) continue;
                if (e.pair.trigger) {
                    if (e.enter)
                        c->OnTriggerEntered(other);
                    else
                        c->OnTriggerExited(other);
                } else {
                    if (e.enter)
                        c->OnContactEntered(contact);
                    else
                        c->OnContactExited(contact);
                }
            }
        }
    }

    void DeliverEvents() {
        if (pairs.empty() && dispatcher.getNumManifolds() == 0) return;
        CollectPairs();
        std::vector<Event> events = DiffPairs();
        for (const Event& e : events) {
            Collider* a = e.colliderA.Get();
            Collider* b = e.colliderB.Get();
            if (!a || !b) continue;
            Deliver(*a, *b, e, true);
            a = e.colliderA.Get();
            b = e.colliderB.Get();
            if (!a || !b) continue;
            Deliver(*b, *a, e, false);
        }
    }

    void ForgetPairsOf(std::uint64_t colliderId) {
        std::erase_if(pairs, [&](const PairState& p) { return p.a == colliderId || p.b == colliderId; });
    }

    // ----------------------------------------------------------------------------------------
    // Joints
    // ----------------------------------------------------------------------------------------

    void DropConstraint(JointRecord& j) {
        if (j.constraint) world.removeConstraint(j.constraint.get());
        j.constraint.reset();
        if (j.bodyA) std::erase(j.bodyA->joints, &j);
        if (j.bodyB) std::erase(j.bodyB->joints, &j);
        j.bodyA = j.bodyB = nullptr;
        j.dirty = true;
        QueueJoint(j);
    }

    // The joint's frame in world space: origin at the anchor, x along the axis, y along the
    // secondary axis made perpendicular to it.
    static btTransform JointFrame(const Joint& joint, const Vec3& secondary) {
        const Transform& t = joint.GetTransform();
        Quat rotation = t.GetRotation();
        Vec3 x = glm::normalize(rotation * joint.GetAxis());
        Vec3 y = rotation * secondary;
        y -= x * glm::dot(x, y);
        if (glm::length(y) < 1e-4f) {  // secondary axis along the axis: any perpendicular will do
            y = std::abs(x.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
            y -= x * glm::dot(x, y);
        }
        y = glm::normalize(y);
        Vec3 z = glm::cross(x, y);
        btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
        return btTransform(basis, ToBt(t.TransformPoint(joint.GetAnchor())));
    }

    static btScalar Radians(float degrees) { return btScalar(degrees * 0.017453292519943295); }

    static void ApplyLimits(const ConfigurableJoint& joint, btGeneric6DofSpring2Constraint& c) {
        auto limit = [&](int axis, JointMotion motion, float low, float high) {
            switch (motion) {
                case JointMotion::LOCKED: c.setLimit(axis, 0, 0); break;
                case JointMotion::LIMITED: c.setLimit(axis, low, high); break;
                case JointMotion::FREE: c.setLimit(axis, 1, -1); break;  // lower above upper: free
            }
        };
        float l = joint.GetLinearLimit();
        for (int i = 0; i < 3; ++i) limit(i, joint.GetMotion(ConfigurableJoint::Motion(i)), -l, l);
        limit(3, joint.GetMotion(ConfigurableJoint::ANGULAR_X), Radians(joint.GetLowAngularXLimit()),
              Radians(joint.GetHighAngularXLimit()));
        limit(4, joint.GetMotion(ConfigurableJoint::ANGULAR_Y), Radians(joint.GetLowAngularYLimit()),
              Radians(joint.GetHighAngularYLimit()));
        limit(5, joint.GetMotion(ConfigurableJoint::ANGULAR_Z), Radians(joint.GetLowAngularZLimit()),
              Radians(joint.GetHighAngularZLimit()));
    }

    static void ApplyLimits(const HingeJoint& joint, btHingeConstraint& c) {
        if (joint.GetUseLimits())
            c.setLimit(Radians(joint.GetMinAngle()), Radians(joint.GetMaxAngle()));
        else
            c.setLimit(1, -1);  // lower above upper: free
    }

    // Builds the constraint once both bodies are in the world, holding the relative pose their
    // objects have at that moment.
    void BuildJoint(JointRecord& record) {
        JointRecord* j = &record;
        if (!j->dirty) return;
        RigidBody* own = j->component->GetObject().GetComponent<RigidBody>();
        RigidBody* connected = j->component->GetConnectedBody();
        BodyRecord* a = own ? own->m_record : nullptr;
        BodyRecord* b = connected ? connected->m_record : nullptr;
        if (!a || !b || a == b || !a->inWorld || !b->inWorld) return;  // waits for both bodies
        const Transform& ta = own->GetTransform();
        const Transform& tb = connected->GetTransform();
        btTransform poseA = ToBt(ta.GetPosition(), ta.GetRotation());
        btTransform poseB = ToBt(tb.GetPosition(), tb.GetRotation());
        std::unique_ptr<btTypedConstraint> constraint;
        if (auto* hinge = dynamic_cast<HingeJoint*>(j->component)) {
            // A hinge turns about the frame's z axis: build the frame with z along the axis.
            Vec3 axis = glm::normalize(hinge->GetAxis());
            Vec3 up = std::abs(axis.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
            btTransform frame = JointFrame(*hinge, up);
            btMatrix3x3 m = frame.getBasis();
            // columns x, y, z -> y, z, x: the axis becomes z
            btMatrix3x3 basis(m[0][1], m[0][2], m[0][0], m[1][1], m[1][2], m[1][0], m[2][1], m[2][2], m[2][0]);
            frame.setBasis(basis);
            auto c = std::make_unique<btHingeConstraint>(*a->body, *b->body, poseA.inverse() * frame,
                                                         poseB.inverse() * frame);
            ApplyLimits(*hinge, *c);
            constraint = std::move(c);
        } else {
            auto& joint = dynamic_cast<ConfigurableJoint&>(*j->component);
            btTransform frame = JointFrame(joint, joint.GetSecondaryAxis());
            auto c = std::make_unique<btGeneric6DofSpring2Constraint>(*a->body, *b->body, poseA.inverse() * frame,
                                                                      poseB.inverse() * frame, RO_XYZ);
            ApplyLimits(joint, *c);
            constraint = std::move(c);
        }
        j->bodyA = a;
        j->bodyB = b;
        a->joints.push_back(j);
        b->joints.push_back(j);
        j->constraint = std::move(constraint);
        world.addConstraint(j->constraint.get(), !j->component->GetEnableCollision());
        a->body->activate(true);
        b->body->activate(true);
        j->dirty = false;
    }

    // Joints waiting for their bodies, in the order they were added; those still waiting stay.
    void BuildJoints() {
        if (jointsToBuild.Empty()) return;
        for (JointRecord* j : jointsToBuild.Take()) {
            BuildJoint(*j);
            if (j->dirty) QueueJoint(*j);
        }
    }

    void UpdateLimits(JointRecord& j) {
        if (!j.constraint) return;
        if (auto* hinge = dynamic_cast<HingeJoint*>(j.component))
            ApplyLimits(*hinge, static_cast<btHingeConstraint&>(*j.constraint));
        else
            ApplyLimits(dynamic_cast<ConfigurableJoint&>(*j.component),
                        static_cast<btGeneric6DofSpring2Constraint&>(*j.constraint));
        j.bodyA->body->activate(true);
        j.bodyB->body->activate(true);
    }

    // ----------------------------------------------------------------------------------------
    // Ray casts
    // ----------------------------------------------------------------------------------------

    struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
        RayCallback(const btVector3& from, const btVector3& to, unsigned mask_, bool triggers_)
            : ClosestRayResultCallback(from, to), mask(mask_), triggers(triggers_) {}
        unsigned mask;
        bool triggers;
        ColliderRecord* hit = nullptr;

        bool Accepts(const ColliderRecord* c) const {
            if (!c || (!triggers && c->trigger)) return false;
            int layer = LayerOf(*c);
            return layer >= 0 && layer < 32 && (mask & (1u << layer));
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (o->getUserIndex() == detail::RECORD_COLLIDER) return Accepts(static_cast<ColliderRecord*>(o->getUserPointer()));
            return !static_cast<BodyRecord*>(o->getUserPointer())->solids.empty();
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
            int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            ColliderRecord* c = ColliderOf(r.m_collisionObject, index);
            if (!Accepts(c)) return m_closestHitFraction;
            hit = c;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
        }
    };

    std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, unsigned mask,
                                      bool triggers) {
        float length = glm::length(direction);
        if (!(length > 1e-12f) || !(maxDistance > 0.f)) return std::nullopt;
        maxDistance = std::min(maxDistance, Physics::DEFAULT_MAX_DISTANCE);
        Vec3 end = origin + direction / length * maxDistance;
        Prepare();
        world.updateAabbs();
        RayCallback cb(ToBt(origin), ToBt(end), mask, triggers);
        world.rayTest(ToBt(origin), ToBt(end), cb);
        if (!cb.hasHit() || !cb.hit) return std::nullopt;
        RaycastHit hit;
        hit.point = FromBt(cb.m_hitPointWorld);
        hit.normal = glm::normalize(FromBt(cb.m_hitNormalWorld));
        hit.distance = float(cb.m_closestHitFraction) * maxDistance;
        hit.collider = cb.hit->component;
        hit.rigidBody = cb.hit->owner ? cb.hit->owner->component : nullptr;
        return hit;
    }
};

// ============================================================================================
// PhysicsSystem
// ============================================================================================

PhysicsSystem& PhysicsSystem::Of(World& world) {
    if (auto* system = world.GetSystem<PhysicsSystem>()) return *system;
    static bool s_triedSettings = false;
    if (!Physics::SettingsLoaded() && !s_triedSettings && world.GetAssets()) {
        s_triedSettings = true;
        Physics::LoadSettings(*world.GetAssets());
    }
    return world.AddSystem<PhysicsSystem>();
}

PhysicsSystem::PhysicsSystem() : m_impl(std::make_unique<Impl>()) {}

PhysicsSystem::~PhysicsSystem() {
    m_impl->bodies.ForEach([](BodyRecord& b) { b.component->m_record = nullptr, b.component->m_system = nullptr; });
    m_impl->colliders.ForEach(
        [](ColliderRecord& c) { c.component->m_record = nullptr, c.component->m_system = nullptr; });
    m_impl->joints.ForEach([](JointRecord& j) { j.component->m_record = nullptr, j.component->m_system = nullptr; });
}

void PhysicsSystem::OnPhysicsStep(float fixedDeltaTime) {
    m_impl->Step(fixedDeltaTime);
    m_impl->DeliverEvents();
}

std::optional<RaycastHit> PhysicsSystem::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 unsigned layerMask, bool includeTriggers) {
    return m_impl->Raycast(origin, direction, maxDistance, layerMask, includeTriggers);
}

void PhysicsSystem::SyncTransforms() { m_impl->Prepare(); }

double PhysicsSystem::GetWorldStepSeconds() const { return m_impl->worldStepSeconds; }

void PhysicsSystem::AddBody(RigidBody& component) {
    if (component.m_record) return;
    Impl& impl = *m_impl;
    auto b = std::make_unique<BodyRecord>();
    b->component = &component;
    b->id = impl.nextId++;
    // Its file named a bad mass when it loaded (RigidBody::ReportFaults); each copy stays out quietly.
    b->valid = component.IsKinematic() || RigidBody::UsableMass(component.GetMass());
    const Transform& t = component.GetTransform();
    b->depth = DepthOf(component.GetObject());
    Signatures(t, b->pose.signature, b->pose.structure);
    b->pose.position = t.GetPosition();
    b->pose.rotation = t.GetRotation();
    if (b->valid) {
        b->shape = std::make_unique<btEmptyShape>();
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, b->shape.get());
        info.m_startWorldTransform = ToBt(b->pose.position, b->pose.rotation);
        b->body = std::make_unique<btRigidBody>(info);
        b->body->setUserIndex(detail::RECORD_BODY);
        b->body->setUserPointer(b.get());
        b->body->setSleepingThresholds(0.05f, 0.05f);
    }
    b->scale = t.GetLossyScale();
    BodyRecord* record = impl.bodies.Add(std::move(b));
    component.m_record = record;
    impl.bodiesOn[&component.GetObject()].push_back(record);
    impl.ApplySettings(*record);
    impl.writeOrderDirty = true;
    impl.QueueRebuild(*record);
    // Colliders below it may belong to it now; a shape appears only once they are resolved.
    impl.QueueBelow(component.GetObject());
    impl.ResolveAttachments();
}

void PhysicsSystem::RemoveBody(RigidBody& component) {
    Impl& impl = *m_impl;
    BodyRecord* b = component.m_record;
    if (!b) return;
    for (JointRecord* j : std::vector<JointRecord*>(b->joints)) impl.DropConstraint(*j);
    std::vector<ColliderRecord*> attached(b->solids);
    attached.insert(attached.end(), b->triggers.begin(), b->triggers.end());
    for (ColliderRecord* c : attached) {
        impl.Detach(*c);
        c->dirty = true;
        impl.Queue(*c);
    }
    impl.RemoveFromWorld(*b);
    component.m_record = nullptr;
    impl.shapesToRebuild.Drop(*b);
    impl.unstepped.Drop(*b);
    impl.Unlist(impl.bodiesOn, component.GetObject(), b);
    impl.bodies.Remove(b);
    impl.writeOrderDirty = true;
}

void PhysicsSystem::UpdateBodySettings(RigidBody& component) {
    if (BodyRecord* b = component.m_record) m_impl->ApplySettings(*b);
}

void PhysicsSystem::AddCollider(Collider& component) {
    if (component.m_record) return;
    Impl& impl = *m_impl;
    auto c = std::make_unique<ColliderRecord>();
    c->component = &component;
    c->id = impl.nextId++;
    ColliderRecord* record = impl.colliders.Add(std::move(c));
    component.m_record = record;
    impl.collidersOn[&component.GetObject()].push_back(record);
    impl.Queue(*record);
    impl.ResolveAttachments();
}

void PhysicsSystem::RemoveCollider(Collider& component) {
    Impl& impl = *m_impl;
    ColliderRecord* c = component.m_record;
    if (!c) return;
    impl.Detach(*c);
    impl.ForgetPairsOf(c->id);
    component.m_record = nullptr;
    impl.unresolved.Drop(*c);
    impl.collidersToSync.Drop(*c);
    impl.Unlist(impl.collidersOn, component.GetObject(), c);
    impl.colliders.Remove(c);
}

void PhysicsSystem::UpdateCollider(Collider& component) {
    if (ColliderRecord* c = component.m_record) {
        c->dirty = true;
        m_impl->Queue(*c);
    }
}

void PhysicsSystem::AddJoint(Joint& component) {
    if (component.m_record) return;
    auto j = std::make_unique<JointRecord>();
    j->component = &component;
    j->id = m_impl->nextId++;
    JointRecord* record = m_impl->joints.Add(std::move(j));
    component.m_record = record;
    m_impl->BuildJoint(*record);
    if (record->dirty) m_impl->QueueJoint(*record);
}

void PhysicsSystem::RemoveJoint(Joint& component) {
    JointRecord* j = component.m_record;
    if (!j) return;
    m_impl->DropConstraint(*j);
    component.m_record = nullptr;
    m_impl->jointsToBuild.Drop(*j);
    m_impl->joints.Remove(j);
}

void PhysicsSystem::UpdateJoint(Joint& component) {
    if (JointRecord* j = component.m_record) m_impl->UpdateLimits(*j);
}

}  // namespace engine

// ============================================================================================
// RigidBody operations that reach the physics world
// ============================================================================================
namespace engine {

namespace {
btRigidBody* LiveBody(const detail::BodyRecord* b) { return b && b->inWorld ? b->body.get() : nullptr; }

// Runs fn on the Bullet body when it is live and dynamic, and wakes it: what every velocity,
// force and impulse change needs.
template <class Fn>
void ChangeMotion(const detail::BodyRecord* b, bool kinematic, Fn fn) {
    btRigidBody* rb = LiveBody(b);
    if (!rb || kinematic) return;
    fn(*rb);
    rb->activate(true);
}
}  // namespace

Vec3 RigidBody::GetVelocity() const {
    btRigidBody* rb = LiveBody(m_record);
    return rb ? FromBt(rb->getLinearVelocity()) : Vec3(0.f);
}

Vec3 RigidBody::GetAngularVelocity() const {
    btRigidBody* rb = LiveBody(m_record);
    return rb ? FromBt(rb->getAngularVelocity()) : Vec3(0.f);
}

void RigidBody::SetVelocity(const Vec3& v) {
    ChangeMotion(m_record, m_isKinematic, [&](btRigidBody& rb) { rb.setLinearVelocity(ToBt(v)); });
}

void RigidBody::SetAngularVelocity(const Vec3& w) {
    ChangeMotion(m_record, m_isKinematic, [&](btRigidBody& rb) { rb.setAngularVelocity(ToBt(w)); });
}

void RigidBody::AddForce(const Vec3& force) {
    ChangeMotion(m_record, m_isKinematic, [&](btRigidBody& rb) { rb.applyCentralForce(ToBt(force)); });
}

void RigidBody::AddTorque(const Vec3& torque) {
    ChangeMotion(m_record, m_isKinematic, [&](btRigidBody& rb) { rb.applyTorque(ToBt(torque)); });
}

void RigidBody::AddImpulse(const Vec3& impulse) {
    ChangeMotion(m_record, m_isKinematic, [&](btRigidBody& rb) { rb.applyCentralImpulse(ToBt(impulse)); });
}

void RigidBody::AddImpulseAtPosition(const Vec3& impulse, const Vec3& worldPoint) {
    ChangeMotion(m_record, m_isKinematic, [&](btRigidBody& rb) {
        rb.applyImpulse(ToBt(impulse), ToBt(worldPoint) - rb.getCenterOfMassPosition());
    });
}

Vec3 RigidBody::GetPosition() const {
    btRigidBody* rb = LiveBody(m_record);
    return rb ? FromBt(rb->getWorldTransform().getOrigin()) : GetTransform().GetPosition();
}

Quat RigidBody::GetRotation() const {
    btRigidBody* rb = LiveBody(m_record);
    return rb ? FromBt(rb->getWorldTransform().getRotation()) : GetTransform().GetRotation();
}

bool RigidBody::IsSleeping() const {
    btRigidBody* rb = LiveBody(m_record);
    return rb && !rb->isActive();
}

void RigidBody::WakeUp() {
    if (btRigidBody* rb = LiveBody(m_record)) rb->activate(true);
}

bool RigidBody::IsSimulated() const { return LiveBody(m_record) != nullptr; }

}  // namespace engine
