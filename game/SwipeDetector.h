#pragma once
// Recognises quick swipes of the primary pointer in four directions and invokes the designer's
// action lists. Mind the sides: a swipe towards the left edge of the screen invokes
// m_onSwipeRight, one towards the right edge m_onSwipeLeft.

#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class SwipeDetector : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SwipeDetector>& t);

    void OnFrame() override;

    // Designer-set.
    float m_maxAngleDiff = 45.f;  // degrees between a swipe and an axis
    float m_minDist = 60.f;       // pixels
    float m_minSpeed = 1500.f;    // pixels per second
    engine::ActionList m_onSwipeUp;
    engine::ActionList m_onSwipeDown;
    engine::ActionList m_onSwipeLeft;
    engine::ActionList m_onSwipeRight;

private:
    engine::Vec2 m_startPos{0.f};  // pixels
    float m_mouseDownTime = 0.f;   // game time of the last press, seconds
};
