#include "screens/ScreensTypes.h"

#include "screens/UIAnimator.h"

namespace UI {

void RegisterScreensTypes() {
    auto& registry = engine::TypeRegistry::Get();
    registry.Register<PellCore::UI::UIAnimator>("UIAnimator");
}

}  // namespace UI
