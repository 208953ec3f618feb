/*
 * Enters four component types in the engine's shared type registry, each under a text name that
 * equals its class name without the namespace.
 */
#include "core/startup/StartupTypes.h"

#include "core/facade/DeviceServices.h"
#include "core/startup/Analytics.h"
#include "core/startup/Bootstrap.h"

namespace PellCore {

void RegisterStartupTypes() {
    auto& registry = engine::TypeRegistry::Get();
    registry.Register<Bootstrap>("Bootstrap");
    registry.Register<PellGameplay::Analytics>("Analytics");
    registry.Register<AppDelegateLoudspeaker>("AppDelegateLoudspeaker");
    registry.Register<DeviceSettingsManager>("DeviceSettingsManager");
}

}  // namespace PellCore
