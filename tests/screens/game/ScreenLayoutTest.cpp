// The screens are laid out around the level: on every phone shape and in landscape, no text or
// button of the start, game, level-complete or game-over screen covers what the level draws,
// and each lies wholly on the screen. The game screen's dots follow the ragdoll's cannons.

#include <string>

#include "tests/game/GameFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Shapes.h"
#include "game/CameraFit.h"
#include "game/Cannon.h"
#include "game/GameplayEvents.h"
#include "game/LevelManager.h"
#include "screens/GameScreenManager.h"
#include "screens/ScreenManager.h"
#include "screens/game/CannonProgress.h"

namespace GameTest {
namespace {

using engine::Rect;
using ID = GameScreenManager::ScreenID;

// A screen size in pixels, with a name that goes into failure messages.
struct Shape {
    const char* name;
    int width, height;
};
constexpr Shape SHAPES[] = {{"3:4", 768, 1024},   {"9:16", 540, 960},     {"9:20", 1080, 2400},
                            {"9:21", 1080, 2520}, {"16:9 landscape", 960, 540}, {"4:3 landscape", 1024, 768}};

// The comparisons are strict, so rectangles that merely touch do not overlap: with a at x 0 and
// width 10 and b at x 10, the test 10 < 10 is false.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class ScreenLayout : public GameFixture {
protected:
    // The screen size is shared by the whole process, so it is put back here for later tests, even
    // when a failed assertion ends the test early.
    ~ScreenLayout() override { engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT); }

    // What the level draws, in screen pixels.
    Rect ContentOnScreen() const {
        const engine::Camera* camera = engine::Camera::Main();
        const CameraFit* fit = camera->GetObject().GetComponent<CameraFit>();
        const Rect c = fit->GetContent();
        const engine::Quat r = camera->GetTransform().GetRotation();
        // The content rectangle is expressed along the camera's own axes, so its corners are
        // rotated into world space before projection.
        const engine::Vec3 lo = camera->WorldToScreenPoint(r * engine::Vec3(c.Min(), 0.f));
        const engine::Vec3 hi = camera->WorldToScreenPoint(r * engine::Vec3(c.Max(), 0.f));
        // Projection may turn the corners round, so the smaller and larger coordinates are picked
        // again; Overlap needs widths and heights that are not negative.
        return Rect::FromMinMax(glm::min(glm::vec2(lo), glm::vec2(hi)), glm::max(glm::vec2(lo), glm::vec2(hi)));
    }

    // Every text and button of the top screen keeps off the level and on the screen.
    void ExpectAroundTheLevel(const std::string& what) {
        const UI::Screen* screen = UI::ScreenManager::Instance()->GetCurrentScreen();
        ASSERT_NE(screen, nullptr) << what;
        const Rect content = ContentOnScreen();
        const Rect whole{0.f, 0.f, static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
        int checked = 0;
        // A failed assertion inside the lambda leaves just that call, so the remaining texts and
        // buttons are still checked.
        auto check = [&](const engine::ui::RectTransform* rect, const std::string& name) {
            ASSERT_NE(rect, nullptr) << name;
            const Rect r = rect->GetScreenRect();
            ++checked;
            EXPECT_FALSE(Overlap(r, content)) << what << ": " << name << " covers the level";
            // Half a pixel of slack absorbs rounding in the layout: on a screen 540 pixels wide, a
            // right edge at 540.4 passes and one at 540.6 fails.
            EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= whole.width + 0.5f &&
                        r.y + r.height <= whole.height + 0.5f)
                << what << ": " << name << " is not wholly on the screen";
        };
        // Empty texts and those with an alpha of 0.3 or less are left out; buttons are checked
        // whatever their colour.
        for (const auto* text : screen->GetObject().GetComponentsInChildren<engine::ui::Text>())
            if (text->GetColor().a > 0.3f && !text->GetText().empty())
                check(text->GetRectTransform(), text->GetObject().GetPath());
        for (const auto* button : screen->GetObject().GetComponentsInChildren<engine::ui::Button>())
            check(button->GetObject().GetComponent<engine::ui::RectTransform>(), button->GetObject().GetPath());
        // Without this, a screen where nothing was found to check would pass.
        EXPECT_GT(checked, 0) << what;
    }
};

TEST_F(ScreenLayout, NoTextOrButtonCoversTheLevelOnAnyScreenShape) {
    ASSERT_TRUE(f.world.LoadScene("Scenes/Game"));
    f.Step(2);
    auto* levels = f.world.FindObjectOfType<LevelManager>();
    ASSERT_NE(levels, nullptr);
    for (const Shape& shape : SHAPES) {
        // The size is set before the level and the screens are loaded, so both start out in this
        // shape.
        engine::Screen::SetSize(shape.width, shape.height);
        // The first level shows the hint; the eighth is among the tallest and widest.
        for (int level : {1, 8}) {
            const std::string where = std::string(shape.name) + ", level " + std::to_string(level);
            levels->LoadNextLevel(level);
            GameScreenManager::ReplaceScreen(ID::START_SCREEN, false);
            f.Simulate(1.0);
            ExpectAroundTheLevel(where + ", start");
            GameScreenManager::ReplaceScreen(ID::GAMEPLAY_SCREEN, false);
            f.Simulate(1.0);
            ExpectAroundTheLevel(where + ", game");
            GameScreenManager::ReplaceScreen(ID::LEVEL_COMPLETE, false);
            f.Simulate(1.0);
            ExpectAroundTheLevel(where + ", level complete");
            // Before the transition reloads the level halfway through.
            GameScreenManager::ReplaceScreen(ID::GAME_OVER, false);
            f.Simulate(0.45);
            ExpectAroundTheLevel(where + ", game over");
            // Lets the transition run on past the early check before the next pass loads another
            // level.
            f.Simulate(1.0);
        }
    }
}

TEST_F(ScreenLayout, TheGameScreenLightsADotForEachCannonReachedAndStartsAgainWithTheNextLevel) {
    ASSERT_TRUE(f.world.LoadScene("Scenes/Game"));
    f.Step(2);
    auto* levels = f.world.FindObjectOfType<LevelManager>();
    ASSERT_NE(levels, nullptr);
    levels->LoadNextLevel(8);
    GameScreenManager::ReplaceScreen(ID::GAMEPLAY_SCREEN, false);
    f.Step(2);
    auto* progress = f.world.FindObjectOfType<CannonProgress>();
    ASSERT_NE(progress, nullptr);
    auto cannons = levels->ActiveLevel()->GetObject().GetComponentsInChildren<Cannon>();
    ASSERT_EQ(cannons.size(), 3u);
    EXPECT_EQ(progress->GetTotal(), 3);
    // Counts the dots whose colour equals m_reachedColor exactly.
    auto lit = [&] {
        int n = 0;
        for (auto* dot : progress->GetObject().GetComponentsInChildren<engine::ui::RoundedRect>())
            n += dot->GetColor() == progress->m_reachedColor;
        return n;
    };
    EXPECT_EQ(lit(), 0);
    GameplayEvents::SendRagdollEnteredCannon(cannons[0]);
    GameplayEvents::SendRagdollEnteredCannon(cannons[0]);  // the same cannon again counts once
    EXPECT_EQ(progress->GetReached(), 1);
    GameplayEvents::SendRagdollEnteredCannon(cannons[1]);
    // The reached count is current as soon as the event is sent; the dots' colours are read after
    // a frame has run.
    f.Step(1);
    EXPECT_EQ(progress->GetReached(), 2);
    EXPECT_EQ(lit(), 2);
    levels->LoadNextLevel(1);
    f.Step(2);
    // Level 1 has one cannon, so the dots of the previous level must be gone: one dot remains and
    // no cannon counts as reached.
    EXPECT_EQ(progress->GetTotal(), 1);
    EXPECT_EQ(progress->GetReached(), 0);
    EXPECT_EQ(progress->GetObject().GetComponentsInChildren<engine::ui::RoundedRect>().size(), 1u);
}

}  // namespace
}  // namespace GameTest
