#pragma once
// Plays every PatternMovement of its object one after another, endlessly, forwards or back and
// forth, carrying the leftover time of each finished movement into the next.
//
// A pattern needs at least one movement of positive duration and none of negative duration;
// otherwise it logs one error when created and never plays (its walk could not end).

#include <vector>

#include "engine/core/Component.h"
#include "toolkit/motion/PatternMovement.h"

namespace PellGameplay {

class Pattern : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Pattern>& t);
    void OnCreate() override;
    void OnFirstFrame() override;

    // Advances the sequence and plays the next movement. A movement still running keeps running.
    void PlayPattern();
    // Stops the movement in progress (as Stop(false)), which ends the chain; nothing before the
    // first advance.
    void StopPattern();

    int Current() const { return m_current; }
    bool IsWalkingBackwards() const { return m_backWards; }
    const std::vector<engine::Ref<PatternMovement>>& Movements() const { return m_movements; }

    float m_speedMultiplier = 1.f;
    float m_timeOffset = 0.f;  // seconds into the sequence; later the leftover of the last movement
    bool m_pingpong = false;
    bool m_playOnStart = true;

private:
    void Advance();
    void Step();

    std::vector<engine::Ref<PatternMovement>> m_movements;
    int m_current = -1;
    bool m_backWards = false;
    bool m_refused = false;  // set up so that it cannot play
};

}  // namespace PellGameplay
