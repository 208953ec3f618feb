/*
 * Keeps one active level and the number of the level to play, and turns that number into a
 * template. Levels are made in CreateLevel, reached directly from LoadNextLevel or after a wait
 * from DelayLoadNewLevel; on both paths a pending reload is cancelled and the old level cleared
 * first. Completing a level only raises and stores the number, and the next level appears when a
 * load or reset is asked for. Level numbers count from 1 and m_levels from 0; CreateLevel converts
 * between them.
 */
#include "game/LevelManager.h"

#include <algorithm>
#include <limits>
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

// Loading sends LevelLoaded, so leaving it to the first frame gives other components the chance to
// subscribe in their OnCreate.
void LevelManager::OnFirstFrame() { LoadNextLevel(m_currentLevel); }

void LevelManager::OnDestroy() {
    GameplayEvents::GameStarted -= GameplayEvents::BasicDelegate(this, &LevelManager::OnGameStarted);
    GameplayEvents::LevelComplete -= GameplayEvents::BasicDelegate(this, &LevelManager::OnLevelComplete);
    // This override hides the singleton's own handler, which therefore has to be called by name.
    MonoSingleton::OnDestroy();
}

void LevelManager::SetupRepeats() {
    // Each branch leaves m_currentLevel at 1 or more, which LevelCount needs: it casts the number
    // to an unsigned type, where a negative one would become huge.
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
    }
    engine::Preferences::Save();
}

// Needs a non-negative index, at least one authored entry and a buffer of at least 1, which is
// also the divisor.
std::size_t LevelManager::AuthoredIndexOf(std::int64_t index, std::size_t authored, std::int32_t buffer) {
    const auto n = static_cast<std::int64_t>(authored);
    if (index < n) return static_cast<std::size_t>(index);
    // Entry i >= n copies entry i - B (or the first): step back by whole buffers until the index
    // lands among the authored entries, or before the first.
    const std::int64_t steps = (index - n) / buffer + 1;
    // With 5 authored entries and a buffer of 2, index 5 takes 1 step to 3, index 6 takes 1 step
    // to 4 and index 7 takes 2 steps to 3, so the last two entries alternate. With a buffer of 8,
    // index 5 lands on -3 and plays entry 0.
    const std::int64_t landed = index - steps * buffer;
    return landed < 0 ? 0 : static_cast<std::size_t>(landed);
}

std::size_t LevelManager::LevelCount() const {
    if (!Repeats()) return m_levels.size();
    // With 5 authored levels, level 3 gives 5 entries and level 9 gives 10. The cast comes before
    // the addition so that the largest level number does not overflow.
    return std::max(m_levels.size(), static_cast<std::size_t>(m_currentLevel) + 1);
}

const engine::Template* LevelManager::LevelTemplate(std::size_t index) const {
    // This test also guards the last line: an index past the authored entries gets through only
    // when levels repeat, so the buffer is at least 1 there.
    if (index >= LevelCount()) return nullptr;
    if (index < m_levels.size()) return m_levels[index].get();
    return m_levels[AuthoredIndexOf(static_cast<std::int64_t>(index), m_levels.size(), m_levelRepeatBuffer)].get();
}

void LevelManager::LoadNextLevel(std::int32_t level) {
    CancelPendingReload();
    ClearLastLevel();
    CreateLevel(level);
}

void LevelManager::CreateLevel(std::int32_t level) {
    // The number is tested before the subtraction, because level 0 would wrap round to a huge
    // unsigned index.
    const engine::Template* levelTemplate = level < 1 ? nullptr : LevelTemplate(static_cast<std::size_t>(level) - 1);
    if (!levelTemplate) {
        engine::Log::Error("LevelManager: m_levels has no template for level " + std::to_string(level),
                           &GetObject());
        return;
    }
    engine::SceneObject* root = GetWorld()->Instantiate(*levelTemplate);
    Level* created = root->GetComponent<Level>();
    if (!created) {
        engine::Log::Error("LevelManager: the template of level " + std::to_string(level) + " (" +
                               levelTemplate->GetAssetPath() + ") has no Level on its root",
                           &GetObject());
        // m_activeLevel can only refer to a Level, so a root left without one could never be
        // removed by ClearLastLevel.
        GetWorld()->Destroy(root);
        return;
    }
    // Set before the level is initialised and announced, so LevelLoaded handlers that ask for the
    // active level get the new one.
    m_activeLevel = engine::MakeRef(created);
    created->InitialiseLevel();
    GameplayEvents::SendLevelLoaded();
}

void LevelManager::ResetCurrentLevel() {
    CancelPendingReload();
    // The number is passed by value, so a change to m_currentLevel during the gap does not alter
    // which level comes back.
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
    // Dropped before CreateLevel, since a LevelLoaded handler may ask for another load;
    // CancelPendingReload would then try to stop the very routine that is still running.
    m_pendingReload = {};
    CreateLevel(level);
}

void LevelManager::ClearLastLevel() {
    Level* level = m_activeLevel.Get();
    if (!level) return;
    level->CleanLevel();
    GetWorld()->Destroy(&level->GetObject());
    // Emptied at once, because destruction waits for the end of the frame and the old level would
    // otherwise still count as active until then.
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
    // Adding 1 to the largest 32-bit value would be signed overflow, which is undefined in C++.
    if (m_currentLevel == std::numeric_limits<std::int32_t>::max())
        engine::Log::Error("LevelManager: level " + std::to_string(m_currentLevel) +
                               " is the last number a level can have; it is played again",
                           &GetObject());
    else
        ++m_currentLevel;
    // Stored at completion and not at the next load, so a game closed on the level-complete screen
    // resumes at the following level.
    engine::Preferences::SetInt(PREFS_CURRENT_LEVEL, m_currentLevel);
    engine::Preferences::Save();
    if (Level* level = m_activeLevel.Get()) level->SetLevelCompleteStateCompelte();
}
