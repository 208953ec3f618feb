#include "editor/LevelCheck.h"

#include <fstream>
#include <functional>
#include <random>

#include "engine/core/AssetDatabase.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/World.h"
#include "game/LevelManager.h"
#include "game/bot/Autoplay.h"

namespace editor {

namespace {

// A folder of its own under the system's temporary folder, removed when the check ends.
struct ScratchFolder {
    std::filesystem::path path;
    ScratchFolder() {
        std::random_device random;
        path = std::filesystem::temp_directory_path() / ("pell-level-check-" + std::to_string(random()));
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

bool WriteText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

std::string AssetPathOf(const std::filesystem::path& file, const std::vector<std::filesystem::path>& roots) {
    std::error_code ec;
    const auto canonical = std::filesystem::weakly_canonical(file, ec);
    for (const auto& root : roots) {
        const auto r = std::filesystem::weakly_canonical(root, ec);
        auto relative = canonical.lexically_relative(r);
        if (relative.empty() || *relative.begin() == "..") continue;
        relative.replace_extension();
        return relative.generic_string();
    }
    return {};
}

CheckReport CheckLevel(const LevelDocument& document, const std::string& assetPath,
                       const std::vector<std::filesystem::path>& roots, int maxAttempts) {
    CheckReport report;
    if (assetPath.empty()) {
        report.error = "the file is not under the asset folders, so the game cannot load it";
        return report;
    }
    // The document and a game scene whose only level it is go in a root searched first, so the
    // game loads this level as it is now and nothing under assets/ changes.
    ScratchFolder scratch;
    engine::AssetDatabase assets(roots);
    auto game = assets.ReadJson("Scenes/Game");
    if (!game.Ok()) {
        report.error = game.ErrorText();
        return report;
    }
    engine::Json scene = game.Value();
    std::function<void(engine::Json&)> setLevels = [&](engine::Json& objects) {
        for (auto& object : objects) {
            if (object.contains("components"))
                for (auto& component : object["components"])
                    if (component.value("type", "") == "LevelManager") component["m_levels"] = engine::Json::array({assetPath});
            if (object.contains("children")) setLevels(object["children"]);
        }
    };
    setLevels(scene["objects"]);
    if (!WriteText(scratch.path / "Scenes/Game.json", scene.dump(2)) ||
        !WriteText(scratch.path / (assetPath + ".json"), FormatHouseJson(document.Root()))) {
        report.error = "cannot write the level for the check under " + scratch.path.string();
        return report;
    }
    std::vector<std::filesystem::path> checkRoots{scratch.path};
    checkRoots.insert(checkRoots.end(), roots.begin(), roots.end());
    engine::AssetDatabase checkAssets(checkRoots);

    engine::World* previous = engine::World::Current();
    {
        engine::World world;
        world.SetAssets(&checkAssets);
        world.MakeCurrent();
        engine::Preferences::SetInt(LevelManager::PREFS_CURRENT_LEVEL, 1);
        if (!world.LoadScene("Scenes/Game")) {
            report.error = "the game scene did not load with this level (the log says why)";
        } else {
            world.Frame(1.f / 60.f);
            AutoplayOptions options;
            options.maxAttempts = maxAttempts;
            const AutoplayResult result = PlayUntilLevel(world, 1, options);
            if (!result.levels.empty()) {
                report.finished = result.levels.front().finished;
                report.attempts = result.levels.front().attempts;
                report.gameTime = result.levels.front().gameTime;
            } else {
                report.error = "the bot played no level";
            }
        }
        world.SendApplicationQuit();
    }
    if (previous) previous->MakeCurrent();
    return report;
}

}  // namespace editor
