#pragma once

// Registers the game's screens (after the screen stack's types, which they derive from).
void RegisterGameScreenTypes();
