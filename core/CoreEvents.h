#pragma once
// Application-wide notifications of the core layer. The start-up object raises the pause and
// quit events around the services that persist data (high priority before them, low priority
// after); SystemBackPressed stands for the device's back button, which pop-ups listen to.

#include "core/Events.h"

namespace PellCore::Events {

struct CoreEvents {
    static inline Event<bool> highPriorityOnApplicationPause;
    static inline Event<bool> lowPriorityOnApplicationPause;
    static inline Event<> highPriorityOnApplicationQuit;
    static inline Event<> lowPriorityOnApplicationQuit;
    static inline Event<> SystemBackPressed;

    static void SendHighPriorityOnApplicationPauseEvent(bool pause) { highPriorityOnApplicationPause.Send(pause); }
    static void SendLowPriorityOnApplicationPauseEvent(bool pause) { lowPriorityOnApplicationPause.Send(pause); }
    static void SendHighPriorityOnApplicationQuitEvent() { highPriorityOnApplicationQuit.Send(); }
    static void SendLowPriorityOnApplicationQuitEvent() { lowPriorityOnApplicationQuit.Send(); }
    static void SendSystemBackPressedEvent() { SystemBackPressed.Send(); }
};

}  // namespace PellCore::Events
