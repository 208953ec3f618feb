#include "host/FrameLoop.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/core/PreferenceStore.h"
#include "engine/core/World.h"
#include "engine/render/Window.h"

namespace host {
namespace {

struct Loop {
    engine::World* world = nullptr;
    engine::Window* window = nullptr;
    std::function<bool()> frame;
};
Loop s_loop;

void RunOneFrame(void*) {
    static bool drawn = false;
    const bool more = s_loop.frame();
    if (!drawn) {
        drawn = true;
        EM_ASM({ if (Module.pellFirstFrame) Module.pellFirstFrame(); });
    }
    if (!more) {
        emscripten_cancel_main_loop();
        EM_ASM({ if (Module.pellStopped) Module.pellStopped(); });
    }
}

// The browser stops calling the frame while the page is hidden, so the platform's own events
// for it would only be handled once the page is back. The pause is sent now instead, through
// the window's event path so that the pause state stays one.
EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    SDL_Event e{};
    e.type = event->hidden ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
    SDL_PushEvent(&e);
    if (s_loop.window) s_loop.window->PumpEvents(*s_loop.world);
    else s_loop.world->SendApplicationPause(event->hidden);
    if (event->hidden) engine::Preferences::Save();
    // Music and effects stop with the page: Web Audio would play on without the frame loop.
    EM_ASM(
        {
            if (Module.pellVisibilityChanged) Module.pellVisibilityChanged($0);
            if (typeof AL !== 'undefined')
                for (var id in AL.contexts) {
                    var ctx = AL.contexts[id].audioCtx;
                    ($0 ? ctx.suspend() : ctx.resume()).catch(function() {});
                }
        },
        event->hidden);
    return EM_TRUE;
}

}  // namespace

void RunFrameLoop(engine::World& world, engine::Window* window, const std::function<bool()>& frame) {
    s_loop = {&world, window, frame};
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibilityChange);
    EM_ASM({ if (Module.pellStarted) Module.pellStarted(); });
    // 0: at the display's refresh rate. true: unwinds main here, leaving its objects alive.
    emscripten_set_main_loop_arg(RunOneFrame, nullptr, 0, true);
}

}  // namespace host
