// The host program: parses the host options, sets up the data folder, the preference store and
// the assets, loads the first scene and runs the frame loop.

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "game/bot/Autoplay.h"
#include "game/bot/GameBot.h"
#include "host/FrameLoop.h"
#include "host/FrameStatsOverlay.h"
#include "host/HostOptions.h"
#include "host/Modules.h"

namespace {

std::string DefaultDataDir() {
    char* pref = SDL_GetPrefPath("Pell", "CannonRagdoll");
    std::string dir = pref ? pref : ".";
    SDL_free(pref);
    return dir;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = host::ParseHostOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "play: %s\n%s", error.c_str(), host::HostUsage());
        return 2;
    }
    if (options->help) {
        std::fputs(host::HostUsage(), stdout);
        return 0;
    }

    std::string dataDir = options->dataDir.empty() ? DefaultDataDir() : options->dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "play: cannot use the data folder %s: %s\n", dataDir.c_str(), ec.message().c_str());
        return 1;
    }
    engine::Application::SetDataPath(dataDir);
    engine::Preferences::Use(
        std::make_shared<engine::FilePreferenceStore>(std::filesystem::path(dataDir) / "preferences.json"));

    host::RegisterAllTypes();

    std::string scene = options->scene;
    if (scene.empty()) {
        scene = host::GameStartScene();
        if (scene.empty()) {
            scene = "Scenes/Smoke";
            std::printf("play: there is no game scene yet; running the engine's smoke scene\n");
        }
    }

    // A screenshot renders offscreen, so it needs no display; otherwise a window is opened when
    // a display exists, and the run is headless when none does.
    const bool offscreen = !options->screenshot.empty();
    if (offscreen && !options->frames) options->frames = 1;
    bool headless = options->headless && !offscreen;
    std::unique_ptr<engine::Window> window;
    if (!headless) {
        if (!offscreen && !engine::Window::DisplayAvailable()) {
            std::printf("play: no display found; running headless\n");
            headless = true;
        } else {
            engine::Window::Options windowOptions;
            windowOptions.width = options->width;
            windowOptions.height = options->height;
            windowOptions.offscreen = offscreen;
            std::string windowError;
            window = engine::Window::Open(windowOptions, windowError);
            if (!window) {
                if (offscreen) {
                    std::fprintf(stderr, "play: cannot render the screenshot: %s\n", windowError.c_str());
                    return 1;
                }
                std::printf("play: %s; running headless\n", windowError.c_str());
                headless = true;
            }
        }
    }
    if (!window) engine::Screen::SetSize(options->width, options->height);
    engine::Application::SetHeadless(headless);

    engine::AssetDatabase assets({PELL_ASSET_DIR, PELL_GENERATED_ASSET_DIR});
    auto world = std::make_unique<engine::World>();
    world->SetAssets(&assets);
    world->MakeCurrent();
    if (!world->LoadScene(scene)) {
        std::fprintf(stderr, "play: cannot start: the scene %s did not load\n", scene.c_str());
        return 1;
    }

    if (window) host::FrameStatsOverlay::Create(*world);

    if (options->untilLevel) {
        // The bot's own loop: fixed frame time, as fast as the machine runs, until the level is done.
        int code = RunAutoplay(*world, *options->untilLevel, stdout);
        world->SendApplicationQuit();
        engine::Preferences::Save();
        world.reset();
        return code;
    }
    std::unique_ptr<GameBot> bot;
    if (options->autoplay) bot = std::make_unique<GameBot>(*world);

    long frames = 0;
    const float fixedFrameTime = 1.f / 60.f;
    // A real window runs on the clock; offscreen and headless runs step 1/60 s per frame so they
    // give the same result on every machine.
    const bool realTime = window && !offscreen;
    auto last = std::chrono::steady_clock::now();
    int failed = 0;
    host::RunFrameLoop(*world, window.get(), [&]() -> bool {
        if (engine::Application::QuitRequested() || (options->frames && frames >= *options->frames)) return false;
        if (window) {
            window->PumpEvents(*world);
            if (window->CloseRequested()) return false;
        }
        float frameTime = fixedFrameTime;
        if (realTime) {
            auto now = std::chrono::steady_clock::now();
            frameTime = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        if (bot) bot->BeforeFrame();
        world->Frame(frameTime);
        ++frames;
        const bool lastFrame = options->frames && frames >= *options->frames;
        if (window && offscreen && lastFrame) {
            std::string shotError;
            if (!window->SaveScreenshot(options->screenshot, shotError)) {
                std::fprintf(stderr, "play: %s\n", shotError.c_str());
                failed = 1;
                return false;
            }
            std::printf("play: wrote %s (%dx%d)\n", options->screenshot.c_str(), window->GetWidth(), window->GetHeight());
        }
        if (window) window->Present();
        if (!window && !options->frames && frames >= 600) return false;  // headless without --frames: ten seconds of game time
        return true;
    });
    if (failed) return failed;
    if (offscreen && frames == 0) {
        std::fprintf(stderr, "play: no frame was drawn, so there is no screenshot\n");
        return 1;
    }
    world->SendApplicationQuit();
    engine::Preferences::Save();
    world.reset();
    window.reset();
    std::printf("play: ran %ld frames of %s\n", frames, scene.c_str());
    return 0;
}
