#pragma once
// Records every send of a class-wide event while it lives.

#include <tuple>
#include <type_traits>
#include <vector>

#include "core/Events.h"

namespace progression_test {

inline int s_sends = 0;

template <class... Args>
class EventRecorder {
public:
    using Call = std::tuple<std::decay_t<Args>...>;

    explicit EventRecorder(PellCore::Event<Args...>& event)
        : m_event(event),
          m_handler(PellCore::Delegate<Args...>::WithKey(this, this, [this](Args... args) {
              m_calls.emplace_back(args...);
              m_sequence.push_back(++s_sends);  // shared by recorders of every event type
          })) {
        m_event += m_handler;
    }
    ~EventRecorder() { m_event -= m_handler; }
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    const std::vector<Call>& Calls() const { return m_calls; }
    std::size_t Count() const { return m_calls.size(); }
    // When call i came among the sends seen by every recorder (to check the order of events).
    int SequenceOf(std::size_t i) const { return m_sequence.at(i); }
    void Clear() {
        m_calls.clear();
        m_sequence.clear();
    }

private:
    PellCore::Event<Args...>& m_event;
    PellCore::Delegate<Args...> m_handler;
    std::vector<Call> m_calls;
    std::vector<int> m_sequence;
};

}  // namespace progression_test
