/*
 * Checks how the game manager moves between screens and what it does on the way. Activating it
 * shows the start screen on its canvas; LevelComplete and GameOver then replace the current
 * screen, so the stack stays at one. The tests read the result through the ScreenManager
 * singleton, and subscribe to the static gameplay events where the order of event and screen
 * matters.
 */
#include <string>

#include "GameFixture.h"
#include "engine/core/Log.h"
#include "game/GameManager.h"
#include "game/GameplayEvents.h"
#include "game/LevelManager.h"
#include "screens/ScreenManager.h"

namespace GameTest {
namespace {

class GameFlow : public GameFixture {
protected:
    // The object stays inactive until m_canvas is set, because activation is when the canvas is
    // looked for and the start screen is shown.
    GameManager* CreateGameManager() {
        canvasObject = f.world.CreateObject("Canvas");
        auto* canvas = canvasObject->AddComponent<engine::ui::Canvas>();
        auto* o = Inactive("GameManager");
        o->AddComponent<GameManager>()->m_canvas = engine::MakeRef(canvas);
        o->SetActive(true);
        return GameManager::Instance();
    }
    std::string Top() {
        UI::Screen* s = UI::ScreenManager::Instance()->GetCurrentScreen();
        return s ? s->GetObject().GetName() : "none";
    }
    int Count() { return UI::ScreenManager::Instance()->GetScreenStackCount(); }

    engine::SceneObject* canvasObject = nullptr;
};

TEST_F(GameFlow, AtStartUpTheStartScreenIsTheOnlyScreenOnTheCanvas) {
    CreateGameManager();
    EXPECT_EQ(Top(), "StartScreen");
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(UI::ScreenManager::Instance()->GetCurrentScreen()->GetObject().GetParent(), canvasObject);
}

TEST_F(GameFlow, LevelCompleteSendsTheEventBeforeTheScreenChanges) {
    auto* lm = Inactive("LevelManager");
    auto* levels = lm->AddComponent<LevelManager>();
    for (int i = 1; i <= 3; ++i) levels->m_levels.push_back(Template("GameTest/Levels/Level" + std::to_string(i)));
    levels->m_levelRepeatBuffer = 1;
    lm->SetActive(true);
    GameManager* gm = CreateGameManager();
    f.Step();

    // Notes which screen is on top at the moment the event arrives, which could not be told once
    // LevelComplete has returned.
    struct Watcher {
        std::string topAtEvent;
        void OnComplete() {
            UI::Screen* s = UI::ScreenManager::Instance()->GetCurrentScreen();
            topAtEvent = s ? s->GetObject().GetName() : "none";
        }
    } watcher;
    GameplayEvents::LevelComplete += GameplayEvents::BasicDelegate(&watcher, &Watcher::OnComplete);
    gm->LevelComplete();
    // The event outlives this test and holds a pointer to the local watcher, so the delegate must
    // go before the watcher does.
    GameplayEvents::LevelComplete -= GameplayEvents::BasicDelegate(&watcher, &Watcher::OnComplete);

    EXPECT_EQ(watcher.topAtEvent, "StartScreen");
    EXPECT_EQ(Top(), "LevelCompleteScreen");
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(f.preferences->GetInt(LevelManager::PREFS_CURRENT_LEVEL), 2);
    EXPECT_EQ(levels->GetCurrentLevelStatus(), LevelStatus::COMPLETE);
}

TEST_F(GameFlow, GameOverWithoutListenersStillShowsTheGameOverScreenEachTime) {
    GameManager* gm = CreateGameManager();
    // Confirms the premise, since a listener left on the shared event by another test would make
    // this one meaningless.
    ASSERT_FALSE(GameplayEvents::GameOver.HasSubscribers());
    gm->GameOver();
    // The step gives the replaced screen time to be destroyed, which the count of canvas children
    // relies on.
    f.Step();
    EXPECT_EQ(Top(), "GameOverScreen");
    gm->GameOver();
    f.Step();
    EXPECT_EQ(Top(), "GameOverScreen");
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(canvasObject->GetChildren().size(), 1u);  // replaced screens are gone
}

TEST_F(GameFlow, AMissingCanvasIsReportedAndScreensStillShow) {
    // The capture has to exist before activation, because the error is logged during SetActive.
    engine::LogCapture log;
    auto* o = Inactive("GameManager");
    o->AddComponent<GameManager>();
    o->SetActive(true);
    EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "m_canvas is not set"));
    EXPECT_EQ(Top(), "StartScreen");
}

}  // namespace
}  // namespace GameTest
