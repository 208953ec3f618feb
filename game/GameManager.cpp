/*
 * Connects start-up and the two ends of a level to the screen stack, sending each end's event
 * before the screen is replaced.
 */
#include "game/GameManager.h"

#include "engine/core/Log.h"
#include "engine/core/detail/FieldTraits.h"
#include "game/GameSounds.h"
#include "game/GameplayEvents.h"
#include "screens/GameScreenManager.h"
#include "screens/ScreenManager.h"

void GameManager::Describe(engine::TypeBuilder<GameManager>& t) {
    t.Field("m_canvas", &GameManager::m_canvas)
        .Operation("GameOver", &GameManager::GameOver)
        .Operation("LevelComplete", &GameManager::LevelComplete);
}

void GameManager::Init() {
    if (!m_canvas) engine::Log::Error("GameManager: m_canvas is not set; screens go to the top level", &GetObject());
    // Has to precede the push below, so that the start screen already finds its root canvas.
    UI::ScreenManager::Instance()->SetRootCanvas(m_canvas.Get());
    GameScreenManager::PushScreen(GameScreenManager::ScreenID::START_SCREEN, false);
}

void GameManager::OnFirstFrame() {
    // Without a sound list no music starts, and nothing here tries again later.
    if (auto list = GameSounds::List()) GameSounds::PlayLoopingMusic(list->MusicMain);
}

void GameManager::GameOver() {
    GameplayEvents::SendGameOverEvent();
    GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::GAME_OVER, false);
}

void GameManager::LevelComplete() {
    // LevelManager raises its level number in this event, so the screen that follows comes up with
    // the next number already in place.
    GameplayEvents::SendLevelCompleteEvent();
    GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::LEVEL_COMPLETE, false);
}
