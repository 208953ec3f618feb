// The host program: parses the host options, sets up the data folder, the preference store and
// the assets, loads the first scene and runs the frame loop.

#include <SDL.h>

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
    bool headless = options->headless;
    if (scene.empty()) {
        scene = host::GameStartScene();
        if (scene.empty()) {
            scene = "Scenes/Smoke";
            std::printf("play: there is no game scene yet; running the engine's smoke scene headless\n");
            headless = true;
        }
    }
    if (!headless) {
        std::printf("play: this build has no window yet; running headless\n");
        headless = true;
    }
    engine::Application::SetHeadless(headless);

    engine::AssetDatabase assets({PELL_ASSET_DIR, PELL_GENERATED_ASSET_DIR});
    auto world = std::make_unique<engine::World>();
    world->SetAssets(&assets);
    world->MakeCurrent();
    if (!world->LoadScene(scene)) {
        std::fprintf(stderr, "play: cannot start: the scene %s did not load\n", scene.c_str());
        return 1;
    }

    long frames = 0;
    const float frameTime = 1.f / 60.f;
    while (!engine::Application::QuitRequested() && (!options->frames || frames < *options->frames)) {
        world->Frame(frameTime);
        ++frames;
        if (!options->frames && frames >= 600) break;  // headless without --frames: ten seconds of game time
    }
    world->SendApplicationQuit();
    engine::Preferences::Save();
    world.reset();
    std::printf("play: ran %ld frames of %s\n", frames, scene.c_str());
    return 0;
}
