/*
 * Binds UIAnimator, Screen and ScreenManager to registry names, using the same strings for the
 * last two as RegisterScreenStackTypes.
 */
#include "screens/ScreensTypes.h"

#include "screens/Screen.h"
#include "screens/ScreenManager.h"
#include "screens/UIAnimator.h"

namespace UI {

void RegisterScreensTypes() {
    auto& registry = engine::TypeRegistry::Get();
    registry.Register<PellCore::UI::UIAnimator>("UIAnimator");
    registry.Register<Screen>("Screen");
    registry.Register<ScreenManager>("ScreenManager");
}

}  // namespace UI
