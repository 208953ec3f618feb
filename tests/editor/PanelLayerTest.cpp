// The panels' hold on closing the window: with unsaved changes the close request waits for the
// editor's question instead of reaching the engine's window.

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

}  // namespace
