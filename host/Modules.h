#pragma once

namespace host {
// Registers the types of every library the program is built from (generated at build time).
void RegisterAllTypes();
// The scene the game starts with when --scene is not given; empty when there is no game yet.
const char* GameStartScene();
}  // namespace host
