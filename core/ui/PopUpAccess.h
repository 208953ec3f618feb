#pragma once
// The Pellam functions of the pop-ups and connectivity: each calls the core access's operation
// named beside it (Keystone::CoreAccess, core/facade/Keystone.h). Called before start-up set up the
// core access, each logs one error naming itself and acts as with no pop-up service.

#include <functional>
#include <string_view>

#include "core/facade/Pellam.h"

namespace PellCore::Pellam {

// CheckForConnectionToPlay: always true.
bool CheckCanPlay(std::function<void()> closeCallback = {});
// IsAirplaneMode: true when the device has no network at all.
bool IsInAirplaneMode();
// ShowPopUpInfo.
void ShowPopUpInfo(std::function<void()> closedCallback, std::string_view overrideBodyText = {});

}  // namespace PellCore::Pellam
