/*
 * Drives GameScreenManager in a test world and compares the outcome with the screen stack in
 * UI::ScreenManager. The fixture registers the UI, animation and game-screen types before a test
 * body pushes its first screen. One test pushes five identifiers in turn, then replaces and pops;
 * the other checks that an identifier without a screen yields null, logs an error and leaves the
 * stack empty.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/testing/WorldFixture.h"
#include "engine/ui/UiTypes.h"
#include "screens/GameScreenManager.h"
#include "screens/ScreenManager.h"
#include "screens/game/GameScreensTypes.h"

namespace {

class GameScreenTable : public ::testing::Test {
protected:
    GameScreenTable() {
        engine::ui::RegisterUiTypes();
        engine::RegisterAnimationTypes();
        RegisterGameScreenTypes();
    }
    engine::testing::WorldFixture f;
};

TEST_F(GameScreenTable, EachIdentifierNamesItsScreenTemplate) {
    using ID = GameScreenManager::ScreenID;
    struct Case {
        ID id;
        const char* path;
        const char* name;
    } cases[] = {
        {ID::START_SCREEN, "Prefabs/Screens/StartScreen", "StartScreen"},
        {ID::GAMEPLAY_SCREEN, "Prefabs/Screens/GameScreen", "GameScreen"},
        {ID::LEVEL_COMPLETE, "Prefabs/Screens/LevelCompleteScreen", "LevelCompleteScreen"},
        {ID::GAME_OVER, "Prefabs/Screens/GameOverScreen", "GameOverScreen"},
        {ID::LEVEL_SELECT, "Prefabs/Screens/LevelSelectScreen", "LevelSelectScreen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The identifier's integer value is the index into ScreenNames, so the enum and the table
        // must keep the same order.
        EXPECT_STREQ(GameScreenManager::ScreenNames[static_cast<int>(c.id)], c.path);
        UI::Screen* pushed = GameScreenManager::PushScreen(c.id, false);
        ASSERT_NE(pushed, nullptr);
        EXPECT_EQ(pushed->GetObject().GetName(), c.name);
        EXPECT_EQ(UI::ScreenManager::Instance()->GetCurrentScreen(), pushed);
    }
    // Replacing swaps the top entry, so the count stays at 5. Popping then removes that start
    // screen and uncovers GameOverScreen, which was pushed fourth.
    EXPECT_NE(GameScreenManager::ReplaceScreen(ID::START_SCREEN, false), nullptr);
    EXPECT_EQ(UI::ScreenManager::Instance()->GetScreenStackCount(), 5);
    GameScreenManager::PopScreen();
    EXPECT_EQ(UI::ScreenManager::Instance()->GetScreenStackCount(), 4);
    f.Step();
    EXPECT_EQ(UI::ScreenManager::Instance()->GetCurrentScreen()->GetObject().GetName(), "GameOverScreen");
}

TEST_F(GameScreenTable, NoneAndUnknownIdentifiersNameNoScreen) {
    EXPECT_STREQ(GameScreenManager::ScreenNames[0], "NONE");
    engine::LogCapture log;
    EXPECT_EQ(GameScreenManager::PushScreen(GameScreenManager::ScreenID::NONE, false), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "\"NONE\""));
    // A value that matches no screen is reported by its number, since there is no name to print.
    EXPECT_EQ(GameScreenManager::ReplaceScreen(static_cast<GameScreenManager::ScreenID>(9), false), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "no screen has the identifier 9"));
    EXPECT_EQ(UI::ScreenManager::Instance()->GetScreenStackCount(), 0);
}

}  // namespace
