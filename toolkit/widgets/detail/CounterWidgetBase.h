#pragma once
// What the coin and resource counters share: a target value (the manager's latest) and the value
// on display, which a routine moves a step towards the target every m_valueDelay seconds for the
// widget's whole life. Each step covers 1/divisor of the gap, truncated, and at least one unit.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace PellGameplay::detail {

class CounterWidgetBase : public engine::Component {
public:
    // Without animate the display jumps to newValue. With it, a new target restarts the count
    // from the previous target (cutting a running count short); the same target changes nothing.
    void SetValue(std::int64_t newValue, bool animate);

    std::int64_t GetValue() const { return m_value; }
    std::int64_t GetFollowValue() const { return m_followValue; }

    float m_valueDelay = 0.03f;  // seconds between two steps

protected:
    // Starts the count routine; derived widgets call it once they have shown their first value.
    void StartCounting();
    // Writes the displayed value into the widget's text.
    virtual void Show(std::int64_t value) = 0;
    // The gap is divided by this each step; 0 or less moves one unit per step.
    virtual int Divisor() const = 0;

    std::int64_t m_value = 0;
    std::int64_t m_followValue = 0;

private:
    engine::Routine Count();
};

// The next displayed value on the way from follow to target.
std::int64_t CounterStep(std::int64_t target, std::int64_t follow, int divisor);

}  // namespace PellGameplay::detail
