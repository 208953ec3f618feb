#include "host/Modules.h"

namespace host {

// Set once the game's start-up scene exists.
const char* GameStartScene() { return "Scenes/Game"; }

}  // namespace host
