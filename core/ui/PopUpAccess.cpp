// The façade's pop-up and connectivity operations and their Pellam functions.

#include "core/ui/PopUpAccess.h"

#include "core/facade/Keystone.h"
#include "core/ui/CoreUI.h"
#include "core/ui/NetworkSettings.h"

namespace PellCore {

// Without a pop-up service nothing is shown and closedCallback is dropped without running.
void Keystone::CoreAccess::ShowPopUpInfo(std::function<void()> closedCallback, std::string_view overrideBodyText) {
    if (m_coreUI) m_coreUI->ShowInfoPopUp(std::move(closedCallback), overrideBodyText);
}

engine::ui::Canvas* Keystone::CoreAccess::GetCanvas() const { return m_coreUI ? m_coreUI->GetCanvas() : nullptr; }

// Without a manager the device counts as online, the same answer the manager gives before it has
// settings.
bool Keystone::CoreAccess::IsAirplaneMode() const {
    return m_networkSettingsManager && m_networkSettingsManager->IsInAirplaneMode();
}

// The manager gets the callback by reference and does not keep it, so it ends with this call.
bool Keystone::CoreAccess::CheckForConnectionToPlay(std::function<void()> closedCallback) {
    return m_networkSettingsManager ? m_networkSettingsManager->CheckCanPlay(closedCallback) : true;
}

bool Pellam::CheckCanPlay(std::function<void()> closeCallback) {
    // The text is the name that the logged error carries when there is no core access; play is
    // then allowed.
    auto* core = detail::CoreFor("Pellam.CheckCanPlay");
    return core ? core->CheckForConnectionToPlay(std::move(closeCallback)) : true;
}

bool Pellam::IsInAirplaneMode() {
    auto* core = detail::CoreFor("Pellam.IsInAirplaneMode");
    // No core access gives false, so a caller cannot tell that case from being online.
    return core && core->IsAirplaneMode();
}

void Pellam::ShowPopUpInfo(std::function<void()> closedCallback, std::string_view overrideBodyText) {
    if (auto* core = detail::CoreFor("Pellam.ShowPopUpInfo")) core->ShowPopUpInfo(std::move(closedCallback), overrideBodyText);
}

}  // namespace PellCore
