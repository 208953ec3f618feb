/*
 * Static shortcuts that look up the current world on each call and do nothing when there is none.
 * Loading and unloading by name first go through IsSceneValid, which needs the name to resolve to
 * a .json asset.
 */
#include "toolkit/motion/SceneHelper.h"

#include "engine/core/AssetDatabase.h"

namespace PellGameplay {

void SceneHelper::ReloadScene() {
    engine::World* world = engine::World::Current();
    if (!world) return;
    const engine::SceneInfo* active = world->GetScene(world->GetActiveSceneId());
    if (!active) return;
    std::string name = active->path;  // the scene record goes away with the reload
    world->LoadScene(name, engine::SceneLoadMode::REPLACE);
}

bool SceneHelper::IsSceneValid(const std::string& m_name) {
    engine::World* world = engine::World::Current();
    if (!world || !world->GetAssets() || m_name.empty()) return false;
    return world->GetAssets()->Resolve(m_name, {".json"}).has_value();
}

bool SceneHelper::LoadSceneByName(const std::string& m_name, engine::SceneLoadMode mode) {
    if (!IsSceneValid(m_name)) return false;
    // The world needs no null check here, since IsSceneValid has already returned false without
    // one.
    return engine::World::Current()->LoadScene(m_name, mode);
}

bool SceneHelper::UnloadScene(const std::string& m_name) {
    engine::World* world = engine::World::Current();
    return world && IsSceneValid(m_name) && world->UnloadScene(m_name);
}

}  // namespace PellGameplay
