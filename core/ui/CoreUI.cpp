#include "core/ui/CoreUI.h"

#include "core/Keystone.h"
#include "core/ui/NetworkSettings.h"
#include "core/ui/PopUpAccess.h"
#include "core/ui/PopUps.h"
#include "engine/core/Log.h"

namespace PellCore {

namespace UI {

void CoreUI::ShowInfoPopUp(std::function<void()> closedCallback, std::string_view overrideBodyText) {
    if (!m_delegate) return;
    PopUpInfo* popup = PopUpBase::ShowPopup<PopUpInfo>(m_delegate->GetInfoPopUp(), std::move(closedCallback));
    if (!popup) {
        engine::Log::Error("CoreUI.ShowInfoPopUp: no information pop-up was shown (is there a pop-up canvas, and does "
                           "the template's root carry a PopUpInfo?)");
        return;
    }
    popup->Init(overrideBodyText);
}

engine::ui::Canvas* CoreUI::GetCanvas() const { return m_delegate ? m_delegate->GetCanvas() : nullptr; }

}  // namespace UI

// ============================================================================================
// The façade's pop-up and connectivity operations
// ============================================================================================

void Keystone::CoreAccess::ShowPopUpInfo(std::function<void()> closedCallback, std::string_view overrideBodyText) {
    if (m_coreUI) m_coreUI->ShowInfoPopUp(std::move(closedCallback), overrideBodyText);
}

engine::ui::Canvas* Keystone::CoreAccess::GetCanvas() const { return m_coreUI ? m_coreUI->GetCanvas() : nullptr; }

bool Keystone::CoreAccess::IsAirplaneMode() const {
    return m_networkSettingsManager && m_networkSettingsManager->IsInAirplaneMode();
}

bool Keystone::CoreAccess::CheckForConnectionToPlay(std::function<void()> closedCallback) {
    return m_networkSettingsManager ? m_networkSettingsManager->CheckCanPlay(closedCallback) : true;
}

bool Pellam::CheckCanPlay(std::function<void()> closeCallback) {
    auto* core = detail::CoreFor("Pellam.CheckCanPlay");
    return core ? core->CheckForConnectionToPlay(std::move(closeCallback)) : true;
}

bool Pellam::IsInAirplaneMode() {
    auto* core = detail::CoreFor("Pellam.IsInAirplaneMode");
    return core && core->IsAirplaneMode();
}

void Pellam::ShowPopUpInfo(std::function<void()> closedCallback, std::string_view overrideBodyText) {
    if (auto* core = detail::CoreFor("Pellam.ShowPopUpInfo")) core->ShowPopUpInfo(std::move(closedCallback), overrideBodyText);
}

}  // namespace PellCore
