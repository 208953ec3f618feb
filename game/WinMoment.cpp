/*
 * Runs a routine that slows the global time scale on enabling and brings it back to 1.
 */
#include "game/WinMoment.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/detail/FieldTraits.h"

void WinMoment::Describe(engine::TypeBuilder<WinMoment>& t) {
    t.Field("m_slowScale", &WinMoment::m_slowScale).Field("m_duration", &WinMoment::m_duration);
}

void WinMoment::OnEnable() {
    if (m_duration > 0.f && m_slowScale > 0.f && m_slowScale < 1.f) StartRoutine(SlowDown());
}

void WinMoment::OnDisable() {
    // The time scale is global, so a routine cut short would leave the whole game slow.
    if (m_running) engine::Time::SetTimeScale(1.f);
    m_running = false;
}

engine::Routine WinMoment::SlowDown() {
    m_running = true;
    // Counts unscaled time, or the slowdown would stretch its own duration.
    for (float t = 0.f; t < m_duration; t += engine::Time::UnscaledDeltaTime()) {
        const float f = t / m_duration;
        // Squaring keeps time slow for longer: halfway, 0.3 + 0.7 * 0.25 = 0.475.
        engine::Time::SetTimeScale(m_slowScale + (1.f - m_slowScale) * f * f);
        co_await engine::NextFrame();
    }
    engine::Time::SetTimeScale(1.f);
    m_running = false;
}
