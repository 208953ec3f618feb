// The game's frame on the busiest level, as bench/game/GameBench.cpp runs it, in a plain program
// that builds for the desktop and for the browser alike, so that bench/web/run.mjs can time the
// same work in both and give their ratio. Prints "ns_per_frame N".
//
//   game_frame_bench [frames]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/World.h"
#include "engine/ui/Selectable.h"
#include "game/LevelManager.h"
#include "host/Modules.h"
#include "screens/ScreenManager.h"

namespace {

constexpr int BUSIEST_LEVEL = 15;  // the last authored level: four cannons, two on paths, one spinning
constexpr float FRAME = 1.f / 60.f;

}  // namespace

int main(int argc, char** argv) {
    const long frames = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 600;
    if (frames <= 0 || frames > 1000000) {
        std::fprintf(stderr, "game_frame_bench: the frame count must be from 1 to 1000000\n");
        return 2;
    }
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    host::RegisterAllTypes();
    engine::Application::SetDataPath(std::filesystem::temp_directory_path().string());
    engine::AssetDatabase assets{{PELL_ASSET_DIR, PELL_GENERATED_ASSET_DIR}};
    auto world = std::make_unique<engine::World>();
    auto prefs = std::make_shared<engine::MemoryPreferenceStore>();
    prefs->SetInt(LevelManager::PREFS_CURRENT_LEVEL, BUSIEST_LEVEL);
    engine::Preferences::Use(prefs);
    world->SetAssets(&assets);
    world->MakeCurrent();
    if (!world->LoadScene("Scenes/Game")) {
        std::fprintf(stderr, "game_frame_bench: the game scene did not load\n");
        return 1;
    }
    world->Frame(FRAME);
    UI::Screen* screen = UI::ScreenManager::Instance()->GetCurrentScreen();
    if (auto* t = screen ? screen->GetTransform().Find("StartButton") : nullptr)
        t->GetObject().GetComponent<engine::ui::Button>()->Click();
    // A second of play first, so that the level is under way.
    for (int i = 0; i < 60; ++i) world->Frame(FRAME);
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < frames; ++i) world->Frame(FRAME);
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    std::printf("ns_per_frame %.0f\n", ns / static_cast<double>(frames));
    world.reset();
    return 0;
}
