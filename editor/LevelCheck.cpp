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

SoloGame::~SoloGame() {
    if (m_world) m_world->SendApplicationQuit();
    m_world.reset();
    std::error_code ignored;
    std::filesystem::remove_all(m_scratch, ignored);
}

std::unique_ptr<SoloGame> SoloGame::Start(const LevelDocument& document, const std::string& assetPath,
                                          const std::vector<std::filesystem::path>& roots, std::string& error) {
    if (assetPath.empty()) {
        error = "the file is not under the asset folders, so the game cannot load it";
        return nullptr;
    }
    engine::AssetDatabase assets(roots);
    auto game = assets.ReadJson("Scenes/Game");
    if (!game.Ok()) {
        error = game.ErrorText();
        return nullptr;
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

    std::unique_ptr<SoloGame> solo(new SoloGame);
    std::random_device random;
    solo->m_scratch = std::filesystem::temp_directory_path() / ("pell-solo-level-" + std::to_string(random()));
    if (!WriteText(solo->m_scratch / "Scenes/Game.json", scene.dump(2)) ||
        !WriteText(solo->m_scratch / (assetPath + ".json"), FormatHouseJson(document.Root()))) {
        error = "cannot write the level under " + solo->m_scratch.string();
        return nullptr;
    }
    std::vector<std::filesystem::path> soloRoots{solo->m_scratch};
    soloRoots.insert(soloRoots.end(), roots.begin(), roots.end());
    solo->m_assets = std::make_unique<engine::AssetDatabase>(soloRoots);
    solo->m_world = std::make_unique<engine::World>();
    solo->m_world->SetAssets(solo->m_assets.get());
    solo->m_world->MakeCurrent();
    engine::Preferences::SetInt(LevelManager::PREFS_CURRENT_LEVEL, 1);
    if (!solo->m_world->LoadScene("Scenes/Game")) {
        error = "the game scene did not load with this level (the log says why)";
        return nullptr;
    }
    return solo;
}

CheckReport CheckLevel(const LevelDocument& document, const std::string& assetPath,
                       const std::vector<std::filesystem::path>& roots, int maxAttempts) {
    CheckReport report;
    engine::World* previous = engine::World::Current();
    {
        auto solo = SoloGame::Start(document, assetPath, roots, report.error);
        if (solo) {
            engine::World& world = solo->GetWorld();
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
    }
    if (previous) previous->MakeCurrent();
    return report;
}

}  // namespace editor
