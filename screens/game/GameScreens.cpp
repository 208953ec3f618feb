/*
 * Sets up each screen before its first frame and answers its buttons and animation events by
 * driving LevelManager, GameplayEvents and GameScreenManager. A handler that leaves its screen
 * calls GameScreenManager::ReplaceScreen, and the next screen prepares its own text, sound or
 * animation in OnFirstFrame, so nothing is passed from one to the other.
 */
#include "screens/game/GameScreens.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/detail/FieldTraits.h"
#include "game/GameSounds.h"
#include "game/GameplayEvents.h"
#include "game/LevelManager.h"
#include "screens/GameScreenManager.h"

namespace {

int CurrentLevel() {
    LevelManager* levels = LevelManager::Instance();
    // Without a level manager the number is 1, so the label reads "Level 1" and GameScreen shows
    // its first-level hint.
    return levels ? levels->GetCurrentLevel() : 1;
}

void SetLevelText(const engine::Ref<engine::ui::Text>& text) {
    if (engine::ui::Text* t = text.Get()) t->SetText(LevelLabel());
}

}  // namespace

std::string LevelLabel() { return "Level " + std::to_string(CurrentLevel()); }

void StartScreen::Describe(engine::TypeBuilder<StartScreen>& t) {
    t.Field("m_levelText", &StartScreen::m_levelText).Operation("StartGame", &StartScreen::StartGame);
}

void StartScreen::OnFirstFrame() { SetLevelText(m_levelText); }

void StartScreen::StartGame() {
    // Comes before the event, so the game screen has been requested by the time listeners run.
    GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::GAMEPLAY_SCREEN, false);
    GameplayEvents::SendGameStartedEvent();
}

void GameScreen::Describe(engine::TypeBuilder<GameScreen>& t) {
    t.Field("m_levelText", &GameScreen::m_levelText).Field("m_ftueObject", &GameScreen::m_ftueObject);
}

void GameScreen::OnFirstFrame() {
    if (auto list = GameSounds::List()) GameSounds::PlaySFX(list->Pop, 0, PellAudio::ProjectAudioChannels::CHANNEL_SFX_1);
    SetLevelText(m_levelText);
    if (CurrentLevel() == 1)
        if (engine::SceneObject* hint = m_ftueObject.Get()) hint->SetActive(true);
}

void LevelCompleteScreen::Describe(engine::TypeBuilder<LevelCompleteScreen>& t) {
    t.Operation("ResetGame", &LevelCompleteScreen::ResetGame);
}

void LevelCompleteScreen::OnFirstFrame() {
    if (auto list = GameSounds::List()) GameSounds::PlaySFX(list->Win, 0, PellAudio::ProjectAudioChannels::CHANNEL_SFX_6);
}

void LevelCompleteScreen::ResetGame() {
    // The level is changed before the start screen is requested, because that screen reads the
    // level number for its label in OnFirstFrame.
    if (LevelManager* levels = LevelManager::Instance()) levels->LoadNextLevel(levels->GetCurrentLevel());
    GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::START_SCREEN, false);
}

void GameOverScreen::Describe(engine::TypeBuilder<GameOverScreen>& t) {
    t.Operation("ResetGame", &GameOverScreen::ResetGame).Operation("ReloadGameScreen", &GameOverScreen::ReloadGameScreen);
}

void GameOverScreen::OnFirstFrame() {
    PellCore::UI::UIAnimator* animator = m_uiAnimator.Get();
    if (!animator) {
        engine::Log::Error("GameOverScreen: m_uiAnimator is not set; the game screen cannot come back", &GetObject());
        return;
    }
    // The screen and its animator go together, so the end action never outlives the screen.
    engine::Ref<GameOverScreen> self = GetRef<GameOverScreen>();
    // PlayAnimation drops the request without running the callback if TRANSITION_ANIM is not
    // listed or the controller is off, so this way back to the game screen needs both.
    animator->PlayAnimation(TRANSITION_ANIM, [self] {
        if (GameOverScreen* screen = self.Get()) screen->ReloadGameScreen();
    });
}

void GameOverScreen::ResetGame() {
    // Leaves this screen up; ReloadGameScreen is what replaces it, at the end of the transition.
    if (LevelManager* levels = LevelManager::Instance()) levels->ResetCurrentLevel();
}

void GameOverScreen::ReloadGameScreen() {
    GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::GAMEPLAY_SCREEN, false);
}
