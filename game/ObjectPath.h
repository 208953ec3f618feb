#pragma once
// Moves one object of a level (usually a cannon) along waypoints at a constant speed: round a
// closed loop, or back and forth along an open path. The waypoints are the children of
// m_pointsContainer, in child order, taken as world positions before the first frame. The path
// can draw itself by stretching a copy of a sprite between consecutive waypoints. With
// m_updateOnlyWhenHasRagdoll, the object moves only while its cannon holds the ragdoll (and, with
// m_onceRagdollEnteredKeepMoving, for good from its first move on).
//
// A path needs at least two waypoints, one segment of positive length, a speed above 0 (0 reads
// as 1) and a start index of at least 0; a path outside these limits logs one error and stays still.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprites.h"

class Cannon;

class ObjectPath : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ObjectPath>& t);

    // Turns the object back where it stands: it retraces the current segment.
    void Reverse();
    bool ReverseObject() {
        Reverse();
        return true;
    }

    std::int32_t PathIndex() const { return m_pathIndex; }
    bool IsReversed() const { return m_reverse; }

    void OnFirstFrame() override;

    // Designer-set.
    float m_speed = 0.f;  // world units per second
    bool m_updateOnlyWhenHasRagdoll = false;
    bool m_onceRagdollEnteredKeepMoving = false;
    engine::Ref<engine::SceneObject> m_object;
    engine::Ref<engine::SceneObject> m_pointsContainer;
    std::int32_t m_pathIndex = 0;  // start index, then the current segment's first waypoint
    bool m_closed = false;
    bool m_reverse = false;        // initial direction, then the current one
    engine::Ref<engine::SpriteRenderer> m_pathModel;  // optional

private:
    bool CheckLimits();
    void DrawPath();
    std::int32_t Clamp(std::int32_t index) const;
    bool IsObjectCannonAndIsItFull() const;
    engine::Routine PathUpdate();

    std::vector<engine::Vec3> m_positions;
    bool m_ragdollEntered = false;
    float m_time = 0.f;   // seconds the current segment takes
    std::int32_t m_nPoints = 0;
    float m_timer = 0.f;  // seconds spent on the current segment
    engine::Ref<Cannon> m_cannon;
};
