/*
 * Turns a screen identifier into a template path by indexing a table, then hands the path to the
 * shared UI::ScreenManager. An identifier outside the table is logged and gives a null screen, and
 * the stack is left alone.
 */
#include "screens/GameScreenManager.h"

#include <string>

#include "engine/core/Log.h"
#include "screens/ScreenManager.h"

// The order has to follow the values of ScreenID: LEVEL_COMPLETE is 3 and picks the fourth entry.
const std::array<const char*, 6> GameScreenManager::ScreenNames = {
    "NONE",
    "Prefabs/Screens/StartScreen",
    "Prefabs/Screens/GameScreen",
    "Prefabs/Screens/LevelCompleteScreen",
    "Prefabs/Screens/GameOverScreen",
    "Prefabs/Screens/LevelSelectScreen",
};

const char* GameScreenManager::GetScreenName(ScreenID screen) {
    const auto index = static_cast<std::int32_t>(screen);
    // Tested while still signed, so a negative value is caught before it becomes an index.
    if (index < 0 || index >= static_cast<std::int32_t>(ScreenNames.size())) {
        engine::Log::Error("GameScreenManager: no screen has the identifier " + std::to_string(index));
        return nullptr;
    }
    return ScreenNames[static_cast<std::size_t>(index)];
}

UI::Screen* GameScreenManager::PushScreen(ScreenID screen, bool pushBehind) {
    const char* name = GetScreenName(screen);
    return name ? UI::ScreenManager::Instance()->PushScreen(name, pushBehind) : nullptr;
}

UI::Screen* GameScreenManager::ReplaceScreen(ScreenID screen, bool pushBehind) {
    const char* name = GetScreenName(screen);
    return name ? UI::ScreenManager::Instance()->ReplaceScreen(name, pushBehind) : nullptr;
}

void GameScreenManager::PopScreen() { UI::ScreenManager::Instance()->PopScreen(); }
