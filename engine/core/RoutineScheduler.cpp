/*
 * Runs coroutines on behalf of components, one record per started routine. Start runs a routine to
 * its first wait; SuspendRoutine stores that wait in the record, and ResumeFrame or
 * ResumeAfterPhysicsStep later tests it and resumes the leaf. Awaited routines share the record of
 * the routine that awaits them. Stopping only sets a flag; Reap frees the coroutine frames at the
 * end of ResumeFrame.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

// ============================================================================================
// The coroutine side: what a routine calls when it waits, ends or fails
// ============================================================================================

void detail::SuspendRoutine(Routine::promise_type& promise, std::coroutine_handle<> leaf, RoutineWait wait) {
    RoutineRecord* rec = promise.record;
    if (!rec) return;
    const TimeState& t = *rec->time;
    // The wait arrives holding a duration and becomes a deadline here: WaitSeconds(0.5) at game
    // time 10.0 gives 10.5.
    if (wait.kind == Routine::WaitKind::SECONDS) wait.until = t.gameTime + wait.until;
    if (wait.kind == Routine::WaitKind::REALTIME_SECONDS) wait.until = t.unscaledTime + wait.until;
    // The leaf is the innermost waiting routine; resuming the root instead would re-enter a
    // routine still awaiting another.
    rec->leaf = leaf;
    rec->wait = std::move(wait);
    rec->suspendFrame = t.frameCount;
    rec->suspendStep = t.physicsStepCount;
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    // Jumps straight back to the awaiting routine; without one, the no-op handle returns control
    // to Resume.
    if (auto c = h.promise().continuation) return c;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    // The owner may have been destroyed while the routine ran, so its object is used for the log
    // only while the weak pointer holds.
    const SceneObject* context = (record && record->owner && !record->ownerAlive.expired())
                                     ? &record->owner->GetObject()
                                     : nullptr;
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine ended by an error: ") + e.what(), context);
    } catch (...) {
        Log::Error("routine ended by an unknown error", context);
    }
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> awaiting) noexcept {
    // Sharing the record lets a wait inside the inner routine suspend the whole chain. Returning
    // its handle starts it at once.
    m_handle.promise().record = awaiting.promise().record;
    m_handle.promise().continuation = awaiting;
    return m_handle;
}

// ============================================================================================
// The scheduler
// ============================================================================================

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.Valid()) return {};
    auto rec = std::make_unique<detail::RoutineRecord>();
    rec->id = m_nextId++;
    rec->owner = &owner;
    rec->ownerAlive = owner.weak_from_this();
    rec->root = routine.Release();
    rec->leaf = rec->root;
    rec->time = &m_time;
    rec->root.promise().record = rec.get();
    detail::RoutineRecord* raw = rec.get();
    // Registered before the first run, so code in that run can already stop it through its owner.
    // The raw pointer stays good when the vector grows, because the record itself is on the heap.
    m_routines.push_back(std::move(rec));
    m_byOwner[&owner].push_back(raw);
    Resume(*raw);
    // With the flag set in frame 7, suspendFrame becomes 8, so ResumeFrame first considers the
    // routine in frame 9.
    if (m_startsBelongToNextFrame) raw->suspendFrame = std::max(raw->suspendFrame, m_time.frameCount + 1);
    return RoutineHandle{raw->id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    for (auto& r : m_routines)
        if (r->id == handle.id) r->stopped = true;
}

void RoutineScheduler::StopOwnedBy(const Component& owner) {
    auto it = m_byOwner.find(&owner);
    if (it == m_byOwner.end()) return;
    for (detail::RoutineRecord* r : it->second) r->stopped = true;
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(m_routines.begin(), m_routines.end(), [](const auto& r) { return !r->Over(); }));
}

void RoutineScheduler::Resume(detail::RoutineRecord& rec) {
    rec.running = true;
    // Cleared before resuming, because the routine stores its next wait during resume().
    rec.wait = {};
    rec.leaf.resume();
    rec.running = false;
}

void RoutineScheduler::ResumeFrame() {
    const TimeState& t = m_time;
    // By index and up to the count at the start: a resumed routine may start others.
    const std::size_t n = m_routines.size();
    for (std::size_t i = 0; i < n; ++i) {
        detail::RoutineRecord& rec = *m_routines[i];
        // A routine that suspended in this frame is held until a later one, even if its wait is
        // already over.
        if (rec.running || rec.Over() || rec.suspendFrame >= t.frameCount) continue;
        bool ready = false;
        switch (rec.wait.kind) {
            case Routine::WaitKind::NONE:
            case Routine::WaitKind::NEXT_FRAME: ready = true; break;
            case Routine::WaitKind::SECONDS: ready = t.gameTime >= rec.wait.until; break;
            case Routine::WaitKind::REALTIME_SECONDS: ready = t.unscaledTime >= rec.wait.until; break;
            case Routine::WaitKind::UNTIL: ready = !rec.wait.condition || rec.wait.condition(); break;
            case Routine::WaitKind::PHYSICS_STEP: ready = false; break;
        }
        if (ready) Resume(rec);
    }
    // Only after the loop, since erasing records would shift the indices.
    Reap();
}

void RoutineScheduler::ResumeAfterPhysicsStep() {
    const std::size_t n = m_routines.size();
    for (std::size_t i = 0; i < n; ++i) {
        detail::RoutineRecord& rec = *m_routines[i];
        if (rec.running || rec.Over()) continue;
        // A wait begun at step count 4 ends once the count reaches 5.
        if (rec.wait.kind == Routine::WaitKind::PHYSICS_STEP && rec.suspendStep < m_time.physicsStepCount) Resume(rec);
    }
}

void RoutineScheduler::Forget(detail::RoutineRecord& rec) {
    auto it = m_byOwner.find(rec.owner);
    if (it == m_byOwner.end()) return;
    std::erase(it->second, &rec);
    if (it->second.empty()) m_byOwner.erase(it);
}

void RoutineScheduler::Reap() {
    std::erase_if(m_routines, [this](const std::unique_ptr<detail::RoutineRecord>& r) {
        if (r->running || !r->Over()) return false;
        // The owner map holds raw pointers, so the record leaves it before being freed.
        Forget(*r);
        // Destroying the root also frees the inner routines, whose Routine objects live in the
        // frames awaiting them.
        r->root.destroy();
        return true;
    });
}

void RoutineScheduler::DestroyAll() {
    // A coroutine handle owns nothing, so clearing the records alone would leak the frames.
    for (auto& r : m_routines) r->root.destroy();
    m_routines.clear();
    m_byOwner.clear();
}

}  // namespace engine
