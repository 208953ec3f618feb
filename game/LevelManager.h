#pragma once
// The ordered level templates and the number of the level being played. The number is kept in
// the preference store under PREFS_CURRENT_LEVEL; once it passes the authored levels, the levels
// cycle through the last m_levelRepeatBuffer templates. The level list reads as if one repeat entry
// were appended per level played past the authored ones (so it always holds the current level's
// entry and one more), but each entry is worked out from its index: a stored level of two billion
// costs no more than level 1.
//
// Lifecycle: created -> reads the stored number; first frame -> loads the current level.
// GameStarted starts the active level; LevelComplete advances and stores the number.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/MonoSingleton.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Routine.h"
#include "game/Level.h"

class LevelManager : public PellCore::MonoSingleton<LevelManager> {
public:
    static constexpr const char* PREFS_CURRENT_LEVEL = "CurrentLevel";
    // The reload after a failure leaves this much game time, in seconds, without a level.
    static constexpr double RELOAD_DELAY = 0.1;

    static void Describe(engine::TypeBuilder<LevelManager>& t);

    Level* ActiveLevel() const { return m_activeLevel.Get(); }
    std::int32_t GetCurrentLevel() const { return m_currentLevel; }
    // Removes the active level and creates level number `level` (counted from 1), IDLE.
    void LoadNextLevel(std::int32_t level);
    // Removes the active level now and creates the current level again RELOAD_DELAY later.
    void ResetCurrentLevel();
    void ClearLastLevel();
    // IDLE when there is no active level (the reload gap).
    LevelStatus GetCurrentLevelStatus() const;
    // The active level's root transform, or none in the reload gap.
    engine::Transform* GetLevelTransform() const;
    // The number of entries, authored and repeats: the authored ones, and up to the current
    // level's entry and one more when levels repeat.
    std::size_t LevelCount() const;
    // Entry `index` (level index + 1), or none past LevelCount().
    const engine::Template* LevelTemplate(std::size_t index) const;
    // The authored entry that entry `index` plays, for `authored` entries and a repeat buffer of
    // `buffer` (at least 1): the entry at index - buffer of the grown list, or the first when that
    // is negative, as appending one entry at a time gives.
    static std::size_t AuthoredIndexOf(std::int64_t index, std::size_t authored, std::int32_t buffer);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

    // Designer-set; only the authored entries (repeats are worked out, not stored).
    std::vector<std::shared_ptr<const engine::Template>> m_levels;
    std::int32_t m_levelRepeatBuffer = 0;  // at least 1

protected:
    void Init() override {}

private:
    void SetupRepeats();
    bool Repeats() const { return !m_levels.empty() && m_levelRepeatBuffer >= 1; }
    void CreateLevel(std::int32_t level);
    engine::Routine DelayLoadNewLevel(std::int32_t level);
    void CancelPendingReload();
    void OnGameStarted();
    void OnLevelComplete();

    engine::Ref<Level> m_activeLevel;
    std::int32_t m_currentLevel = 1;
    engine::RoutineHandle m_pendingReload;
};
