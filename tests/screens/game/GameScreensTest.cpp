/*
 * Plays the game's screen loop from a stored level through the start screen and play to completion
 * or failure, and checks which screen is on top, what its texts say and which level is loaded.
 * Start must come first in a test, because Press, TextOf and the level checks rely on the screen
 * and the manager it creates. Press clicks a button found by its path and runs a frame, so results
 * are read after the click has taken effect.
 */
#include <string>

#include "tests/game/GameFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Selectable.h"
#include "game/GameManager.h"
#include "game/GameplayEvents.h"
#include "game/LevelManager.h"
#include "screens/game/GameScreens.h"
#include "screens/game/GameScreensTypes.h"
#include "screens/ScreenManager.h"

namespace GameTest {
namespace {

class ScreenCycle : public GameFixture {
protected:
    void SetUp() override { RegisterGameScreenTypes(); }
    // The game's managers over five test levels, from the stored level number.
    void Start(int storedLevel) {
        // The stored number goes in before the LevelManager exists, so the manager finds it when
        // it starts.
        f.preferences->SetInt(LevelManager::PREFS_CURRENT_LEVEL, storedLevel);
        // The object stays inactive while its level list is filled; activating it first would
        // start the manager with no levels.
        auto* lm = Inactive("LevelManager");
        levels = lm->AddComponent<LevelManager>();
        for (int i = 1; i <= 5; ++i) levels->m_levels.push_back(Template("GameTest/Levels/Level" + std::to_string(i)));
        levels->m_levelRepeatBuffer = 2;
        lm->SetActive(true);
        auto* canvas = f.world.CreateObject("Canvas")->AddComponent<engine::ui::Canvas>();
        auto* gm = Inactive("GameManager");
        gm->AddComponent<GameManager>()->m_canvas = engine::MakeRef(canvas);
        gm->SetActive(true);
        f.Step();
    }
    UI::Screen* Top() { return UI::ScreenManager::Instance()->GetCurrentScreen(); }
    std::string TopName() { return Top() ? Top()->GetObject().GetName() : "none"; }
    std::string TextOf(const std::string& child) {
        // A missing child or text component gives "?", so a wrong path fails as a readable
        // mismatch instead of a null dereference.
        auto* t = Top()->GetTransform().Find(child);
        auto* text = t ? t->GetObject().GetComponent<engine::ui::Text>() : nullptr;
        return text ? text->GetText() : "?";
    }
    void Press(const std::string& button) {
        auto* t = Top()->GetTransform().Find(button);
        ASSERT_NE(t, nullptr) << button;
        t->GetObject().GetComponent<engine::ui::Button>()->Click();
        f.Step();
    }
    bool HintShown() { return Top()->GetTransform().Find("Safe/Hint")->GetObject().IsActiveSelf(); }

    LevelManager* levels = nullptr;
};

TEST_F(ScreenCycle, StartThenPlayShowsTheLevelAndTheFirstLevelHint) {
    Start(1);
    EXPECT_EQ(TopName(), "StartScreen");
    EXPECT_EQ(TextOf("Safe/LevelText"), "Level 1");
    Press("Safe/StartButton");
    EXPECT_EQ(TopName(), "GameScreen");
    EXPECT_EQ(UI::ScreenManager::Instance()->GetScreenStackCount(), 1);
    EXPECT_EQ(levels->GetCurrentLevelStatus(), LevelStatus::PLAYING);  // GameStarted reached the level
    EXPECT_EQ(TextOf("Safe/LevelText"), "Level 1");
    EXPECT_TRUE(HintShown());
}

TEST_F(ScreenCycle, AfterACompletedLevelFourTheStartScreenShowsFiveAndTheHintIsGone) {
    Start(4);
    Press("Safe/StartButton");
    GameManager::Instance()->LevelComplete();
    f.Step();
    EXPECT_EQ(TopName(), "LevelCompleteScreen");
    // A Ref turns false once its object is destroyed, which lets the test prove that the finished
    // level was removed and not just replaced as the active one.
    engine::Ref<engine::SceneObject> finished = levels->ActiveLevel()->GetObject().GetRef();
    Press("Safe/ContinueButton");
    EXPECT_EQ(TopName(), "StartScreen");
    EXPECT_EQ(TextOf("Safe/LevelText"), "Level 5");
    EXPECT_FALSE(finished);
    EXPECT_EQ(levels->ActiveLevel()->GetObject().GetName(), "Level5");
    EXPECT_EQ(levels->GetCurrentLevelStatus(), LevelStatus::IDLE);
    Press("Safe/StartButton");
    EXPECT_FALSE(HintShown());
}

TEST_F(ScreenCycle, GameOverReloadsTheLevelAndReturnsToTheGameScreenWithoutTheStartScreen) {
    Start(2);
    Press("Safe/StartButton");
    engine::Ref<engine::SceneObject> failed = levels->ActiveLevel()->GetObject().GetRef();
    GameManager::Instance()->GameOver();
    f.Step();
    EXPECT_EQ(TopName(), "GameOverScreen");
    bool sawStart = false;
    // The 120-frame limit ends the loop if the game screen does not arrive; the assertion after it
    // then fails. The top screen is sampled after each frame, so a start screen shown briefly in
    // between is caught.
    for (int frame = 0; frame < 120 && TopName() != "GameScreen"; ++frame) {
        f.Step();
        sawStart |= TopName() == "StartScreen";
    }
    EXPECT_FALSE(sawStart);
    ASSERT_EQ(TopName(), "GameScreen");
    f.Step();  // its set-up runs before its first frame
    EXPECT_EQ(TextOf("Safe/LevelText"), "Level 2");
    EXPECT_FALSE(failed);  // the transition's event reloaded the level before it ended
    ASSERT_NE(levels->ActiveLevel(), nullptr);
    EXPECT_EQ(levels->ActiveLevel()->GetObject().GetName(), "Level2");
    EXPECT_EQ(levels->GetCurrentLevelStatus(), LevelStatus::IDLE);  // waits for the first tap
}

}  // namespace
}  // namespace GameTest
