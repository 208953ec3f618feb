#pragma once
// Predicts where a cannon would send the ragdoll if it fired after a given delay, and what the
// flight meets first: another cannon's mouth, the goal, or nothing before it leaves the view.
//
// The launch gives the ragdoll's root and hips bodies one impulse each along the barrel; the
// joints between the bones are internal, so the centre of mass of the whole ragdoll leaves at
// (2 x force / total mass) along the barrel and then falls freely. Cannons are predicted from
// their own swing or spin rule and their path, and a goal on a path from its path; everything is
// read, nothing is changed.

#include <optional>
#include <vector>

#include "engine/core/Math.h"

class Cannon;
class CannonFuse;
class ObjectPath;
class TargetZone;
namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace GameBotDetail {

struct CannonPose {
    engine::Vec3 pivot{0.f};
    engine::Vec3 up{0.f, 1.f, 0.f};
};

enum class FlightEnd { CANNON, GOAL, LOST };

// The fuse that fires `cannon`, or none.
const CannonFuse* FuseOf(engine::World& world, const Cannon& cannon);

struct FlightOutcome {
    FlightEnd end = FlightEnd::LOST;
    const Cannon* cannon = nullptr;  // the cannon that catches the ragdoll (CANNON)
    float clearance = 0.f;           // how far inside the catching volume the path reaches, units
    float time = 0.f;                // seconds of flight until then
    engine::Vec3 launchVelocity{0.f};  // of the centre of mass, as predicted
    engine::Vec3 launchUp{0.f, 1.f, 0.f};  // the barrel's direction at the launch
};

class FlightPredictor {
public:
    // A cannon catches with the trigger sphere under it; without one, a mouth this far along the
    // barrel and this wide is assumed, units.
    static constexpr float MOUTH_HEIGHT = 1.1f;
    static constexpr float MOUTH_RADIUS = 0.85f;

    explicit FlightPredictor(engine::World& world) : m_world(world) {}

    // Where the cannon will stand `ahead` seconds from now.
    CannonPose PredictCannon(const Cannon& cannon, double ahead) const;
    // What the held ragdoll meets first if `cannon` launches it `ahead` seconds from now (any
    // other cannon catches it, so the caller tells whether that one is ahead or behind).
    // `correction` is added to the launch velocity, in the barrel's frame (y along the barrel):
    // what earlier launches from this cannon showed beyond the impulses and the barrel's motion.
    FlightOutcome PredictLaunch(const Cannon& cannon, double ahead, const engine::Vec3& correction = {0, 0, 0}) const;
    // The velocity of the ragdoll's centre of mass `since` seconds after its launch, with
    // gravity's part taken out.
    static engine::Vec3 MeasureLaunch(const engine::SceneObject& ragdoll, double since);

    // Notes how each path-moved object moves this frame (the bot calls it once per frame).
    void Observe();

private:
    struct Mouth {
        engine::Vec3 offset{0.f, MOUTH_HEIGHT, 0.f};  // from the pivot, in the barrel's frame
        float radius = MOUTH_RADIUS;
    };
    static Mouth MouthOf(const Cannon& cannon);
    // What a prediction reads from a cannon's transform and path, read once per launch predicted
    // rather than once per step of the flight.
    struct PathState;
    struct CannonNow {
        const Cannon* cannon;
        engine::Vec3 position, up, forward;
        const PathState* path;
        engine::Vec3 pathObject;  // where the path's object stands
    };
    CannonNow Now(const Cannon& cannon) const;
    CannonPose PredictFrom(const CannonNow& now, double ahead) const;
    engine::Vec3 MouthAt(const CannonNow& cannon, const Mouth& mouth, double ahead) const;
    struct PathState {
        const ObjectPath* path;
        engine::Vec3 last{0.f};
        bool moving = false;
        std::vector<engine::Vec3> points;  // the waypoints, which stand still
    };
    // The path that moves `object` or an object above it, or none.
    const PathState* PathOf(const engine::SceneObject& object) const;
    // `holding`: the moved object's cannon holds the ragdoll (paths told to move only then).
    engine::Vec3 PredictPathPosition(const PathState& path, bool holding, double ahead) const;

    engine::World& m_world;
    std::vector<PathState> m_paths;
};

}  // namespace GameBotDetail
