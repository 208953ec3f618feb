#pragma once
// What the physics system keeps per body, collider and joint. Internal to engine/physics; only
// the backend sees the Bullet objects, which are held through opaque pointers here.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

class btCollisionObject;
class btCollisionShape;
class btRigidBody;
class btTypedConstraint;

namespace engine {
class Collider;
class Joint;
class RigidBody;
class Transform;
}  // namespace engine

namespace engine::detail {

// The last transform state a record was brought in step with.
struct PoseCache {
    std::uint64_t signature = 0;  // hash of (transform, change count) up the parent chain
    std::uint64_t structure = 0;  // hash of the parent chain alone; changes on re-parenting
    Vec3 position{0.f};
    Quat rotation{1.f, 0.f, 0.f, 0.f};
};

enum RecordKind : int { RECORD_BODY = 1, RECORD_COLLIDER = 2 };

constexpr std::size_t NOT_QUEUED = std::numeric_limits<std::size_t>::max();
constexpr std::uint32_t NO_SLOT = std::numeric_limits<std::uint32_t>::max();

struct ColliderRecord;
struct JointRecord;

struct ChainLink {
    const Transform* transform = nullptr;
    std::uint64_t count = 0;
};

// A watched transform's key, and the collider's place in the list of that key's watchers.
struct WatchedKey {
    std::uint32_t key = 0;
    std::size_t place = 0;
};

struct BodyRecord {
    RigidBody* component = nullptr;
    std::uint64_t id = 0;
    std::size_t slot = 0;  // index in the system's list of bodies
    bool valid = false;  // false: a configuration fault keeps it (and its colliders) out of the world
    bool inWorld = false;
    bool kinematic = false;  // as of the last settings applied
    bool shapeDirty = true;
    std::size_t queueIndex = NOT_QUEUED;  // in the system's list of shapes to rebuild
    bool stepped = false;  // has been through a step; until then a moved transform places it
    std::size_t unsteppedIndex = NOT_QUEUED;  // in the system's list of bodies waiting for their first step
    int depth = 0;  // number of ancestors; parents write their poses back before children
    PoseCache pose;
    Vec3 scale{1.f};  // lossy scale when the attached colliders were last posed
    std::unique_ptr<btRigidBody> body;
    // The compound of the solid colliders, or an empty shape; none when the body uses the shape
    // of its one centred collider directly.
    std::unique_ptr<btCollisionShape> shape;
    std::vector<ColliderRecord*> solids;       // compound children, in collider id order
    std::vector<ColliderRecord*> triggers;     // attached triggers, which have objects of their own
    std::vector<std::uint32_t> triggerPoses;   // their slots in the system's trigger poses, alike
    std::vector<JointRecord*> joints;          // built constraints that hold this body
    // Child shapes of colliders detached since the shape was last rebuilt: the compound may still
    // hold them until then.
    std::vector<std::unique_ptr<btCollisionShape>> retired;
};

struct ColliderRecord {
    Collider* component = nullptr;
    std::uint64_t id = 0;
    std::size_t slot = 0;  // index in the system's list of colliders
    BodyRecord* owner = nullptr;  // none: static
    bool trigger = false;
    bool dirty = true;  // shape or attachment must be rebuilt
    std::size_t queueIndex = NOT_QUEUED;  // in the system's list of attachments to resolve
    std::size_t syncIndex = NOT_QUEUED;   // in the system's list of colliders to bring in step
    // The keys of the watched transforms whose changes can move it relative to its body (its
    // chain), or, static, at all (its own and its ancestors').
    std::vector<WatchedKey> watching;
    bool onBodyObject = false;  // sits on its owner's own object
    // The transforms from the collider's object up to its owner's object (excluded), with the
    // change counts they had when the collider was last posed relative to its body; empty on
    // the body's own object.
    std::vector<ChainLink> chain;
    // Whether a component on the collider's object or its body's object takes trigger or contact
    // calls, as of the step numbered listenStep.
    std::uint64_t listenStep = 0;
    bool listensTrigger = false;
    bool listensContact = false;
    float friction = 0.5f;
    float restitution = 0.f;
    Vec3 scale{1.f};    // lossy scale the shape was built with
    PoseCache pose;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // static and trigger colliders have their own
    std::uint32_t poseSlot = NO_SLOT;  // an attached trigger's place in the system's trigger poses
    // Shape pose relative to the owner body's pose (owned colliders) or to the collider's own
    // object pose (static ones); the collider's centre included. Kept as position + rotation.
    Vec3 localPosition{0.f};
    Quat localRotation{1.f, 0.f, 0.f, 0.f};
};

struct JointRecord {
    Joint* component = nullptr;
    std::uint64_t id = 0;
    BodyRecord* bodyA = nullptr;
    BodyRecord* bodyB = nullptr;
    std::size_t slot = 0;  // index in the system's list of joints
    bool dirty = true;  // the constraint must be (re)built
    std::size_t queueIndex = NOT_QUEUED;  // in the system's list of joints to build
    std::unique_ptr<btTypedConstraint> constraint;
};

// Records in the order they were added, with removal in constant time: a removed record leaves a
// gap, and the gaps are closed (keeping the order) once they are half the list.
template <class Record>
class RecordList {
public:
    Record* Add(std::unique_ptr<Record> record) {
        record->slot = m_items.size();
        m_items.push_back(std::move(record));
        return m_items.back().get();
    }
    void Remove(const Record* record) {
        m_items[record->slot].reset();
        if (++m_gaps * 2 > m_items.size()) Compact();
    }
    template <class Fn>
    void ForEach(Fn fn) const {
        for (std::size_t i = 0; i < m_items.size(); ++i)
            if (Record* r = m_items[i].get()) fn(*r);
    }
    // The same for work that reads objects each record points at, which are spread over the
    // heap: the records a few places ahead are fetched meanwhile, and ahead(record) is called for
    // a nearer one, to fetch what it points at.
    template <class Ahead, class Fn>
    void ForEachFetchingAhead(Ahead ahead, Fn fn) const {
        constexpr std::size_t RECORDS = 8, TARGETS = 4;
        const std::size_t n = m_items.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (i + RECORDS < n)
                if (const Record* r = m_items[i + RECORDS].get()) __builtin_prefetch(r);
            if (i + TARGETS < n)
                if (const Record* r = m_items[i + TARGETS].get()) ahead(*r);
            if (Record* r = m_items[i].get()) fn(*r);
        }
    }

private:
    void Compact() {
        std::size_t to = 0;
        for (std::size_t from = 0; from < m_items.size(); ++from)
            if (m_items[from]) {
                m_items[from]->slot = to;
                if (to != from) m_items[to] = std::move(m_items[from]);
                ++to;
            }
        m_items.resize(to);
        m_gaps = 0;
    }

    std::vector<std::unique_ptr<Record>> m_items;
    std::size_t m_gaps = 0;
};

// Records waiting for some work, each once; a record dropped from it (being removed) leaves a gap.
// Index names the record's field that holds its place in this queue.
template <class Record, std::size_t Record::*Index = &Record::queueIndex>
class WorkQueue {
public:
    bool Empty() const { return m_items.empty(); }
    void Push(Record& r) {
        if (r.*Index != NOT_QUEUED) return;
        r.*Index = m_items.size();
        m_items.push_back(&r);
    }
    void Drop(Record& r) {
        if (r.*Index == NOT_QUEUED) return;
        m_items[r.*Index] = nullptr;
        r.*Index = NOT_QUEUED;
    }
    // Empties the queue; returns what waited, in the order the records were added (by id).
    std::vector<Record*> Take() {
        std::vector<Record*> taken = TakeUnordered();
        std::sort(taken.begin(), taken.end(), [](const Record* x, const Record* y) { return x->id < y->id; });
        return taken;
    }
    // The same in the order they were queued.
    std::vector<Record*> TakeUnordered() {
        std::vector<Record*> taken;
        taken.swap(m_items);
        std::erase(taken, nullptr);
        for (Record* r : taken) r->*Index = NOT_QUEUED;
        return taken;
    }

private:
    std::vector<Record*> m_items;
};

}  // namespace engine::detail
