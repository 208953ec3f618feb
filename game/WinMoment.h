#pragma once
// The moment of a win: time slows to m_slowScale and eases back to normal over m_duration
// seconds of real time, while the effects under it (confetti) play. Starts when its object is
// activated (the goal's win effect); time runs normally again if it goes early.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

class WinMoment : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<WinMoment>& t);

    void OnEnable() override;
    void OnDisable() override;

    float m_slowScale = 0.3f;
    float m_duration = 0.7f;

private:
    engine::Routine SlowDown();
    bool m_running = false;
};
