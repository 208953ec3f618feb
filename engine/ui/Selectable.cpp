#include "engine/ui/Selectable.h"

#include "engine/core/World.h"

namespace engine::ui {

namespace {
// Class-wide handlers belong to one run of a world; they go with it.
template <class T>
Signal<T&>& ClassWide() {
    static Signal<T&> s_signal;
    static const bool s_hooked = [] {
        World::AddTeardownHook([] { s_signal = Signal<T&>(); });
        return true;
    }();
    (void)s_hooked;
    return s_signal;
}
}  // namespace

void Selectable::OnPointerDown() { m_pressed = true; }
void Selectable::OnPointerUp() { m_pressed = false; }

Signal<Selectable&>& Selectable::AnyPressed() { return ClassWide<Selectable>(); }
Signal<Button&>& Button::AnyClicked() { return ClassWide<Button>(); }

void Button::Click() {
    if (!m_interactable || !IsActiveAndEnabled()) return;
    // The handlers may destroy this button; keep a weak hold to stop once it is gone.
    Ref<Button> self = GetRef<Button>();
    m_onClick.Invoke();
    if (!self) return;
    m_clicked.Send(*this);
    if (!self) return;
    AnyClicked().Send(*this);
}

}  // namespace engine::ui
