#include "toolkit/widgets/detail/CounterWidgetBase.h"

namespace PellGameplay::detail {

std::int64_t CounterStep(std::int64_t target, std::int64_t follow, int divisor) {
    if (target == follow) return follow;
    // In unsigned arithmetic: the gap between two 64-bit values may not fit a signed one.
    const auto t = static_cast<std::uint64_t>(target), f = static_cast<std::uint64_t>(follow);
    const bool up = target > follow;
    const std::uint64_t gap = up ? t - f : f - t;
    std::uint64_t step = divisor > 0 ? gap / static_cast<std::uint64_t>(divisor) : 0;
    if (step == 0) step = 1;
    // Between follow and target, so it is a valid value again.
    return static_cast<std::int64_t>(up ? f + step : f - step);
}

void CounterWidgetBase::SetValue(std::int64_t newValue, bool animate) {
    if (!animate) {
        m_followValue = newValue;
    } else if (newValue != m_value) {
        m_followValue = m_value;
    }
    m_value = newValue;
    Show(m_followValue);
}

void CounterWidgetBase::StartCounting() { StartRoutine(Count()); }

engine::Routine CounterWidgetBase::Count() {
    for (;;) {
        if (m_value != m_followValue) {
            m_followValue = CounterStep(m_value, m_followValue, Divisor());
            Show(m_followValue);
        }
        co_await engine::WaitSeconds(m_valueDelay);
    }
}

}  // namespace PellGameplay::detail
