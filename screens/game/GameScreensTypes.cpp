/*
 * Puts the game's five screen classes, with UI::Screen named as their base, and CannonProgress,
 * with no base named, into the engine's type registry under their class names, after the screen
 * stack's own types.
 */
#include "screens/game/GameScreensTypes.h"

#include "engine/core/TypeRegistry.h"
#include "screens/game/CannonProgress.h"
#include "screens/game/GameScreens.h"
#include "screens/ScreensTypes.h"

void RegisterGameScreenTypes() {
    UI::RegisterScreensTypes();
    auto& registry = engine::TypeRegistry::Get();
    registry.Register<StartScreen, UI::Screen>("StartScreen");
    registry.Register<GameScreen, UI::Screen>("GameScreen");
    registry.Register<LevelCompleteScreen, UI::Screen>("LevelCompleteScreen");
    registry.Register<GameOverScreen, UI::Screen>("GameOverScreen");
    registry.Register<LevelSelectScreen, UI::Screen>("LevelSelectScreen");
    registry.Register<CannonProgress>("CannonProgress");
}
