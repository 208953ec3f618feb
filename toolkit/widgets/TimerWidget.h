#pragma once
// A timer that counts up or down in game time, shows itself in a label and fires authored
// actions at given whole seconds.
//
// Each frame while running: the time advances (a countdown stops at 0 and calls its callback,
// which may restart the timer), the label shows it, and when the whole second has changed the
// action with the largest time fires if that time is not below the current second. Actions are
// used up as they fire, one per change of the second; StartTimer, StartCountDown and Reset do
// not bring them back.

#include <functional>
#include <vector>

#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphics.h"

namespace PellGameplay {

class TimerWidget : public engine::Component {
public:
    // MINUTES_SECONDS: "mm:ss" (minutes with at least two digits); SECONDS: whole seconds;
    // SECONDS_PLUS_1: whole seconds + 1, as a countdown is usually read.
    enum class Format { MINUTES_SECONDS = 0, SECONDS = 1, SECONDS_PLUS_1 = 2 };

    struct TimeAction {
        int time = 0;  // whole seconds
        engine::ActionList action;
        static void Describe(engine::FieldBuilder<TimeAction>& t);
    };

    static void Describe(engine::TypeBuilder<TimerWidget>& t);

    void OnCreate() override;
    void OnFrame() override;

    // From 0, counting up.
    void StartTimer();
    // From seconds down to 0; callback (optional) is called when 0 is reached.
    void StartCountDown(float seconds, std::function<void()> callback);
    void StartCountDown(float seconds) { StartCountDown(seconds, {}); }
    void PauseTimer() { m_running = false; }
    void ResumeTimer() { m_running = true; }
    // Back to the start value (the countdown's length, or 0 counting up); running or not as before.
    void Reset();
    // Negative values subtract.
    void AddTime(float seconds) { m_timer += seconds; }
    void SetDisplay(engine::ui::Text* display) { m_display = engine::MakeRef(display); }
    bool IsRunning() const { return m_running; }
    float GetTime() const { return static_cast<float>(m_timer); }
    // The whole second at which the latest time action (of any timer) fired.
    static int ActionTime() { return s_actionTime; }

    // The text a time shows as in a format.
    static std::string FormatTime(double seconds, Format format);

    engine::Ref<engine::ui::Text> m_display;  // optional
    Format m_displayFormat = Format::MINUTES_SECONDS;
    std::vector<TimeAction> m_timeActions;

private:
    double m_timer = 0.0;  // seconds; a double so that long runs do not drift
    bool m_running = false;
    bool m_countDown = false;
    double m_time = 0.0;   // length of the last countdown
    int m_lastSecond = -1;
    std::function<void()> m_countDownFinishedCallback;
    static inline int s_actionTime = 0;
};

}  // namespace PellGameplay

ENGINE_ENUM_NAMES(PellGameplay::TimerWidget::Format,
                  {"MINUTES_SECONDS", PellGameplay::TimerWidget::Format::MINUTES_SECONDS},
                  {"SECONDS", PellGameplay::TimerWidget::Format::SECONDS},
                  {"SECONDS_PLUS_1", PellGameplay::TimerWidget::Format::SECONDS_PLUS_1});
