#pragma once
// Resumable routines: C++20 coroutines that the world resumes on the main thread.
//
//   engine::Routine Blink(SceneObject& o) {
//       for (;;) { o.SetActive(!o.IsActiveSelf()); co_await engine::WaitSeconds(0.5); }
//   }
//   component.StartRoutine(Blink(obj));
//
// A started routine runs at once up to its first wait. It is resumed in the frame's routine
// stage (after the per-frame calls) once its wait is over. It ends when it returns, when it is
// stopped, or when the component that runs it is destroyed or its object is deactivated.
// A routine may await another routine; the inner one then runs to its end first.
// No threads are involved.

#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

namespace detail {
struct RoutineRecord;
}

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { NONE, NEXT_FRAME, SECONDS, REALTIME_SECONDS, UNTIL, PHYSICS_STEP };

    struct promise_type {
        detail::RoutineRecord* record = nullptr;
        std::coroutine_handle<> continuation;  // the routine that awaits this one, if any

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(m_handle); }
    Handle Release() { return std::exchange(m_handle, {}); }

    // Awaiting a routine runs it to its end before the awaiting routine goes on.
    bool await_ready() const noexcept { return !m_handle || m_handle.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> awaiting) noexcept;
    void await_resume() const noexcept {}

private:
    explicit Routine(Handle h) : m_handle(h) {}
    void Destroy() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

// Identifies one started routine, for stopping it. A default handle names nothing.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {

struct RoutineWait {
    Routine::WaitKind kind = Routine::WaitKind::NONE;
    double until = 0.0;  // game time or unscaled time at which a timed wait is over
    std::function<bool()> condition;
};

// Registers the wait of the routine whose promise is given; defined by the scheduler.
void SuspendRoutine(Routine::promise_type& promise, std::coroutine_handle<> leaf, RoutineWait wait);

template <Routine::WaitKind Kind>
struct SimpleWait {
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        SuspendRoutine(h.promise(), h, RoutineWait{Kind, seconds, {}});
    }
    void await_resume() const noexcept {}
};

}  // namespace detail

// Waits until the next frame's routine stage.
inline detail::SimpleWait<Routine::WaitKind::NEXT_FRAME> NextFrame() { return {}; }
// Waits the given seconds of scaled game time (a time scale of 0 holds the routine).
inline detail::SimpleWait<Routine::WaitKind::SECONDS> WaitSeconds(double seconds) { return {seconds}; }
// Waits the given seconds of unscaled time.
inline detail::SimpleWait<Routine::WaitKind::REALTIME_SECONDS> WaitRealtimeSeconds(double seconds) {
    return {seconds};
}
// Waits until after the next physics step.
inline detail::SimpleWait<Routine::WaitKind::PHYSICS_STEP> NextPhysicsStep() { return {}; }

// Waits until the condition holds; it is checked once per frame in the routine stage.
// The condition stays on the heap until the wait takes it, and the destructor may run twice:
// g++ 12 destroys a co_await operand a second time when a routine is destroyed while it waits
// on that operand. The same holds for a lambda written inside the co_await expression, so such
// a lambda captures only references and plain values; one that owns more (a string, a
// shared_ptr) is made a named variable before the co_await.
class WaitUntil {
public:
    explicit WaitUntil(std::function<bool()> condition) : m_condition(new std::function<bool()>(std::move(condition))) {}
    WaitUntil(const WaitUntil&) = delete;
    WaitUntil& operator=(const WaitUntil&) = delete;
    ~WaitUntil() {
        delete m_condition;
        m_condition = nullptr;
    }
    bool await_ready() const { return !m_condition || !*m_condition || (*m_condition)(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        std::function<bool()> condition = std::move(*m_condition);
        delete m_condition;
        m_condition = nullptr;
        detail::SuspendRoutine(h.promise(), h,
                               detail::RoutineWait{Routine::WaitKind::UNTIL, 0.0, std::move(condition)});
    }
    void await_resume() const noexcept {}

private:
    std::function<bool()>* m_condition;
};

}  // namespace engine
