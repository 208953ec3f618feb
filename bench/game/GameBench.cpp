// The game's own frame, headless, on the busiest authored level (the last one: four cannons, two
// on paths, one spinning): physics steps, every component and routine, the UI. Also the cold
// start: a fresh asset database and world, the game scene loaded and its first frame run.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/World.h"
#include "engine/ui/Selectable.h"
#include "game/LevelManager.h"
#include "host/Modules.h"
#include "screens/ScreenManager.h"

namespace {

constexpr int BUSIEST_LEVEL = 15;
constexpr float FRAME = 1.f / 60.f;

// The game scene starts with the start-up object and its services, so everything is registered;
// their log files go to a temporary folder, and sound goes to OpenAL's silent device, as in a
// headless run on a machine without a sound card.
void RegisterTypes() {
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    host::RegisterAllTypes();
    engine::Application::SetDataPath(std::filesystem::temp_directory_path().string());
}

struct Game {
    engine::AssetDatabase assets{{PELL_ASSET_DIR, PELL_GENERATED_ASSET_DIR}};
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    explicit Game(int level) {
        auto prefs = std::make_shared<engine::MemoryPreferenceStore>();
        prefs->SetInt(LevelManager::PREFS_CURRENT_LEVEL, level);
        engine::Preferences::Use(prefs);
        world->SetAssets(&assets);
        world->MakeCurrent();
        world->LoadScene("Scenes/Game");
    }
    void PressStart() {
        UI::Screen* screen = UI::ScreenManager::Instance()->GetCurrentScreen();
        if (auto* t = screen ? screen->GetTransform().Find("StartButton") : nullptr)
            t->GetObject().GetComponent<engine::ui::Button>()->Click();
    }
};

void BM_GameFrameBusiestLevel(benchmark::State& state) {
    RegisterTypes();
    Game game(BUSIEST_LEVEL);
    game.world->Frame(FRAME);
    game.PressStart();
    for (auto _ : state) game.world->Frame(FRAME);
    state.counters["ns_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GameFrameBusiestLevel)->Unit(benchmark::kMicrosecond);

void BM_ColdStartToFirstFrame(benchmark::State& state) {
    RegisterTypes();
    for (auto _ : state) {
        Game game(1);
        game.world->Frame(FRAME);
        benchmark::DoNotOptimize(game.world.get());
    }
}
BENCHMARK(BM_ColdStartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
