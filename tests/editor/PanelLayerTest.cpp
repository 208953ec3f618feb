// The panels' hold on closing the window: with unsaved changes the close request waits for the
// editor's question instead of reaching the engine's window. And the editor's letter keys.

#include <SDL.h>

#include "editor/backend/PanelLayer.h"
#include "tests/engine/render/OffscreenFixture.h"

namespace {

class PanelLayerTest : public engine::testing::OffscreenFixture {};

TEST_F(PanelLayerTest, ACloseRequestIsHeldOnlyWhileAsked) {
    OpenWindow(320, 240);
    editor::PanelLayer panels;
    bool unsaved = true;
    panels.HoldCloseWhile([&unsaved] { return unsaved; });
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 0);  // filtered out: held for the editor
    window->PumpEvents(f.world);
    EXPECT_FALSE(window->CloseRequested());
    EXPECT_TRUE(panels.TakeCloseRequest());
    EXPECT_FALSE(panels.TakeCloseRequest());  // taken once

    unsaved = false;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    window->PumpEvents(f.world);
    EXPECT_TRUE(window->CloseRequested());
    EXPECT_FALSE(panels.TakeCloseRequest());
}

// The panels' key table is indexed by key position, where 'P' (80) is the left arrow: a letter
// key is found by the letter it types.
TEST_F(PanelLayerTest, ALetterKeyIsTheKeyThatTypesIt) {
    OpenWindow(320, 240);
    editor::PanelLayer panels;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_GetScancodeFromKey(SDLK_d);
    key.key.keysym.sym = SDLK_d;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    window->PumpEvents(f.world);
    panels.BeginFrame(1.f / 60.f);
    EXPECT_TRUE(editor::PanelLayer::LetterPressed('D'));
    EXPECT_FALSE(editor::PanelLayer::LetterPressed('P'));
    panels.EndFrame(320, 240);

    key.key.keysym.scancode = SDL_SCANCODE_LEFT;
    key.key.keysym.sym = SDLK_LEFT;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    window->PumpEvents(f.world);
    panels.BeginFrame(1.f / 60.f);
    EXPECT_FALSE(editor::PanelLayer::LetterPressed('P'));
    EXPECT_FALSE(editor::PanelLayer::LetterPressed('D'));  // still down, not pressed again
    panels.EndFrame(320, 240);
}

}  // namespace
