#pragma once
// A level opened alone has no game around it, but its colours come from the game: each Recolour
// asks the scene's palette manager for the palette of the current level number. The authoring
// view builds, before the level, the game scene's palette manager and a stand-in for its level
// manager that answers that level's number, so the level shows the colours the game gives it.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/TypeRegistry.h"

namespace engine {
class AssetDatabase;
}

namespace editor {

class GameColours {
public:
    // Reads the palette manager and the level list from the game scene ("Scenes/Game"); without
    // them (another project, a damaged scene) Reason() says why and Build gives nothing.
    GameColours(engine::AssetDatabase& assets, const std::string& gameScene);
    const std::string& Reason() const { return m_reason; }

    // The number the game gives a level file: its place in the level manager's m_levels, from 1;
    // 1 for a level the game does not list (a new one).
    int LevelNumber(const std::filesystem::path& levelFile) const;
    // The object to make live before the level (nothing, with the reason logged, when it cannot be built).
    std::shared_ptr<engine::SceneObject> Build(int levelNumber) const;

private:
    engine::AssetDatabase& m_assets;
    std::string m_gameScene;
    engine::Json m_managers;                    // { "objects": [ the palette manager's object ] }
    std::vector<std::filesystem::path> m_levels;  // the files of m_levels, in order
    std::string m_reason;
};

}  // namespace editor
