/*
 * Holds the level in memory and writes it to the save-data store on each change, so the store is
 * read only in Init. LevelCompleted goes through SetLevel and is therefore saved in the same way.
 */
#include "toolkit/progression/GameProgressManager.h"

#include "core/facade/Pellam.h"
#include "engine/core/detail/FieldTraits.h"
#include "toolkit/progression/BucketGameplaySubmodule.h"
#include "toolkit/progression/detail/Wrapping.h"

namespace PellGameplay {

void GameProgressManager::Describe(engine::TypeBuilder<GameProgressManager>& t) {
    t.Operation("LevelCompleted", &GameProgressManager::LevelCompleted)
        .Operation("SetLevel", &GameProgressManager::SetLevel);
}

void GameProgressManager::Init() {
    m_currentLevel = PellCore::Pellam::GetInt(BucketGameplaySubmodule::PROGRESS_MANAGER_LEVEL, 0);
}

int GameProgressManager::Level() {
    // There may be no instance to ask; callers then get 0, the same value as an unsaved level.
    GameProgressManager* manager = Instance();
    return manager ? manager->m_currentLevel : 0;
}

void GameProgressManager::LevelCompleted() { SetLevel(detail::WrappingAdd(m_currentLevel, std::int32_t{1})); }

// The level is taken as given, negative values included, and is written even when it equals the
// current one.
void GameProgressManager::SetLevel(int level) {
    m_currentLevel = level;
    PellCore::Pellam::SetInt(BucketGameplaySubmodule::PROGRESS_MANAGER_LEVEL, m_currentLevel);
}

}  // namespace PellGameplay
