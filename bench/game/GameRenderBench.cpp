// The game as a player sees it, rendered in software (llvmpipe through the offscreen driver) at
// 540 x 960 on the busiest authored level, with every effect on: the bot plays, so launches
// flash and smoke, the view shakes, the ragdoll trails and flails, captures puff dust, and wins
// throw confetti and slow time. Each iteration is one whole frame: the game's update, the
// drawing, and the wait for the drawing to finish. Reports frames per second and the slowest
// frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/render/detail/GraphicsDevice.h"
#include "game/LevelManager.h"
#include "game/bot/GameBot.h"
#include "host/Modules.h"

namespace {

constexpr int BUSIEST_LEVEL = 15;
constexpr float FRAME = 1.f / 60.f;

void BM_GameRenderedBusiestLevel(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    host::RegisterAllTypes();
    engine::Application::SetDataPath(std::filesystem::temp_directory_path().string());
    engine::Window::Options options;
    options.width = static_cast<int>(state.range(0));
    options.height = static_cast<int>(state.range(1));
    options.offscreen = true;
    std::string error;
    auto window = engine::Window::Open(options, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto prefs = std::make_shared<engine::MemoryPreferenceStore>();
    prefs->SetInt(LevelManager::PREFS_CURRENT_LEVEL, BUSIEST_LEVEL);
    engine::Preferences::Use(prefs);
    engine::AssetDatabase assets({PELL_ASSET_DIR, PELL_GENERATED_ASSET_DIR});
    auto world = std::make_unique<engine::World>();
    world->SetAssets(&assets);
    world->MakeCurrent();
    if (!world->LoadScene("Scenes/Game")) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    GameBot bot(*world);
    auto* device = engine::detail::GraphicsDevice::Current();
    auto frame = [&] {
        bot.BeforeFrame();
        world->Frame(FRAME);
        // Reading one pixel waits for the drawing, so the time includes it.
        benchmark::DoNotOptimize(device->ReadPixels({0, 0, 1, 1}));
        window->Present();
    };
    for (int i = 0; i < 30; ++i) frame();  // uploads, atlases, the start screen

    double slowest = 0.0;
    long drawCalls = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        drawCalls += world->GetSystem<engine::RenderSystem>()->GetDrawCallsLastFrame();
    }
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["slowest_frame_ms"] = slowest;
    state.counters["draw_calls_per_frame"] = static_cast<double>(drawCalls) / n;
    state.counters["level_reached"] = LevelManager::Instance() ? LevelManager::Instance()->GetCurrentLevel() : 0;
    world.reset();
}
// 2,400 frames: forty seconds of play, through launches, flights, a win and the next level; the
// tall phone size beside the one the goal is set for.
BENCHMARK(BM_GameRenderedBusiestLevel)->Args({540, 960})->Args({1080, 2400})->Iterations(2400)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
