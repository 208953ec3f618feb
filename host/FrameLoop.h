#pragma once
// The host's frame loop. On the desktop it is a plain loop that returns when the frame says
// stop. In a browser the page owns the loop: the browser calls the frame once per display
// refresh, and RunFrameLoop does not return to its caller (main's locals stay in place, since
// the wasm stack is left as it is). There the page's visibility is also the application's
// pause: hiding the tab pauses the world at once (so it saves) and the stored data is synced.

#include <functional>

namespace engine {
class Window;
class World;
}  // namespace engine

namespace host {

// frame runs one frame and returns false to stop. window may be null (headless).
void RunFrameLoop(engine::World& world, engine::Window* window, const std::function<bool()>& frame);

}  // namespace host
