#pragma once
// The game's screens, met in a fixed cycle: start -> game -> level complete -> start, or
// game -> game over -> game. Each is created afresh from its template at every visit, so its
// set-up before the first frame runs each time. Buttons and animation events of the authored
// screens call StartGame, ResetGame and ReloadGameScreen by name.

#include "engine/ui/Graphics.h"
#include "screens/Screen.h"

// "Level {0}" with the level manager's current level number.
std::string LevelLabel();

class StartScreen : public UI::Screen {
public:
    static void Describe(engine::TypeBuilder<StartScreen>& t);
    void OnFirstFrame() override;
    // The start button: shows the game screen and starts the level.
    void StartGame();

    engine::Ref<engine::ui::Text> m_levelText;
};

class GameScreen : public UI::Screen {
public:
    static void Describe(engine::TypeBuilder<GameScreen>& t);
    void OnFirstFrame() override;

    engine::Ref<engine::ui::Text> m_levelText;
    // The first-level hint, inactive in the template.
    engine::Ref<engine::SceneObject> m_ftueObject;
};

class LevelCompleteScreen : public UI::Screen {
public:
    static void Describe(engine::TypeBuilder<LevelCompleteScreen>& t);
    void OnFirstFrame() override;
    // The continue button: loads the level the level manager now holds and shows the start screen.
    void ResetGame();
};

class GameOverScreen : public UI::Screen {
public:
    static constexpr const char* TRANSITION_ANIM = "GameScreenAnims";

    static void Describe(engine::TypeBuilder<GameOverScreen>& t);
    // Plays the transition; its end brings the game screen back.
    void OnFirstFrame() override;
    // Called by the transition before it ends: removes the failed level and creates it again.
    void ResetGame();
    void ReloadGameScreen();
};

// Declared for the table of screens; nothing opens it.
class LevelSelectScreen : public UI::Screen {};
