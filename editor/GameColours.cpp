/*
 * The constructor reads the game scene once and keeps two things from it: a copy of the first
 * palette manager entry, wrapped as a one-object scene, and the ordered list of level files.
 * LevelNumber turns a file into its place in that list, and Build makes a new object from the kept
 * scene on each call and writes the number into a level manager beside the palettes. A failed read
 * leaves a reason, which makes Build return null.
 */
#include "editor/GameColours.h"

#include <functional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/LevelManager.h"

namespace editor {

namespace {

// Answers the level number and nothing else: no stored progress read or written, no level
// created, no game events followed (the game a check runs beside the editor sends them too).
class LevelNumberStandIn : public LevelManager {
public:
    // The qualified call goes past LevelManager's own OnCreate to the singleton base.
    void OnCreate() override { PellCore::MonoSingleton<LevelManager>::OnCreate(); }
    void OnFirstFrame() override {}
    void OnDestroy() override { PellCore::BaseBehaviour::OnDestroy(); }
};

// The first component entry of a type in a scene's objects, depth first.
const engine::Json* FindComponent(const engine::Json& objects, const std::string& type, int depth = 0) {
    // Anything but an array gives null, so the recursion can pass "children" on without checking
    // its type.
    if (!objects.is_array() || depth > engine::MAX_OBJECT_DEPTH) return nullptr;
    for (const auto& object : objects) {
        if (!object.is_object()) continue;
        if (object.contains("components") && object["components"].is_array())
            for (const auto& c : object["components"])
                if (c.is_object() && c.value("type", "") == type) return &c;
        if (object.contains("children"))
            if (const engine::Json* found = FindComponent(object["children"], type, depth + 1)) return found;
    }
    // A found pointer leads into the JSON the caller passed, so it lasts only as long as that
    // does.
    return nullptr;
}

}  // namespace

GameColours::GameColours(engine::AssetDatabase& assets, const std::string& gameScene) : m_assets(assets), m_gameScene(gameScene) {
    auto scene = assets.ReadJson(gameScene);
    if (!scene.Ok()) {
        m_reason = scene.ErrorText();
        return;
    }
    // A copy that must outlive both FindComponent results below, which point into it.
    const engine::Json objects = scene.Value().value("objects", engine::Json::array());
    const engine::Json* palettes = FindComponent(objects, "ProjectPaletteManager");
    if (!palettes) {
        m_reason = gameScene + ": no ProjectPaletteManager";
        return;
    }
    engine::Json object = {{"name", "GameColours"}, {"components", engine::Json::array({*palettes})}};
    m_managers = {{"objects", engine::Json::array({std::move(object)})}};
    if (const engine::Json* levels = FindComponent(objects, "LevelManager"); levels && levels->contains("m_levels") &&
                                                                             (*levels)["m_levels"].is_array())
        for (const auto& level : (*levels)["m_levels"]) {
            const auto file = level.is_string() ? assets.Resolve(level.get<std::string>(), {".json"}) : std::nullopt;
            // A name that does not resolve still takes a slot, as an empty path, so the later
            // levels keep their numbers: with the second of three missing, the third is still 3.
            m_levels.push_back(file.value_or(std::filesystem::path()));
        }
}

int GameColours::LevelNumber(const std::filesystem::path& levelFile) const {
    for (std::size_t i = 0; i < m_levels.size(); ++i) {
        std::error_code ec;
        // Compares the files on disk, so different spellings of one path match. With ec, a file
        // that cannot be examined counts as no match instead of throwing.
        if (!m_levels[i].empty() && std::filesystem::equivalent(m_levels[i], levelFile, ec)) return static_cast<int>(i) + 1;
    }
    return 1;
}

std::shared_ptr<engine::SceneObject> GameColours::Build(int levelNumber) const {
    if (!m_reason.empty()) return nullptr;
    auto built = m_assets.BuildObjects(m_managers, m_gameScene);
    if (!built.Ok() || built.Value().size() != 1) {
        engine::Log::Error("the game's palettes cannot be built for the level's colours: " + built.ErrorText());
        return nullptr;
    }
    std::shared_ptr<engine::SceneObject> root = built.Value().front();
    LevelManager* stand = root->AddComponent<LevelNumberStandIn>();
    // The level number is a described field (its setter is the level manager's own business).
    const engine::TypeInfo* type = engine::TypeRegistry::Get().FindByType(typeid(LevelManager));
    const engine::FieldInfo* field = type ? type->FindField("m_currentLevel") : nullptr;
    engine::LoadContext context;
    // The reader returns an error text, empty on success. ObjectOf gives it the address that
    // matches the LevelManager description.
    if (!field || !field->read(levelNumber, type->ObjectOf(stand), context).empty()) {
        engine::Log::Error("the level number cannot be given to the game's palettes");
        return nullptr;
    }
    return root;
}

}  // namespace editor
