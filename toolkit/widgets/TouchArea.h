#pragma once
// An area of the screen whose presses and releases become one global event, shared by every
// touch area. The area is the object's UI graphic (it needs one that takes presses); the press
// details are not passed on.

#include "core/Events.h"
#include "engine/ui/Selectable.h"

namespace PellGameplay {

class TouchArea : public engine::ui::Selectable {
public:
    enum class PressType { DOWN = 0, UP = 1 };
    using InputEvent = PellCore::Delegate<PressType>;
    static inline PellCore::Event<PressType> Input;

    static void SendInputEvent(PressType press) { Input.Send(press); }

    void OnPointerDown() override;
    void OnPointerUp() override;
};

}  // namespace PellGameplay
