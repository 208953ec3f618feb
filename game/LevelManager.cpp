#include "game/LevelManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/World.h"
#include "engine/core/detail/FieldTraits.h"
#include "game/GameplayEvents.h"

void LevelManager::Describe(engine::TypeBuilder<LevelManager>& t) {
    t.Field("m_levels", &LevelManager::m_levels)
        .Field("m_levelRepeatBuffer", &LevelManager::m_levelRepeatBuffer)
        .Field("m_activeLevel", &LevelManager::m_activeLevel)
        .Field("m_currentLevel", &LevelManager::m_currentLevel)
        .Operation("LoadNextLevel", &LevelManager::LoadNextLevel)
        .Operation("ResetCurrentLevel", &LevelManager::ResetCurrentLevel)
        .Operation("ClearLastLevel", &LevelManager::ClearLastLevel);
}

// Replaces the singleton's creation handler: the first read of Instance() registers this one.
void LevelManager::OnCreate() {
    SetupRepeats();
    GameplayEvents::GameStarted += GameplayEvents::BasicDelegate(this, &LevelManager::OnGameStarted);
    GameplayEvents::LevelComplete += GameplayEvents::BasicDelegate(this, &LevelManager::OnLevelComplete);
}

void LevelManager::OnFirstFrame() { LoadNextLevel(m_currentLevel); }

void LevelManager::OnDestroy() {
    GameplayEvents::GameStarted -= GameplayEvents::BasicDelegate(this, &LevelManager::OnGameStarted);
    GameplayEvents::LevelComplete -= GameplayEvents::BasicDelegate(this, &LevelManager::OnLevelComplete);
    MonoSingleton::OnDestroy();
}

void LevelManager::SetupRepeats() {
    if (engine::Preferences::HasKey(PREFS_CURRENT_LEVEL)) {
        m_currentLevel = engine::Preferences::GetInt(PREFS_CURRENT_LEVEL);
        if (m_currentLevel < 1) {
            engine::Log::Error("LevelManager: the stored \"" + std::string(PREFS_CURRENT_LEVEL) + "\" is " +
                                   std::to_string(m_currentLevel) + "; starting again from level 1",
                               &GetObject());
            m_currentLevel = 1;
            engine::Preferences::SetInt(PREFS_CURRENT_LEVEL, m_currentLevel);
        }
    } else {
        m_currentLevel = 1;
        engine::Preferences::SetInt(PREFS_CURRENT_LEVEL, m_currentLevel);
    }
    if (m_levels.empty()) {
        engine::Log::Error("LevelManager: m_levels is empty; no level can be loaded", &GetObject());
    } else if (m_levelRepeatBuffer < 1) {
        engine::Log::Error("LevelManager: m_levelRepeatBuffer is " + std::to_string(m_levelRepeatBuffer) +
                               " but must be at least 1; no levels are repeated",
                           &GetObject());
    } else {
        const auto n = static_cast<std::int64_t>(m_levels.size());
        if (m_currentLevel >= n - 1)
            for (std::int64_t i = 0; i < m_currentLevel + 1 - n; ++i) AddRepeatLevel();
    }
    engine::Preferences::Save();
}

void LevelManager::AddRepeatLevel() {
    // Only reached with at least one entry and a buffer of at least 1 (checked by SetupRepeats).
    if (m_levels.empty() || m_levelRepeatBuffer < 1) return;
    const auto index = static_cast<std::int64_t>(m_levels.size()) - m_levelRepeatBuffer;
    m_levels.push_back(m_levels[index < 0 ? 0 : static_cast<std::size_t>(index)]);
}

void LevelManager::LoadNextLevel(std::int32_t level) {
    CancelPendingReload();
    ClearLastLevel();
    CreateLevel(level);
}

void LevelManager::CreateLevel(std::int32_t level) {
    if (level < 1 || static_cast<std::size_t>(level) > m_levels.size() || !m_levels[level - 1]) {
        engine::Log::Error("LevelManager: m_levels has no template for level " + std::to_string(level),
                           &GetObject());
        return;
    }
    engine::SceneObject* root = GetWorld()->Instantiate(*m_levels[level - 1]);
    Level* created = root->GetComponent<Level>();
    if (!created) {
        engine::Log::Error("LevelManager: the template of level " + std::to_string(level) + " (" +
                               m_levels[level - 1]->GetAssetPath() + ") has no Level on its root",
                           &GetObject());
        GetWorld()->Destroy(root);
        return;
    }
    m_activeLevel = engine::MakeRef(created);
    created->InitialiseLevel();
    GameplayEvents::SendLevelLoaded();
}

void LevelManager::ResetCurrentLevel() {
    CancelPendingReload();
    m_pendingReload = StartRoutine(DelayLoadNewLevel(m_currentLevel));
}

// A second load or reload during the gap replaces the pending one, so only one level is created.
void LevelManager::CancelPendingReload() {
    if (m_pendingReload) StopRoutine(m_pendingReload);
    m_pendingReload = {};
}

engine::Routine LevelManager::DelayLoadNewLevel(std::int32_t level) {
    ClearLastLevel();
    co_await engine::WaitSeconds(RELOAD_DELAY);
    m_pendingReload = {};
    CreateLevel(level);
}

void LevelManager::ClearLastLevel() {
    Level* level = m_activeLevel.Get();
    if (!level) return;
    level->CleanLevel();
    GetWorld()->Destroy(&level->GetObject());
    m_activeLevel.Reset();
}

LevelStatus LevelManager::GetCurrentLevelStatus() const {
    Level* level = m_activeLevel.Get();
    return level ? level->CurrentLevelStatus() : LevelStatus::IDLE;
}

engine::Transform* LevelManager::GetLevelTransform() const {
    Level* level = m_activeLevel.Get();
    return level ? &level->GetTransform() : nullptr;
}

void LevelManager::OnGameStarted() {
    if (Level* level = m_activeLevel.Get()) level->LevelStarted();
}

void LevelManager::OnLevelComplete() {
    ++m_currentLevel;
    engine::Preferences::SetInt(PREFS_CURRENT_LEVEL, m_currentLevel);
    engine::Preferences::Save();
    if (m_currentLevel >= static_cast<std::int64_t>(m_levels.size()) - 1) AddRepeatLevel();
    if (Level* level = m_activeLevel.Get()) level->SetLevelCompleteStateCompelte();
}
