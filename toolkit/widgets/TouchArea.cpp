/*
 * Passes each press or release to the Selectable base first, then sends it on as an event.
 */
#include "toolkit/widgets/TouchArea.h"

namespace PellGameplay {

void TouchArea::OnPointerDown() {
    Selectable::OnPointerDown();
    SendInputEvent(PressType::DOWN);
}

void TouchArea::OnPointerUp() {
    Selectable::OnPointerUp();
    SendInputEvent(PressType::UP);
}

}  // namespace PellGameplay
