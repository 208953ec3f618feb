#pragma once
// Notifications of the pop-up layer.

#include "core/Events.h"

namespace PellCore::Events {

struct UIEvents {
    using BasicEvent1ArgInt = Delegate<int>;
    // Raised with the number of pop-ups open (totalActivePopUps) whenever one is shown or goes.
    static inline Event<int> PopUpShown;

    static void SendPopUpShownEvent(int totalActivePopUps) { PopUpShown.Send(totalActivePopUps); }
};

}  // namespace PellCore::Events
