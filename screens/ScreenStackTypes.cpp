/*
 * Binds the two component classes of the screen stack to the string names the type registry lists
 * them under.
 */
#include "screens/ScreenStackTypes.h"

#include "engine/core/TypeRegistry.h"
#include "screens/Screen.h"
#include "screens/ScreenManager.h"

namespace UI {

void RegisterScreenStackTypes() {
    auto& registry = engine::TypeRegistry::Get();
    registry.Register<Screen>("Screen");
    registry.Register<ScreenManager>("ScreenManager");
}

}  // namespace UI
