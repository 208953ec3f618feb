#pragma once

namespace host {
// Registers the types of every folder the program is built from.
void RegisterAllTypes();
// The scene the game starts with when --scene is not given; empty when there is no game yet.
const char* GameStartScene();
}  // namespace host
