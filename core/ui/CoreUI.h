#pragma once
// The pop-up service the façade calls: shows the information pop-up and finds the pop-up canvas,
// from the templates and canvas that the project's delegate (CoreUIInterface on the start-up
// object) supplies. A plain object, created once by start-up.

#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/AssetDatabase.h"

namespace engine::ui {
class Canvas;
}

namespace PellCore::UI {

class CoreUI {
public:
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        virtual std::shared_ptr<const engine::Template> GetInfoPopUp() = 0;
        virtual std::shared_ptr<const engine::Template> GetForceConnectionPopUp() = 0;
        // The canvas pop-ups are placed under; may be none.
        virtual engine::ui::Canvas* GetCanvas() = 0;
    };

    // del: not owned, outlives this service (start-up passes its CoreUIInterface).
    void Initialise(IDelegate* del) { m_delegate = del; }
    IDelegate* GetDelegate() const { return m_delegate; }

    // Shows a copy of the information pop-up; a non-empty overrideBodyText replaces its body
    // text. Without a delegate nothing is shown and closedCallback never runs.
    void ShowInfoPopUp(std::function<void()> closedCallback, std::string_view overrideBodyText = {});
    // None without a delegate.
    engine::ui::Canvas* GetCanvas() const;

private:
    IDelegate* m_delegate = nullptr;
};

}  // namespace PellCore::UI
