/*
 * Keeps a clock that runs up or down, shows it as text and runs actions at given times. OnFrame
 * does the work in a fixed order: move the time, finish a countdown, write the display, then look
 * at the actions. The other methods only set the state that the next frame reads. OnCreate must
 * have sorted m_timeActions, because OnFrame looks only at the front entry.
 */
#include "toolkit/widgets/TimerWidget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/core/detail/FieldTraits.h"

namespace PellGameplay {

void TimerWidget::TimeAction::Describe(engine::FieldBuilder<TimeAction>& t) {
    t.Field("time", &TimeAction::time).Field("action", &TimeAction::action);
}

void TimerWidget::Describe(engine::TypeBuilder<TimerWidget>& t) {
    t.Field("m_display", &TimerWidget::m_display)
        .Field("m_displayFormat", &TimerWidget::m_displayFormat)
        .Field("m_timeActions", &TimerWidget::m_timeActions)
        .Operation("StartTimer", &TimerWidget::StartTimer)
        .Operation("StartCountDown", static_cast<void (TimerWidget::*)(float)>(&TimerWidget::StartCountDown))
        .Operation("PauseTimer", &TimerWidget::PauseTimer)
        .Operation("ResumeTimer", &TimerWidget::ResumeTimer)
        .Operation("Reset", &TimerWidget::Reset)
        .Operation("AddTime", &TimerWidget::AddTime);
}

void TimerWidget::OnCreate() {
    // Largest time first, the order in which a countdown reaches them; equal times keep their
    // authored order.
    std::stable_sort(m_timeActions.begin(), m_timeActions.end(),
                     [](const TimeAction& a, const TimeAction& b) { return a.time > b.time; });
}

void TimerWidget::StartTimer() {
    m_timer = 0.0;
    m_running = true;
    m_countDown = false;
}

void TimerWidget::StartCountDown(float seconds, std::function<void()> callback) {
    // m_time keeps the full length so that Reset can return to it.
    m_time = m_timer = seconds;
    m_running = true;
    m_countDown = true;
    m_countDownFinishedCallback = std::move(callback);
}

// Leaves m_running alone: a running clock runs on from the new value and a stopped one stays
// stopped.
void TimerWidget::Reset() { m_timer = m_countDown ? m_time : 0.0; }

// 75.8 seconds give "76" with SECONDS_PLUS_1, "75" with SECONDS and "01:15" otherwise. The values
// are floored beforehand, so "%.0f" has nothing left to round.
std::string TimerWidget::FormatTime(double seconds, Format format) {
    const double whole = std::floor(seconds);
    char text[48];
    switch (format) {
        case Format::SECONDS_PLUS_1: std::snprintf(text, sizeof text, "%.0f", whole + 1); break;
        case Format::SECONDS: std::snprintf(text, sizeof text, "%.0f", whole); break;
        default: {
            // Both parts floored, seconds kept within 0..59 (a negative time shows as counting back).
            const double minutes = std::floor(seconds / 60.0);
            std::snprintf(text, sizeof text, "%02.0f:%02.0f", minutes, whole - 60.0 * std::floor(whole / 60.0));
        }
    }
    return text;
}

void TimerWidget::OnFrame() {
    if (!m_running) return;
    if (m_countDown) {
        m_timer -= engine::Time::DeltaTime();
        if (m_timer <= 0.0) {
            m_timer = 0.0;
            // Cleared before the callback, so that a countdown started there stays running.
            m_running = false;
            if (m_countDownFinishedCallback) {
                // The callback may start another countdown and replace itself.
                auto callback = m_countDownFinishedCallback;
                callback();
            }
        }
    } else {
        m_timer += engine::Time::DeltaTime();
    }

    const double second = std::floor(m_timer);
    if (engine::ui::Text* display = m_display.Get()) display->SetText(FormatTime(m_timer, m_displayFormat));
    // Converting a double outside the range of int is undefined, hence the clamp.
    const int s = static_cast<int>(std::clamp(second, -2147483648.0, 2147483647.0));
    // The list is looked at once per new whole second, so at most one action runs in each.
    if (!m_timeActions.empty() && s != m_lastSecond) {
        if (s <= m_timeActions.front().time) {
            // Set before the action runs, so that it can read the second that set it off.
            s_actionTime = s;
            // The action may touch this list (or destroy the timer), so it runs from a copy.
            engine::ActionList action = m_timeActions.front().action;
            // A used action leaves the list, which brings the next one to the front.
            m_timeActions.erase(m_timeActions.begin());
            action.Invoke();
        }
        m_lastSecond = s;
    }
}

}  // namespace PellGameplay
