#pragma once
// Controls that take pointer presses. Pressing one selects it in the event system; releasing
// the pointer over the same control clicks it. A button's click invokes its action list, then
// its own Clicked handlers, then the class-wide ones (sound and vibration listen there).

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/ActionList.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphics.h"

namespace engine::ui {

// A multicast notification: handlers run in subscription order; subscribing or unsubscribing
// during a send applies from the next send.
template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;
    // Returns the id that unsubscribes the handler.
    int Subscribe(Handler handler) {
        m_handlers.emplace_back(++m_nextId, std::move(handler));
        return m_nextId;
    }
    void Unsubscribe(int id) {
        std::erase_if(m_handlers, [id](const auto& h) { return h.first == id; });
    }
    void Send(Args... args) const {
        const auto handlers = m_handlers;
        for (const auto& h : handlers) h.second(args...);
    }
    bool Empty() const { return m_handlers.empty(); }

private:
    std::vector<std::pair<int, Handler>> m_handlers;
    int m_nextId = 0;
};

// A control. Its target graphic (its own object's graphic when none is set) is tinted while
// pressed and while not interactable.
class Selectable : public Component {
public:
    static void Describe(TypeBuilder<Selectable>& t);

    bool IsInteractable() const { return m_interactable; }
    void SetInteractable(bool interactable);
    Graphic* GetTargetGraphic() const;
    void OnEnable() override;
    void OnDisable() override;
    // Whether the pointer went down on it and has not been released yet.
    bool IsPressed() const { return m_pressed; }

    // Called by the event system.
    virtual void OnPointerDown();
    virtual void OnPointerUp();
    virtual void OnClick() {}

    // Every press of any selectable control, after it has been selected.
    static Signal<Selectable&>& AnyPressed();

    bool m_interactable = true;
    Ref<Graphic> m_targetGraphic;
    Color m_pressedTint{0.78f, 0.78f, 0.78f, 1.f};
    Color m_disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

private:
    void UpdateTint();
    bool m_pressed = false;
};

class Button : public Selectable {
public:
    static void Describe(TypeBuilder<Button>& t);

    // Clicks it as a pointer release would (nothing when it is not interactable or not active).
    void Click();
    void OnClick() override { Click(); }
    ActionList& GetOnClick() { return m_onClick; }
    Signal<Button&>& Clicked() { return m_clicked; }
    // Every click of any button, after its own handlers.
    static Signal<Button&>& AnyClicked();

    ActionList m_onClick;

private:
    Signal<Button&> m_clicked;
};

}  // namespace engine::ui
