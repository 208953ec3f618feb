/*
 * Runs a movement as a timer that becomes a ratio, then a value written to the moved transform.
 * Play and PlayBackwards go through Start, which copies the authored direction and repeat count
 * into running state. OnFrame advances the timer, calls Apply, and at the end of a pass either
 * begins a repeat or goes idle and calls the callback. Repeats change only the running copies, so
 * the next start begins from the authored values again.
 */
#include "toolkit/motion/PatternMovement.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/detail/FieldTraits.h"
#include "toolkit/motion/Pattern.h"
#include "toolkit/motion/SplineSampling.h"
#include "engine/core/Validation.h"

namespace PellGameplay {

using engine::Vec3;

// Shared by all movements: above 0 while an end callback runs, which is how Start knows that it
// was called from one.
int PatternMovement::s_callbackDepth = 0;

void PatternMovement::Describe(engine::TypeBuilder<PatternMovement>& t) {
    t.Field("m_type", &PatternMovement::m_type)
        .Field("m_initial", &PatternMovement::m_initial)
        .Field("m_end", &PatternMovement::m_end)
        .Field("m_pingpong", &PatternMovement::m_pingpong)
        .Field("m_reversed", &PatternMovement::m_reversed)
        .Field("m_duration", &PatternMovement::m_duration)
        .Field("m_loops", &PatternMovement::m_loops)
        .Field("m_curve", &PatternMovement::m_curve)
        .Field("m_initialTime", &PatternMovement::m_initialTime)
        .Field("m_timeOffset", &PatternMovement::m_timeOffset)
        .Field("m_playAtStart", &PatternMovement::m_playAtStart)
        .Field("m_spline", &PatternMovement::m_spline)
        .Field("m_rotationDirectionVector", &PatternMovement::m_rotationDirectionVector)
        .Field("m_orientateToSplineDirection", &PatternMovement::m_orientateToSplineDirection)
        .Field("m_directionColour", &PatternMovement::m_directionColour)
        .Field("m_MovementTransform", &PatternMovement::m_MovementTransform);
}

void PatternMovement::OnCreate() {
    // Inside a pattern each movement plays one pass when the pattern tells it to.
    if (GetObject().GetComponent<Pattern>()) {
        // These overwrite the authored values. A negative m_loops, for example, would never reach
        // the end callback, and the pattern would stay on this movement.
        m_playAtStart = false;
        m_loops = 0;
        m_timeOffset = 0.f;
        m_pingpong = false;
    }
    if (m_type == TYPE::SPLINE && !m_spline) engine::Log::Error("Spline is null", &GetObject());
}

void PatternMovement::OnFirstFrame() {
    if (m_playAtStart) Play(nullptr, m_timeOffset, 1.f);
}

// Falls back to this object when no target is set or the target no longer exists.
engine::Transform& PatternMovement::MovementTransform() const {
    engine::SceneObject* moved = m_MovementTransform.Get();
    return moved ? moved->GetTransform() : GetTransform();
}

void PatternMovement::SetMovementTarget(engine::Transform* trans) {
    m_MovementTransform = trans ? trans->GetObject().GetRef() : engine::Ref<engine::SceneObject>();
}

// Apply reads both vectors afresh, so a running pass shifts in the next frame it advances. A
// SPLINE movement does not use them.
void PatternMovement::ApplyOffset(const Vec3& offset) {
    m_initial += offset;
    m_end += offset;
}

void PatternMovement::Start(Callback callback, float timeOffset, float speedMultiplier, bool reversed) {
    m_callback = std::move(callback);
    m_active = true;
    m_internalReversed = reversed;
    m_currentLoops = m_loops;
    // The offset counts in timer seconds and is not scaled by the speed. At speed 2 a 4 s pass
    // started with offset 1 has 3 timer seconds left, which take 1.5 s of game time.
    m_timer = m_initialTime + timeOffset;
    m_speedMultiplier = speedMultiplier;
    m_startedInFrame = s_callbackDepth > 0 ? engine::Time::FrameCount() : 0;
}

void PatternMovement::Play(Callback callback, float timeOffset, float speedMultiplier) {
    Start(std::move(callback), timeOffset, speedMultiplier, m_reversed);
}

void PatternMovement::PlayBackwards(Callback callback, float timeOffset, float speedMultiplier) {
    Start(std::move(callback), timeOffset, speedMultiplier, !m_reversed);
}

void PatternMovement::OnFrame() {
    if (!m_active || m_startedInFrame == engine::Time::FrameCount()) return;
    const float end = m_duration + m_initialTime;
    // A pass that starts at or beyond its end skips this block, so its overshoot goes on in full
    // as leftover time and no value is applied.
    if (m_timer < end) {
        m_timer += engine::Time::DeltaTime() * m_speedMultiplier;
        float local = m_timer;
        // With duration 4 and initial time 1 the pass runs from 1 to 5: timer 4 gives ratio 1,
        // timer 4.5 wraps to 0.5 and gives 0.125. Without an initial time there is no wrap, and
        // the min below holds an overshoot at 1.
        if (local > m_duration && m_initialTime > 0.f) local -= m_duration;
        // A pass of no length has no ratio to show.
        if (m_type != TYPE::DELAY && m_duration > 0.f) Apply(std::min(local / m_duration, 1.f));
    }
    if (m_timer < end) return;
    if (m_currentLoops != 0) {
        // A negative count repeats without end; it is left as it is rather than counted down.
        if (m_currentLoops > 0) --m_currentLoops;
        // Carries the overshoot into the repeat: duration 4, initial time 1 and timer 5.2 restart
        // at 1.2. With m_loops at 2 this happens twice, giving three passes.
        m_timer = m_timer - end + m_initialTime;
        if (m_pingpong) m_internalReversed = !m_internalReversed;
        return;
    }
    // Must come before the callback, which may start this same movement again, as a pattern with a
    // single movement does; clearing the flag afterwards would cancel that start.
    m_active = false;
    // The callback may start this movement again, which replaces m_callback: call a copy.
    if (Callback callback = m_callback) {
        ++s_callbackDepth;
        callback(m_timer - end);
        --s_callbackDepth;
    }
}

void PatternMovement::Apply(float ratio) {
    engine::Transform& moved = MovementTransform();
    if (m_type == TYPE::SPLINE) {
        Spline* spline = m_spline.Get();
        if (!spline) return;
        // A reversed spline pass mirrors the ratio before the curve, while the other types swap
        // their end points after it. With a curve that squares its input, ratio 0.25 reversed
        // gives 0.5625 here, but 0.9375 of the way from m_initial to m_end below. The curve result
        // is not clamped here.
        float d = m_curve.Evaluate(m_internalReversed ? 1.f - ratio : ratio);
        moved.SetLocalPosition(spline->GetPoint(d));
        if (m_orientateToSplineDirection) {
            // The up axis is taken from the object before it turns, and the target is built from
            // the position just set. The direction ignores reversal, so a reversed pass does not
            // turn the object round.
            Vec3 up = DirectionAxis(moved, static_cast<int>(m_rotationDirectionVector));
            LookAlong(moved, moved.GetLocalPosition() + GetSplineDirection(d), up);
        }
        return;
    }
    float f = std::clamp(m_curve.Evaluate(ratio), 0.f, 1.f);
    Vec3 value = m_internalReversed ? glm::mix(m_end, m_initial, f) : glm::mix(m_initial, m_end, f);
    switch (m_type) {
        case TYPE::ROTATION: moved.SetLocalEulerAngles(value); break;
        case TYPE::SCALE: moved.SetLocalScale(value); break;
        case TYPE::POSITION: moved.SetLocalPosition(value); break;
        default: break;
    }
}

// Does not call the end callback. The reset goes to m_initial, or to the spline's point at 0 with
// no rotation, whatever m_reversed says.
void PatternMovement::Stop(bool reset) {
    m_active = false;
    m_timer = m_initialTime;
    m_internalReversed = m_reversed;
    m_currentLoops = m_loops;
    if (!reset) return;
    engine::Transform& moved = MovementTransform();
    switch (m_type) {
        case TYPE::ROTATION: moved.SetLocalEulerAngles(m_initial); break;
        case TYPE::SCALE: moved.SetLocalScale(m_initial); break;
        case TYPE::POSITION: moved.SetLocalPosition(m_initial); break;
        case TYPE::SPLINE:
            if (Spline* spline = m_spline.Get()) {
                moved.SetLocalPosition(spline->GetPoint(0.f));
                moved.SetLocalRotation(engine::Quat(1.f, 0.f, 0.f, 0.f));
            }
            break;
        case TYPE::DELAY: break;
    }
}

Vec3 PatternMovement::GetSplinePoint(float t) const {
    Spline* spline = m_spline.Get();
    return spline ? spline->GetPoint(t) : Vec3(0.f);
}

Vec3 PatternMovement::GetSplineDirection(float t) const {
    Spline* spline = m_spline.Get();
    if (!spline) return Vec3(0.f);
    Vec3 v = spline->GetVelocity(t);
    float length = glm::length(v);
    // The length check avoids a division by zero where the velocity vanishes.
    return length > 0.f ? v / length : Vec3(0.f);
}

int PatternMovement::GetSplineCount() const {
    Spline* spline = m_spline.Get();
    return spline ? spline->CurveCount() : 0;
}

void PatternMovement::ReportFaults(engine::ValidationReport& report) const {
    engine::ReportCurveFaults(report, "m_curve", m_curve, m_type != TYPE::DELAY, "the movement stays at its start");
}

}  // namespace PellGameplay
