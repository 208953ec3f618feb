#include "host/Modules.h"

#include "core/CoreTypes.h"
#include "game/GameTypes.h"
#include "host/SmokeScene.h"

namespace host {

void RegisterAllTypes() {
    RegisterSmokeTypes();
    PellCore::RegisterCoreTypes();
    RegisterGameTypes();
}

const char* GameStartScene() { return ""; }

}  // namespace host
