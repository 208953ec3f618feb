#pragma once

namespace PellCore {
// Registers the start-up component, the analytics component and the device-service components.
void RegisterStartupTypes();
}  // namespace PellCore
