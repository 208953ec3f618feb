/*
 * Chains the movements of one object into an endless sequence. OnCreate collects them and checks
 * their durations; Advance then finds the movement in which the pending time offset falls and
 * starts it with a callback. When that movement ends in its own frame update, the callback stores
 * the leftover seconds in m_timeOffset and calls Advance again, so the pattern needs no frame
 * update itself. Once m_refused is set, Advance does nothing.
 */
#include "toolkit/motion/Pattern.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/detail/FieldTraits.h"

namespace PellGameplay {

namespace {
// Movements walked in one advance before the pattern gives up: far more than any authored offset
// needs, and a guard against an offset too large for float steps to reduce.
constexpr int MAX_STEPS_PER_ADVANCE = 100000;
}  // namespace

void Pattern::Describe(engine::TypeBuilder<Pattern>& t) {
    t.Field("m_speedMultiplier", &Pattern::m_speedMultiplier)
        .Field("m_timeOffset", &Pattern::m_timeOffset)
        .Field("m_pingpong", &Pattern::m_pingpong)
        .Field("m_playOnStart", &Pattern::m_playOnStart)
        .Operation("PlayPattern", &Pattern::PlayPattern)
        .Operation("StopPattern", &Pattern::StopPattern);
}

// The list is taken once, in component order; movements added to the object later are not played.
void Pattern::OnCreate() {
    m_movements.clear();
    for (PatternMovement* m : GetObject().GetComponents<PatternMovement>()) m_movements.push_back(engine::MakeRef(m));
    if (m_movements.empty()) {
        engine::Log::Error("Pattern has no PatternMovement on its object; it will not play", &GetObject());
        m_refused = true;
        return;
    }
    // Advance subtracts durations until the offset fits, so with nothing but zeros the offset
    // would never shrink and no movement could be chosen.
    bool anyPositive = false;
    for (auto& ref : m_movements) {
        float d = ref->Duration();
        if (d < 0.f) {
            engine::Log::Error("Pattern has a movement with a negative m_duration; it will not play", &GetObject());
            m_refused = true;
            return;
        }
        anyPositive = anyPositive || d > 0.f;
    }
    if (!anyPositive) {
        engine::Log::Error("Pattern needs a movement whose m_duration is above 0; it will not play", &GetObject());
        m_refused = true;
    }
}

void Pattern::OnFirstFrame() {
    if (m_playOnStart) Advance();
}

void Pattern::PlayPattern() { Advance(); }

// An idle movement never reaches its end callback, which is what breaks the chain. A later
// PlayPattern steps on from this movement rather than resuming it.
void Pattern::StopPattern() {
    if (m_current < 0 || m_current >= static_cast<int>(m_movements.size())) return;
    if (PatternMovement* m = m_movements[m_current].Get()) m->Stop(false);
}

// With m_pingpong the end movements play twice in a row, once in each direction: three movements
// run 0, 1, 2, 2, 1, 0, 0, 1. Without it the index wraps from last to 0.
void Pattern::Step() {
    const int last = static_cast<int>(m_movements.size()) - 1;
    m_current += m_backWards ? -1 : 1;
    if (m_current > last) {
        if (m_pingpong) {
            m_backWards = true;
            m_current = last;
        } else {
            m_current = 0;
        }
    } else if (m_current < 0) {
        m_current = 0;
        m_backWards = false;
    }
}

void Pattern::Advance() {
    if (m_refused) return;
    for (int steps = 0; steps < MAX_STEPS_PER_ADVANCE; ++steps) {
        Step();
        PatternMovement* movement = m_movements[m_current].Get();
        if (!movement) {
            engine::Log::Error("Pattern lost one of its movements; it stops", &GetObject());
            m_refused = true;
            return;
        }
        const float d = movement->Duration();
        // On a forward walk the decrement cancels the next Step, so the same movement is tried
        // again: offset -0.5 with a 2 s movement becomes 1.5, and that movement starts 1.5 s in.
        if (m_timeOffset < 0.f) {
            m_timeOffset += d;
            --m_current;
            continue;
        }
        // Offset 5 with durations 2 and 4 passes over the first movement and starts the second at
        // 3 s. The comparison includes equality, so a movement of duration 0 is skipped even at
        // offset 0.
        if (m_timeOffset >= d) {
            m_timeOffset -= d;
            continue;
        }
        // The movement may outlast the pattern, so the callback holds a Ref and checks it instead
        // of capturing this.
        engine::Ref<Pattern> self = GetRef<Pattern>();
        auto next = [self](float leftover) {
            if (Pattern* pattern = self.Get()) {
                pattern->m_timeOffset = leftover;
                pattern->Advance();
            }
        };
        if (m_backWards)
            movement->PlayBackwards(next, m_timeOffset, m_speedMultiplier);
        else
            movement->Play(next, m_timeOffset, m_speedMultiplier);
        return;
    }
    engine::Log::Error("Pattern could not place its time offset of " + std::to_string(m_timeOffset) +
                           " s within its movements; it stops",
                       &GetObject());
    m_timeOffset = 0.f;
}

}  // namespace PellGameplay
