#include "toolkit/widgets/detail/CounterWidgetBase.h"

namespace PellGameplay::detail {

std::int64_t CounterStep(std::int64_t target, std::int64_t follow, int divisor) {
    const std::int64_t gap = target - follow;
    std::int64_t step = divisor > 0 ? gap / divisor : 0;
    if (step == 0) step = gap > 0 ? 1 : -1;
    return follow + step;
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
