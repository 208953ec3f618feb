#pragma once
// What the physics system keeps per body, collider and joint. Internal to engine/physics; only
// the backend sees the Bullet objects, which are held through opaque pointers here.

#include <cstdint>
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

struct ColliderRecord;

struct BodyRecord {
    RigidBody* component = nullptr;
    std::uint64_t id = 0;
    bool valid = false;  // false: a configuration fault keeps it (and its colliders) out of the world
    bool inWorld = false;
    bool shapeDirty = true;
    bool stepped = false;  // has been through a step; until then a moved transform places it
    int layer = 0;
    int depth = 0;  // number of ancestors; parents write their poses back before children
    PoseCache pose;
    std::unique_ptr<btRigidBody> body;
    // The compound of the solid colliders, or an empty shape; none when the body uses the shape
    // of its one centred collider directly.
    std::unique_ptr<btCollisionShape> shape;
    std::vector<ColliderRecord*> solids;       // compound children, in collider id order
};

struct ColliderRecord {
    Collider* component = nullptr;
    std::uint64_t id = 0;
    BodyRecord* owner = nullptr;  // none: static
    bool trigger = false;
    bool dirty = true;  // shape or attachment must be rebuilt
    int layer = 0;
    Vec3 scale{1.f};    // lossy scale the shape was built with
    PoseCache pose;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // static and trigger colliders have their own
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
    bool dirty = true;  // the constraint must be (re)built
    std::unique_ptr<btTypedConstraint> constraint;
};

}  // namespace engine::detail
