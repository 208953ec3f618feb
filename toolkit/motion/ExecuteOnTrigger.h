#pragma once
// Invokes its authored calls each time a collider enters this object's trigger. The entering
// collider is not passed on.

#include "engine/core/ActionList.h"
#include "engine/core/Component.h"

namespace PellGameplay {

class ExecuteOnTrigger : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ExecuteOnTrigger>& t);
    void OnTriggerEntered(engine::Collider& /*other*/) override { m_events.Invoke(); }

    engine::ActionList m_events;
};

}  // namespace PellGameplay
