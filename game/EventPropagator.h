#pragma once
// Relays a call from an animation event or a button on the same object to designer-set actions.

#include "engine/core/ActionList.h"
#include "engine/core/Component.h"

class EventPropagator : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<EventPropagator>& t);
    void PropagateEvent() { m_event.Invoke(); }

    engine::ActionList m_event;
};
