#pragma once
// The world's routine scheduler: it owns every started routine, resumes those whose wait is over
// at the two points of the frame that World.h names (the routine stage and after each physics
// step), and ends them with their owner. Only the world uses it; components start routines
// through Component::StartRoutine.
//
// Cost: starting, stopping the routines of one owner and ending them are O(1) amortised (routines
// are found by owner, not by a search of every routine), so tearing down many objects that each
// run a routine stays linear.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

class Component;

namespace detail {

// One started routine. `root` is the routine that was started; `leaf` is the innermost routine it
// awaits, the one to resume.
struct RoutineRecord {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    std::weak_ptr<void> ownerAlive;
    Routine::Handle root;
    std::coroutine_handle<> leaf;
    RoutineWait wait;
    std::uint64_t suspendFrame = 0;
    std::uint64_t suspendStep = 0;
    const TimeState* time = nullptr;
    bool stopped = false;
    bool running = false;

    bool Over() const { return stopped || root.done() || ownerAlive.expired(); }
};

}  // namespace detail

class RoutineScheduler {
public:
    explicit RoutineScheduler(const TimeState& time) : m_time(time) {}
    ~RoutineScheduler() { DestroyAll(); }
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait. A default handle when the routine is empty.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopOwnedBy(const Component& owner);
    // Routines that have not ended.
    std::size_t Count() const;

    // The frame's routine stage: resumes each routine whose wait is over, except those that began
    // waiting in this frame; routines started meanwhile wait for the next frame. Then reaps.
    void ResumeFrame();
    // After a physics step: resumes the routines waiting for a step that began after their wait.
    void ResumeAfterPhysicsStep();
    // Frees the frames of the routines that have ended.
    void Reap();
    // Frees every routine frame at once (world teardown); nothing is resumed after this.
    void DestroyAll();
    // While set, a started routine's first wait counts as begun in the next frame (for the
    // first-frame calls made at the end of a frame, which belong to the component's first frame).
    void SetStartsBelongToNextFrame(bool next) { m_startsBelongToNextFrame = next; }

private:
    static void Resume(detail::RoutineRecord& rec);
    void Forget(detail::RoutineRecord& rec);

    const TimeState& m_time;
    std::vector<std::unique_ptr<detail::RoutineRecord>> m_routines;  // in the order they started
    std::unordered_map<const Component*, std::vector<detail::RoutineRecord*>> m_byOwner;
    std::uint64_t m_nextId = 1;
    bool m_startsBelongToNextFrame = false;
};

}  // namespace engine
