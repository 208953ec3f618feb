#pragma once
// One timed movement of an object: rotates, scales or moves it between two authored vectors, or
// carries it along a spline, shaped by an easing curve, with repeats, back-and-forth play and
// reversal. A DELAY movement only waits for its duration.
//
// A pass runs m_duration seconds of game time (times m_speedMultiplier). With m_initialTime > 0
// it starts at that phase, runs to the end of the value range, continues from its start and ends
// near the same phase. When the last repeat ends the callback gets the leftover seconds, so a
// chain of movements (Pattern) neither loses nor gains time between steps.

#include <cstdint>
#include <functional>

#include "engine/animation/Curve.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "toolkit/motion/Spline.h"

namespace PellGameplay {

class PatternMovement : public engine::Component {
public:
    enum class TYPE { DELAY = 0, ROTATION = 1, SCALE = 2, POSITION = 3, SPLINE = 4 };
    // Which axis of the moved object is "up" when it is turned along a spline.
    enum class DirectionVector { UP = 0, DOWN = 1, FORWARD = 2, BACKWARD = 3, LEFT = 4, RIGHT = 5 };
    // Called once when the movement ends, with the leftover seconds.
    using Callback = std::function<void(float leftoverSeconds)>;

    static void Describe(engine::TypeBuilder<PatternMovement>& t);
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void ReportFaults(engine::ValidationReport& report) const override;

    // Starts a pass in the authored direction; timeOffset seconds are added to the start phase.
    void Play(Callback callback, float timeOffset, float speedMultiplier);
    void PlayBackwards(Callback callback, float timeOffset, float speedMultiplier);
    // Idle at once, rewound; with reset the moved object is put back at the start value.
    void Stop(bool reset);
    // Idle at once; there is no resume other than playing again.
    void Pause() { m_active = false; }

    void SetLoops(int loops) { m_loops = loops; }
    void SetMovementTarget(engine::Transform* trans);
    void SetPositionInitial(const engine::Vec3& pos) { m_initial = pos; }
    void SetPositionEnd(const engine::Vec3& pos) { m_end = pos; }
    void GrabRotationInitial() { m_initial = MovementTransform().GetLocalEulerAngles(); }
    void GrabRotationEnd() { m_end = MovementTransform().GetLocalEulerAngles(); }
    void GrabScaleInitial() { m_initial = MovementTransform().GetLocalScale(); }
    void GrabScaleEnd() { m_end = MovementTransform().GetLocalScale(); }
    void ApplyOffset(const engine::Vec3& offset);
    void SetEditorValues(const engine::Color& direction) { m_directionColour = direction; }
    engine::Color GetSplineDirectionColour() const { return m_directionColour; }

    engine::Vec3 GetSplinePoint(float t) const;
    // Unit direction of the spline's velocity at t; zero where the spline has none.
    engine::Vec3 GetSplineDirection(float t) const;
    int GetSplineCount() const;
    TYPE GetPatternType() const { return m_type; }
    engine::Vec3 GetStart() const { return m_initial; }
    engine::Vec3 GetEnd() const { return m_end; }

    int Loops() const { return m_loops; }
    TYPE PatternType() const { return m_type; }
    bool PlayAtStart() const { return m_playAtStart; }
    float Duration() const { return m_duration; }
    engine::Vec3 Initial() const { return m_initial; }
    engine::Vec3 End() const { return m_end; }
    DirectionVector RotationDirectionVector() const { return m_rotationDirectionVector; }
    void SetRotationDirectionVector(DirectionVector v) { m_rotationDirectionVector = v; }
    bool Orientate() const { return m_orientateToSplineDirection; }
    void SetOrientate(bool orientate) { m_orientateToSplineDirection = orientate; }

    bool IsActive() const { return m_active; }
    float Timer() const { return m_timer; }

    // Designer-set values, stored with the scene.
    TYPE m_type = TYPE::DELAY;
    engine::Vec3 m_initial{0.f};
    engine::Vec3 m_end{1.f};  // Euler degrees, scale or local position, like m_initial
    bool m_pingpong = false;
    bool m_reversed = false;
    float m_duration = 0.f;  // seconds of one pass
    int m_loops = 0;         // repeats after the first pass; negative repeats without end
    engine::Curve m_curve;   // pass ratio (0..1) to interpolation factor
    float m_initialTime = 0.f;
    float m_timeOffset = 0.f;
    bool m_playAtStart = false;
    engine::Ref<Spline> m_spline;
    DirectionVector m_rotationDirectionVector = DirectionVector::UP;
    bool m_orientateToSplineDirection = false;
    engine::Color m_directionColour{0.f, 1.f, 0.f, 1.f};

private:
    void Start(Callback callback, float timeOffset, float speedMultiplier, bool reversed);
    void Apply(float ratio);
    engine::Transform& MovementTransform() const;

    float m_timer = 0.f;
    bool m_active = false;
    bool m_internalReversed = false;
    int m_currentLoops = 0;
    Callback m_callback;
    float m_speedMultiplier = 0.f;
    engine::Ref<engine::SceneObject> m_MovementTransform;  // the moved object; none: this one
    // A pass started by the end callback of another movement already holds that frame's leftover
    // time: it first advances in the next frame, whatever the order of the two components.
    std::uint64_t m_startedInFrame = 0;
    static int s_callbackDepth;
};

}  // namespace PellGameplay

ENGINE_ENUM_NAMES(PellGameplay::PatternMovement::TYPE, {"DELAY", PellGameplay::PatternMovement::TYPE::DELAY},
                  {"ROTATION", PellGameplay::PatternMovement::TYPE::ROTATION},
                  {"SCALE", PellGameplay::PatternMovement::TYPE::SCALE},
                  {"POSITION", PellGameplay::PatternMovement::TYPE::POSITION},
                  {"SPLINE", PellGameplay::PatternMovement::TYPE::SPLINE});
ENGINE_ENUM_NAMES(PellGameplay::PatternMovement::DirectionVector,
                  {"UP", PellGameplay::PatternMovement::DirectionVector::UP},
                  {"DOWN", PellGameplay::PatternMovement::DirectionVector::DOWN},
                  {"FORWARD", PellGameplay::PatternMovement::DirectionVector::FORWARD},
                  {"BACKWARD", PellGameplay::PatternMovement::DirectionVector::BACKWARD},
                  {"LEFT", PellGameplay::PatternMovement::DirectionVector::LEFT},
                  {"RIGHT", PellGameplay::PatternMovement::DirectionVector::RIGHT});
