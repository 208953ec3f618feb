/*
 * Keeps a control's pressed and interactable state, shows it as a tint on one graphic, and passes
 * button clicks on to their listeners. Each method that changes the state ends by setting the tint
 * again. A write straight to a field skips that, so the look stays until the next update.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/World.h"
#include "engine/core/detail/FieldTraits.h"

namespace engine::ui {

void Selectable::Describe(TypeBuilder<Selectable>& t) {
    t.Field("m_interactable", &Selectable::m_interactable)
        .Field("m_targetGraphic", &Selectable::m_targetGraphic)
        .Field("m_pressedTint", &Selectable::m_pressedTint)
        .Field("m_disabledTint", &Selectable::m_disabledTint);
}

void Button::Describe(TypeBuilder<Button>& t) {
    t.Field("m_onClick", &Button::m_onClick).Operation("Click", &Button::Click);
}

namespace {
// Class-wide handlers belong to one run of a world; they go with it.
template <class T>
Signal<T&>& ClassWide() {
    static Signal<T&> s_signal;
    // A static's initializer runs once, so the first use for each T registers a single hook. The
    // hook empties the signal in place, so references to it stay valid.
    static const bool s_hooked = [] {
        World::AddTeardownHook([] { s_signal = Signal<T&>(); });
        return true;
    }();
    (void)s_hooked;
    return s_signal;
}
}  // namespace

void Selectable::OnPointerDown() {
    m_pressed = true;
    UpdateTint();
}

void Selectable::OnPointerUp() {
    m_pressed = false;
    UpdateTint();
}

void Selectable::SetInteractable(bool interactable) {
    m_interactable = interactable;
    UpdateTint();
}

void Selectable::OnEnable() { UpdateTint(); }

void Selectable::OnDisable() {
    // Forgets the press so that the control does not come back pressed, and clears the tint
    // because the graphic may stay visible without it.
    m_pressed = false;
    if (Graphic* g = GetTargetGraphic()) g->SetTint(Color::White());
}

Graphic* Selectable::GetTargetGraphic() const {
    // May be null when no target is set and this object has no graphic; callers check.
    return m_targetGraphic ? m_targetGraphic.Get() : GetObject().GetComponent<Graphic>();
}

void Selectable::UpdateTint() {
    Graphic* g = GetTargetGraphic();
    if (!g) return;
    // Disabled wins over pressed. SetInteractable leaves the press alone, so enabling the control
    // while it is still held brings back the pressed tint.
    g->SetTint(!m_interactable ? m_disabledTint : m_pressed ? m_pressedTint : Color::White());
}

Signal<Selectable&>& Selectable::AnyPressed() { return ClassWide<Selectable>(); }
Signal<Button&>& Button::AnyClicked() { return ClassWide<Button>(); }

void Button::Click() {
    // Click can be called without a pointer press, so it checks the state itself. Listeners then
    // hear in a fixed order: m_onClick, m_clicked, and last the class-wide signal.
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
