/*
 * Passes pop-up requests on to the delegate that supplies the templates and the canvas. It keeps
 * no pop-up itself: ShowPopup places and counts the copy.
 */
#include "core/ui/CoreUI.h"

#include "core/ui/PopUps.h"
#include "engine/core/Log.h"

namespace PellCore::UI {

void CoreUI::ShowInfoPopUp(std::function<void()> closedCallback, std::string_view overrideBodyText) {
    if (!m_delegate) return;
    std::shared_ptr<const engine::Template> popupTemplate = m_delegate->GetInfoPopUp();
    PopUpInfo* popup = PopUpBase::ShowPopup<PopUpInfo>(popupTemplate, std::move(closedCallback));
    if (!popup) {
        // A missing template has been reported by ShowPopup already.
        if (popupTemplate)
            engine::Log::Error("CoreUI.ShowInfoPopUp: no information pop-up was shown (is there a pop-up canvas, and does "
                               "the template's root carry a PopUpInfo?)");
        // The callback was moved into ShowPopup, so on this path it is dropped without running.
        return;
    }
    popup->Init(overrideBodyText);
}

engine::ui::Canvas* CoreUI::GetCanvas() const { return m_delegate ? m_delegate->GetCanvas() : nullptr; }

}  // namespace PellCore::UI
