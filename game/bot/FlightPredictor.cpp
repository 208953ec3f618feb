/*
 * Predicts where a ragdoll fired from a cannon some seconds from now will end: in another cannon's
 * mouth, on a goal, or neither. Observe records the moving paths and must run before the
 * predictions, which otherwise take carried cannons and goals as standing still. PredictLaunch
 * poses the cannon at the launch time, derives the launch velocity and steps the centre of mass
 * under gravity, testing each step against mouths and goals posed for that same moment.
 * MeasureLaunch recovers a real launch velocity from a ragdoll already in flight, in the same
 * terms as a predicted one.
 */
#include "game/bot/FlightPredictor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/Cannon.h"
#include "game/CannonFuse.h"
#include "game/ObjectPath.h"
#include "game/TargetZone.h"
#include "game/detail/Rotation.h"

namespace GameBotDetail {
namespace {

constexpr float STEP = 1.f / 120.f;     // seconds per step of the predicted flight
// At 120 steps a second this is at most about 480 steps.
constexpr float LONGEST_FLIGHT = 4.f;   // seconds
constexpr float ROOT_RADIUS = 0.25f;    // the ragdoll's root capsule
constexpr float BONE_REACH = 0.45f;     // how far the bones reach out of the centre of mass

struct MassCentre {
    engine::Vec3 centre{0.f};
    engine::Vec3 momentum{0.f};
    float mass = 0.f;
};

// Sums over the ragdoll's bodies, so the limbs count by their weight. With no mass the centre
// falls back to the object's position and mass stays 0, which callers must check before dividing.
MassCentre MassOf(const engine::SceneObject& ragdoll) {
    MassCentre m;
    engine::Vec3 sum{0.f};
    for (engine::RigidBody* body : ragdoll.GetComponentsInChildren<engine::RigidBody>(false)) {
        sum += body->GetTransform().GetPosition() * body->GetMass();
        m.momentum += body->GetVelocity() * body->GetMass();
        m.mass += body->GetMass();
    }
    m.centre = m.mass > 0.f ? sum / m.mass : ragdoll.GetTransform().GetPosition();
    return m;
}

engine::Vec3 RotateAboutZ(const engine::Vec3& v, float degrees) {
    return glm::angleAxis(glm::radians(degrees), engine::Vec3(0, 0, 1)) * v;
}

}  // namespace

// Returns null for a cannon that no fuse belongs to.
const CannonFuse* FuseOf(engine::World& world, const Cannon& cannon) {
    for (CannonFuse* fuse : world.FindObjectsOfType<CannonFuse>())
        if (fuse->FusedCannon() == &cannon) return fuse;
    return nullptr;
}

// Takes the first trigger sphere under the cannon as its mouth. The offset is kept in the barrel's
// own axes, so MouthAt can place it for any predicted pose.
FlightPredictor::Mouth FlightPredictor::MouthOf(const Cannon& cannon) {
    Mouth mouth;
    for (engine::SphereCollider* sphere : cannon.GetObject().GetComponentsInChildren<engine::SphereCollider>(false)) {
        if (!sphere->IsTrigger()) continue;
        const engine::Transform& t = sphere->GetTransform();
        const engine::Vec3 scale = t.GetLossyScale();
        mouth.offset = cannon.GetTransform().InverseTransformDirection(t.TransformPoint(sphere->GetCenter()) -
                                                                       cannon.GetTransform().GetPosition());
        // A sphere under uneven scale takes the largest axis: radius 0.5 under a scale of (1, 2,
        // 1) gives 1.
        mouth.radius = sphere->GetRadius() * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
        break;
    }
    return mouth;
}

// Call it repeatedly as the game runs: a path counts as moving only if its object has shifted
// since the previous call, so the first call marks none. The list is rebuilt each time, which
// drops paths that are gone and invalidates pointers PathOf returned earlier.
void FlightPredictor::Observe() {
    std::vector<PathState> seen;
    for (ObjectPath* path : m_world.FindObjectsOfType<ObjectPath>()) {
        engine::SceneObject* object = path->m_object.Get();
        if (!object) continue;
        PathState state{path, object->GetTransform().GetPosition(), false, {}};
        if (engine::SceneObject* container = path->m_pointsContainer.Get())
            for (const auto& child : container->GetChildren()) state.points.push_back(child->GetTransform().GetPosition());
        for (const PathState& before : m_paths)
            if (before.path == path) state.moving = glm::length(state.last - before.last) > 1e-5f;
        seen.push_back(state);
    }
    m_paths = std::move(seen);
}

// Finds the path that carries an object, either directly or through a parent; null means that it
// stands still.
const FlightPredictor::PathState* FlightPredictor::PathOf(const engine::SceneObject& moved) const {
    for (const PathState& state : m_paths) {
        engine::SceneObject* object = state.path->m_object.Get();
        if (object && moved.GetTransform().IsChildOf(object->GetTransform())) return &state;
        if (object && &moved == object) return &state;
    }
    return nullptr;
}

// Walks the path from where its object stands, by the distance it covers in `ahead` seconds.
engine::Vec3 FlightPredictor::PredictPathPosition(const PathState& state, bool holding, double ahead) const {
    const ObjectPath& path = *state.path;
    // The waypoints stand still: the path took their places from these same objects.
    const std::vector<engine::Vec3>& points = state.points;
    const auto n = static_cast<std::int32_t>(points.size());
    engine::Vec3 at = path.m_object.Get()->GetTransform().GetPosition();
    // A path that waits for a ragdoll is predicted to move only if it already does or the caller
    // says that its cannon is loaded.
    const bool moves = !path.m_updateOnlyWhenHasRagdoll || state.moving || holding;
    if (n < 2 || !moves) return at;
    // Wraps an index round the waypoints, negatives too: with 4 points, -1 becomes 3 and 4 becomes
    // 0.
    auto clamp = [n](std::int32_t i) { return ((i % n) + n) % n; };
    std::int32_t index = path.PathIndex();
    bool reverse = path.IsReversed();
    // The distance still to cover; a speed of zero or less counts as 1 unit per second.
    float left = static_cast<float>(ahead) * (path.m_speed > 0.f ? path.m_speed : 1.f);
    // The guard ends the walk when waypoints coincide, since steps of no length never use up the
    // distance.
    for (int guard = 0; guard < 64 && left > 0.f; ++guard) {
        // The index names the stretch from one point to the next, so going back heads for its
        // lower end.
        const engine::Vec3 target = reverse ? points[clamp(index)] : points[clamp(index + 1)];
        const float distance = glm::length(target - at);
        // With 3 units to cover and the next waypoint 1 away, the first pass goes on to it and the
        // second ends 2 units along the next stretch, if that is long enough.
        if (distance >= left) return at + (target - at) * (left / std::max(distance, 1e-6f));
        left -= distance;
        at = target;
        if (path.m_closed) {
            index = clamp(reverse ? index - 1 : index + 1);
        } else if (reverse) {
            // An open path turns at its ends and keeps its index there, because the same stretch
            // is walked back: with 4 points the index runs 0, 1, 2, then 2, 1, 0.
            if (index == 0) reverse = false;
            else --index;
        } else {
            if (index == n - 2) reverse = true;
            else ++index;
        }
    }
    return at;
}

// Takes out the speed gravity has added in the `since` seconds of flight: at 9 units per second
// upwards after 0.1 s of a gravity of -10, the launch was at 10. Gives zero for a ragdoll without
// mass.
engine::Vec3 FlightPredictor::MeasureLaunch(const engine::SceneObject& ragdoll, double since) {
    const MassCentre mass = MassOf(ragdoll);
    if (!(mass.mass > 0.f)) return engine::Vec3(0.f);
    return mass.momentum / mass.mass - engine::Physics::GetGravity() * static_cast<float>(since);
}

engine::Vec3 FlightPredictor::MouthAt(const CannonNow& cannon, const Mouth& mouth, double ahead) const {
    const CannonPose pose = PredictFrom(cannon, ahead);
    // The barrel turns about z only, so its frame follows from its up direction.
    const engine::Vec3 right(pose.up.y, -pose.up.x, 0.f);
    return pose.pivot + right * mouth.offset.x + pose.up * mouth.offset.y + engine::Vec3(0, 0, mouth.offset.z);
}

// Gathers what doesn't depend on the time asked for, so that a flight can pose the same cannon at
// many moments without searching the paths again.
FlightPredictor::CannonNow FlightPredictor::Now(const Cannon& cannon) const {
    const engine::Transform& t = cannon.GetTransform();
    CannonNow now{&cannon, t.GetPosition(), t.Up(), t.Forward(), PathOf(cannon.GetObject()), engine::Vec3(0.f)};
    if (now.path) now.pathObject = now.path->path->m_object.Get()->GetTransform().GetPosition();
    return now;
}

CannonPose FlightPredictor::PredictCannon(const Cannon& cannon, double ahead) const { return PredictFrom(Now(cannon), ahead); }

CannonPose FlightPredictor::PredictFrom(const CannonNow& now, double ahead) const {
    const Cannon& cannon = *now.cannon;
    CannonPose pose{now.position, now.up};
    // A full-turn cannon spins at a steady rate, so it is turned on from its present direction.
    // Speed 1 and a move angle of 360 give -180 degrees per second.
    if (cannon.m_cannonMoveAngle >= Cannon::FULL_TURN) {
        const float degrees = cannon.m_cameraRotationSpeed * static_cast<float>(ahead) * (cannon.m_cannonMoveAngle * -0.5f);
        pose.up = glm::angleAxis(glm::radians(degrees), now.forward) * pose.up;
    } else {
        // A swinging cannon follows a sine of the game clock, so its angle comes from the absolute
        // time and not from its present pose. A start angle of 10 and a move angle of 30 swing it
        // between -20 and 40 degrees.
        const double when = m_world.GetTime().gameTime + ahead;
        const float angle = cannon.StartAngle() +
                            static_cast<float>(std::sin(cannon.m_cameraRotationSpeed * when)) * cannon.m_cannonMoveAngle;
        pose.up = RotateAboutZ({0, 1, 0}, angle);
    }
    // The cannon keeps its distance from the path's object. A full cannon counts as holding the
    // ragdoll, which sets a waiting path going.
    if (now.path) pose.pivot = PredictPathPosition(*now.path, cannon.IsFull(), ahead) + (pose.pivot - now.pathObject);
    return pose;
}

// Returns a default outcome if the cannon holds no ragdoll or the ragdoll has no mass.
// `correction` is a velocity given for a barrel pointing straight up and is turned with the
// barrel.
FlightOutcome FlightPredictor::PredictLaunch(const Cannon& cannon, double ahead, const engine::Vec3& correction) const {
    FlightOutcome outcome;
    const engine::SceneObject* ragdoll = cannon.HeldRagdoll();
    if (!ragdoll) return outcome;
    const MassCentre mass = MassOf(*ragdoll);
    if (!(mass.mass > 0.f)) return outcome;

    // The centre of mass keeps its place in the barrel's frame while the barrel turns.
    const engine::Transform& barrel = cannon.GetTransform();
    const engine::Vec3 localCentre = barrel.InverseTransformDirection(mass.centre - barrel.GetPosition());
    const CannonPose launch = PredictCannon(cannon, ahead);
    const engine::Quat turn = GameDetail::FromToRotation(barrel.Up(), launch.up);
    engine::Vec3 p = launch.pivot + turn * (barrel.GetRotation() * localCentre);
    // The impulses add to the motion of the barrel that carries the ragdoll: along its path, and
    // round its pivot as it swings or spins.
    constexpr double DT = 1.0 / 120.0;
    const CannonPose later = PredictCannon(cannon, ahead + DT);
    // Where the barrel would carry this same point one step later, less where it is now, over the
    // step's time: the velocity it has at release.
    const engine::Vec3 carried = (later.pivot + GameDetail::FromToRotation(launch.up, later.up) * (p - launch.pivot) -
                                  p) / static_cast<float>(DT);
    // A force of 50 on a mass of 10 gives 2 * 50 / 10 = 10 units per second along the barrel.
    engine::Vec3 v = launch.up * (2.f * cannon.m_cannonForce / mass.mass) + carried +
                     GameDetail::FromToRotation(engine::Vec3(0, 1, 0), launch.up) * correction;
    const engine::Vec3 g = engine::Physics::GetGravity();
    // Stored before the flight, so a miss reports its launch too.
    outcome.launchVelocity = v;
    outcome.launchUp = launch.up;

    std::vector<std::pair<CannonNow, Mouth>> others;
    for (Cannon* other : m_world.FindObjectsOfType<Cannon>())
        if (other != &cannon) others.emplace_back(Now(*other), MouthOf(*other));
    // The goal is reached when the centre of mass comes down onto its box, within the bones'
    // reach above the top face. A goal on a path carries its box along.
    struct Landing {
        float left, right, top;
        const PathState* path;
        engine::Vec3 pathStart;  // where the path's object stands now
        // Shifts the box by as much as its path's object will have moved by then; without a path
        // it stays put.
        Landing At(const FlightPredictor& predictor, double when) const {
            if (!path) return *this;
            const engine::Vec3 moved = predictor.PredictPathPosition(*path, false, when) - pathStart;
            return {left + moved.x, right + moved.x, top + moved.y, nullptr, {}};
        }
    };
    std::vector<Landing> goals;
    for (TargetZone* zone : m_world.FindObjectsOfType<TargetZone>()) {
        if (zone->IsTargetReached()) continue;
        auto* box = zone->GetObject().GetComponent<engine::BoxCollider>();
        if (!box) continue;
        // The box is taken as aligned with the world's axes; a rotation of the goal doesn't change
        // its extents here.
        const engine::Vec3 half = box->GetSize() * zone->GetTransform().GetLossyScale() * 0.5f;
        const engine::Vec3 c = zone->GetTransform().TransformPoint(box->GetCenter());
        const PathState* path = PathOf(zone->GetObject());
        goals.push_back({c.x - half.x, c.x + half.x, c.y + half.y + BONE_REACH, path,
                         path ? path->path->m_object.Get()->GetTransform().GetPosition() : engine::Vec3(0.f)});
    }
    // Limits beyond which the flight is given up. Without a main camera they are too wide to
    // matter, and there is none upwards, since a high arc comes down again.
    float left = -1e9f, right = 1e9f, bottom = -1e9f;
    if (engine::Camera* camera = engine::Camera::Main()) {
        const float depth = p.z - camera->GetTransform().GetPosition().z;
        left = camera->ViewportToWorldPoint({0, 0, depth}).x - 4.f;
        right = camera->ViewportToWorldPoint({1, 0, depth}).x + 2.f;
        bottom = camera->ViewportToWorldPoint({0, 0, depth}).y - 3.f;
    }

    for (float t = 0.f; t < LONGEST_FLIGHT; t += STEP) {
        // Position moves by the old velocity before that is updated; the half term makes the step
        // exact under constant gravity, and the other order would count gravity too much.
        p += v * STEP + g * (0.5f * STEP * STEP);
        v += g * STEP;
        if (p.x < left || p.x > right || p.y < bottom) break;
        const float flown = t + STEP;
        for (const auto& [other, mouth] : others) {
            // The mouth is posed for the launch delay plus the time flown, as its cannon goes on
            // moving during the flight.
            const float d = glm::length(p - MouthAt(other, mouth, ahead + flown));
            // The overlap of root and mouth: with a radius of 0.5 and a distance of 0.6 it is 0.5
            // + 0.25 - 0.6 = 0.15.
            const float clearance = mouth.radius + ROOT_RADIUS - d;
            if (clearance > 0.f) {
                // Deepest point of this pass through the mouth.
                float best = clearance;
                engine::Vec3 q = p, w = v;
                // Flies on for up to half a second on copies, until the overlap starts to shrink.
                // The outcome reports this best overlap but the time of the first touch.
                for (float s = flown + STEP; s < flown + 0.5f; s += STEP) {
                    q += w * STEP + g * (0.5f * STEP * STEP);
                    w += g * STEP;
                    const float c = mouth.radius + ROOT_RADIUS - glm::length(q - MouthAt(other, mouth, ahead + s));
                    if (c < best) break;
                    best = c;
                }
                return {FlightEnd::CANNON, other.cannon, best, flown, outcome.launchVelocity, outcome.launchUp};
            }
        }
        for (const Landing& moving : goals) {
            const Landing goal = moving.At(*this, ahead + flown);
            // The distance to the nearer side of the box, negative when the centre is beside it.
            const float clearance = std::min(p.x - goal.left, goal.right - p.x);
            // Counts only a fall through the top during this step: at height 1.95 and speed -12
            // the centre was near 2.05 a step ago, so it crossed a top of 2. Coming in from the
            // side below the top doesn't count.
            if (v.y < 0.f && p.y < goal.top && p.y - v.y * STEP >= goal.top && clearance > 0.f)
                return {FlightEnd::GOAL, nullptr, clearance, flown, outcome.launchVelocity, outcome.launchUp};
        }
    }
    // Reached when the flight left the limits or ran out of time without a hit.
    return outcome;
}

}  // namespace GameBotDetail
