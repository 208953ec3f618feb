#pragma once
// The check: the bot plays the level as it is in the document (saved or not), alone, from its
// start, in a world of its own, and reports whether it finished and in how many attempts.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/LevelDocument.h"

namespace engine {
class AssetDatabase;
class World;
}  // namespace engine

namespace editor {

// The game with the document's level as its only level: the level and a game scene that lists
// just it go in a scratch asset root searched first, so nothing under assets/ changes.
class SoloGame {
public:
    ~SoloGame();
    // Nothing, with the reason, when the level or the game scene cannot be written or loaded.
    static std::unique_ptr<SoloGame> Start(const LevelDocument& document, const std::string& assetPath,
                                           const std::vector<std::filesystem::path>& roots, std::string& error);
    engine::World& GetWorld() { return *m_world; }

private:
    SoloGame() = default;
    std::filesystem::path m_scratch;
    std::unique_ptr<engine::AssetDatabase> m_assets;
    std::unique_ptr<engine::World> m_world;
};

struct CheckReport {
    bool finished = false;
    int attempts = 0;
    double gameTime = 0.0;
    std::string error;  // why the check could not run; empty when it did
};

// assetPath names the level ("Levels/Level07"); roots are the asset folders the game uses.
CheckReport CheckLevel(const LevelDocument& document, const std::string& assetPath,
                       const std::vector<std::filesystem::path>& roots, int maxAttempts = 10);

// The asset path of a file under one of the roots ("Levels/Level07"), or empty.
std::string AssetPathOf(const std::filesystem::path& file, const std::vector<std::filesystem::path>& roots);

}  // namespace editor
