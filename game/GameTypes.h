#pragma once

// Registers the game's component and asset types with the engine's type registry.
void RegisterGameTypes();
