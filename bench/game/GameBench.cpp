// The game's own frame, headless, on the busiest authored level (the last one: four cannons, two
// on paths, one spinning), played by the player bot from the start button to the goal: the walk
// off the platform, captures, launches, flights, game overs and their reloads, the goal and the
// load of the next level. Only World::Frame is timed, not the bot. Also the cold start: a fresh
// asset database and world, the game scene loaded (audio device opened) and its first frame run.
//
// Prints, as min and median over repetitions: µs per frame of the busiest level, and the cold
// start in ms (and the first cold start of the process on its own: libraries and caches cold).
//
// Usage: game_bench [repetitions]   (default 5 plays of the level, 15 cold starts)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/World.h"
#include "game/LevelManager.h"
#include "game/bot/GameBot.h"
#include "host/Modules.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int BUSIEST_LEVEL = 15;
constexpr float FRAME = 1.f / 60.f;
constexpr int MAX_FRAMES = 60 * 600;  // a bot that cannot finish ends the run rather than hangs
constexpr int FRAMES_AFTER_GOAL = 120;  // the next level's load and its first frames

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
};

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

double Min(std::vector<double> v) { return *std::min_element(v.begin(), v.end()); }
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

struct Play {
    double usPerFrame = 0;
    int frames = 0;
    bool finished = false;
};

Play PlayBusiestLevel() {
    Game game(BUSIEST_LEVEL);
    GameBot bot(*game.world);
    auto* levels = game.world->FindObjectOfType<LevelManager>();
    double seconds = 0;
    int frames = 0, after = -1;
    while (frames < MAX_FRAMES && after < FRAMES_AFTER_GOAL) {
        bot.BeforeFrame();
        auto start = Clock::now();
        game.world->Frame(FRAME);
        seconds += Seconds(start);
        ++frames;
        if (!levels) levels = game.world->FindObjectOfType<LevelManager>();
        if (after >= 0 || (levels && levels->GetCurrentLevel() != BUSIEST_LEVEL)) ++after;
    }
    return {seconds / frames * 1e6, frames, after >= 0};
}

}  // namespace

int main(int argc, char** argv) {
    int plays = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    int colds = 3 * plays;
    RegisterTypes();

    std::vector<double> cold;
    for (int i = 0; i < colds; ++i) {
        auto start = Clock::now();
        {
            Game game(1);
            game.world->Frame(FRAME);
            cold.push_back(Seconds(start) * 1e3);
        }
    }
    std::vector<double> frame;
    Play play;
    for (int i = 0; i < plays; ++i) {
        play = PlayBusiestLevel();
        frame.push_back(play.usPerFrame);
    }
    std::printf("game busiest level (bot, %d frames%s) frame  min %8.1f us  median %8.1f us\n", play.frames,
                play.finished ? ", goal reached" : ", GOAL NOT REACHED", Min(frame), Median(frame));
    std::printf("game cold start to first frame x %d         min %8.2f ms  median %8.2f ms  first %.2f ms\n", colds,
                Min(cold), Median(cold), cold[0]);
    return play.finished ? 0 : 1;
}
