// A long autoplay run's memory: the bot plays N levels headless (default 5,000; the first
// argument sets it) and the heap in use is read after warm-up and at the end. One line:
//   autoplay soak: 5000 levels, heap 7.16 MB after level 250, 7.17 MB at the end, growth 0.1 KB per 100 levels
// A run of 5,000 levels takes several minutes.

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/World.h"
#include "game/bot/Autoplay.h"
#include "host/Modules.h"

int main(int argc, char** argv) {
    const int levels = argc > 1 ? std::max(500, std::atoi(argv[1])) : 5000;
    constexpr int WARM_UP = 250;
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    host::RegisterAllTypes();
    const auto data = std::filesystem::temp_directory_path() / "pell_autoplay_soak";
    std::filesystem::create_directories(data);
    engine::Application::SetDataPath(data.string());
    engine::Preferences::Use(std::make_shared<engine::MemoryPreferenceStore>());

    engine::AssetDatabase assets({PELL_ASSET_DIR, PELL_GENERATED_ASSET_DIR});
    auto world = std::make_unique<engine::World>();
    world->SetAssets(&assets);
    world->MakeCurrent();
    if (!world->LoadScene("Scenes/Game")) return 1;

    std::size_t warm = 0;
    AutoplayOptions options;
    options.keepLevels = false;
    options.levelEnded = [&](const AutoplayLevelResult& level) {
        if (level.level == WARM_UP) warm = mallinfo2().uordblks;
    };
    const AutoplayResult result = PlayUntilLevel(*world, levels, options);
    const std::size_t end = mallinfo2().uordblks;
    if (!result.allFinished) {
        std::printf("autoplay soak: the bot did not finish level %d\n", result.levelsPlayed);
        return 1;
    }
    const double growth = (static_cast<double>(end) - static_cast<double>(warm)) / (levels - WARM_UP) * 100.0;
    std::printf("autoplay soak: %d levels, heap %.2f MB after level %d, %.2f MB at the end, growth %.1f KB per 100 levels\n",
                levels, warm / 1e6, WARM_UP, end / 1e6, growth / 1e3);
    return 0;
}
