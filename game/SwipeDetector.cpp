/*
 * Times the primary pointer from press to release and, at the release, turns the movement into at
 * most one of four actions. The press stores its position and time, and the release tests speed
 * and length first and direction second.
 */
#include "game/SwipeDetector.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/detail/FieldTraits.h"
#include "game/detail/PrimaryPointer.h"

void SwipeDetector::Describe(engine::TypeBuilder<SwipeDetector>& t) {
    t.Field("m_maxAngleDiff", &SwipeDetector::m_maxAngleDiff)
        .Field("m_minDist", &SwipeDetector::m_minDist)
        .Field("m_minSpeed", &SwipeDetector::m_minSpeed)
        .Field("m_onSwipeUp", &SwipeDetector::m_onSwipeUp)
        .Field("m_onSwipeDown", &SwipeDetector::m_onSwipeDown)
        .Field("m_onSwipeLeft", &SwipeDetector::m_onSwipeLeft)
        .Field("m_onSwipeRight", &SwipeDetector::m_onSwipeRight);
}

void SwipeDetector::OnFrame() {
    const float now = static_cast<float>(engine::Time::GameTime());
    if (GameDetail::PrimaryPointerDown()) {
        m_startPos = GameDetail::PrimaryPointerPosition();
        m_mouseDownTime = now;
    }
    if (!GameDetail::PrimaryPointerUp()) return;
    const engine::Vec2 delta = GameDetail::PrimaryPointerPosition() - m_startPos;
    // With the default limits, 90 pixels in 0.05 s (1800 per second) pass, while the same 90 in
    // 0.1 s (900 per second) are too slow.
    const float duration = now - m_mouseDownTime;
    const float distance = glm::length(delta);
    // A press and release in the same frame has no duration and is never a swipe.
    if (duration <= 0.f || !(distance / duration > m_minSpeed && distance > m_minDist)) return;
    constexpr float DEGREES = 57.29578f;
    // The distance is above zero here as long as m_minDist isn't negative, so the division holds.
    const engine::Vec2 dir = delta / distance;
    // Rounding can push the dot product just past 1, where acos gives NaN; the clamp prevents
    // that.
    const float a = std::acos(glm::clamp(glm::dot(dir, engine::Vec2(-1, 0)), -1.f, 1.f)) * DEGREES;
    if (a < m_maxAngleDiff) {
        m_onSwipeRight.Invoke();
    } else if (180.f - a < m_maxAngleDiff) {
        // The angle to the opposite axis is the rest of 180 degrees: 170 from one is 10 from the
        // other.
        m_onSwipeLeft.Invoke();
    } else {
        // Reached only when the horizontal tests fail, so with m_maxAngleDiff above 45 a diagonal
        // swipe counts as horizontal.
        const float b = std::acos(glm::clamp(glm::dot(dir, engine::Vec2(0, 1)), -1.f, 1.f)) * DEGREES;
        if (b < m_maxAngleDiff)
            m_onSwipeUp.Invoke();
        else if (180.f - b < m_maxAngleDiff)
            m_onSwipeDown.Invoke();
    }
}
