#pragma once
// The game's table of its screens: identifiers to the asset paths of the screen templates, so
// game code names a screen by identifier and never by path. Forwards to the screen stack.

#include <array>
#include <cstdint>

#include "screens/Screen.h"

class GameScreenManager {
public:
    enum class ScreenID : std::int32_t {
        NONE = 0,
        START_SCREEN = 1,
        GAMEPLAY_SCREEN = 2,
        LEVEL_COMPLETE = 3,
        GAME_OVER = 4,
        LEVEL_SELECT = 5,
    };

    // Indexed by ScreenID. "NONE" names no template.
    static const std::array<const char*, 6> ScreenNames;

    // Each returns the new screen, or none when the identifier names no screen template.
    static UI::Screen* PushScreen(ScreenID screen, bool pushBehind);
    static UI::Screen* ReplaceScreen(ScreenID screen, bool pushBehind);
    static void PopScreen();

private:
    // nullptr for a value outside the table.
    static const char* GetScreenName(ScreenID screen);
};
