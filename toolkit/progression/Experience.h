#pragma once
// Experience points filling levels along an authored table (ExpData).
//
// Levels are row indices (shown to the player as index + 1). In accumulative mode m_currentXP is
// the running total; in per-level mode it counts within the current level and the surplus carries
// into the next. At most one level is reached per GiveXP call. The level never passes the last
// row: there further XP still adds up, but no level is reached.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "toolkit/progression/ExpData.h"

namespace PellGameplay {

class Experience : public engine::Component {
public:
    int Level() const { return m_level; }
    int CurrentXP() const { return m_currentXP; }
    // The number of rows in the table (one more than the highest level).
    int MaxLevel() const { return m_maxLevel; }
    // Progress within the current level, 0..1 in normal use (beyond 1 at the last row, below 0
    // after negative XP). 0 when the table leaves nothing to divide by.
    float CurrentXPNormalized() const;

    // A level outside the table is clamped into it, with a warning. Without a usable table the
    // component logs an error and stays inert.
    void Init(int level, int currentXP);
    // True when a level was reached. A negative amount lowers the XP; levels never go down.
    bool GiveXP(int xp);
    // The reward of a row; 0 for a level outside the table.
    std::int32_t GetReward(int level) const;

    void OnCreate() override;

    static void Describe(engine::TypeBuilder<Experience>& t);

    std::shared_ptr<ExpData> m_xpData;
    bool m_accumulativeXP = true;

private:
    bool HasTable() const { return m_xpData && !m_xpData->levelData.empty(); }
    bool AtLastRow() const { return m_level >= m_maxLevel - 1; }
    void ReportTargetsWithoutProgress() const;

    bool m_initialized = false;
    bool m_reportedMissingTable = false;
    std::int32_t m_level = 0;
    std::int32_t m_currentXP = 0;
    std::int32_t m_currentXPTarget = 0;
    std::int32_t m_lastXPTarget = 0;
    std::int32_t m_maxLevel = 0;
};

}  // namespace PellGameplay
