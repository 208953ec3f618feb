#pragma once
// Relays a call from an animation event or a button on the same object to designer-set actions.

#include "engine/core/ActionList.h"
#include "engine/core/Component.h"

class EventPropagator : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<EventPropagator>& t) {
        t.Field("m_event", &EventPropagator::m_event).Operation("PropagateEvent", &EventPropagator::PropagateEvent);
    }
    void PropagateEvent() { m_event.Invoke(); }

    engine::ActionList m_event;
};
