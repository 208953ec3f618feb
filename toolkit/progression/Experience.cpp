/*
 * Tracks a level and its XP against two cached targets, the current row's and the one before,
 * which Init sets and GiveXP moves forward together. Until Init has found a table with rows,
 * GiveXP changes nothing and returns false. The accumulative flag decides whether XP is measured
 * from the previous target or from zero, so it must match how the table was written.
 */
#include "toolkit/progression/Experience.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/detail/FieldTraits.h"
#include "toolkit/progression/detail/Wrapping.h"

namespace PellGameplay {

void Experience::Describe(engine::TypeBuilder<Experience>& t) {
    t.Field("m_xpData", &Experience::m_xpData).Field("m_accumulativeXP", &Experience::m_accumulativeXP);
}

void Experience::OnCreate() {
    // Keeps a level and XP already set by an earlier Init, such as saved values passed in by
    // ExperienceManager.
    if (!m_initialized) Init(0, 0);
}

void Experience::Init(int level, int currentXP) {
    if (!HasTable()) {
        if (!m_reportedMissingTable)
            engine::Log::Error("Experience: m_xpData is missing or has no rows", &GetObject());
        // Init can be called again while the table is missing; the flag limits the error to one
        // log entry.
        m_reportedMissingTable = true;
        return;
    }
    const auto& rows = m_xpData->levelData;
    m_maxLevel = static_cast<std::int32_t>(rows.size());
    int clamped = std::clamp(level, 0, m_maxLevel - 1);
    if (clamped != level)
        engine::Log::Warning("Experience: level " + std::to_string(level) + " is outside m_xpData's " +
                                 std::to_string(m_maxLevel) + " rows; using level " + std::to_string(clamped),
                             &GetObject());
    m_level = clamped;
    m_currentXP = currentXP;
    m_currentXPTarget = rows[m_level].nextLevelXP;
    // Level 0 has no row before it, so its progress is measured from 0.
    m_lastXPTarget = m_level > 0 ? rows[m_level - 1].nextLevelXP : 0;
    // Checked on the first successful Init only, and before the flag is set. It logs but does not
    // stop the component from starting.
    if (!m_initialized) ReportTargetsWithoutProgress();
    m_initialized = true;
}

void Experience::ReportTargetsWithoutProgress() const {
    const auto& rows = m_xpData->levelData;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // In accumulative mode each target must exceed the one before: rows of 100 and 100 report
        // row 1. In per-level mode the same rows pass, since each is compared with 0. Only the
        // first offending row is reported.
        std::int32_t previous = (m_accumulativeXP && i > 0) ? rows[i - 1].nextLevelXP : 0;
        if (rows[i].nextLevelXP <= previous) {
            engine::Log::Error("Experience: m_xpData.levelData[" + std::to_string(i) + "].nextLevelXP must be " +
                                   (m_accumulativeXP ? "greater than the row before" : "positive"),
                               &GetObject());
            return;
        }
    }
}

float Experience::CurrentXPNormalized() const {
    // Widened to 64 bits so that the subtraction cannot overflow. In accumulative mode with
    // targets 100 and 250, a total of 175 at level 1 gives (175 - 100) / (250 - 100) = 0.5.
    std::int64_t numerator = m_accumulativeXP ? std::int64_t{m_currentXP} - m_lastXPTarget : m_currentXP;
    std::int64_t denominator = m_accumulativeXP ? std::int64_t{m_currentXPTarget} - m_lastXPTarget : m_currentXPTarget;
    if (denominator == 0) return 0.f;
    return static_cast<float>(numerator) / static_cast<float>(denominator);
}

bool Experience::GiveXP(int xp) {
    if (!m_initialized) return false;
    m_currentXP = detail::WrappingAdd(m_currentXP, xp);
    // The last-row test also protects the lookup of the next row below. XP beyond a second target
    // waits for a later call: with accumulative targets 100, 250 and 500, giving 300 from zero
    // reaches level 1, and the next call, even with 0 XP, reaches level 2.
    if (m_currentXP < m_currentXPTarget || AtLastRow()) return false;
    // Carries the surplus over: at 90 of 100, giving 30 makes 120 and leaves 20 for the next
    // level. This must come before the target is replaced below.
    if (!m_accumulativeXP) m_currentXP = detail::WrappingSubtract(m_currentXP, m_currentXPTarget);
    m_level += 1;
    m_lastXPTarget = m_currentXPTarget;
    m_currentXPTarget = m_xpData->levelData[m_level].nextLevelXP;
    return true;
}

std::int32_t Experience::GetReward(int level) const {
    if (!HasTable() || level < 0 || level >= static_cast<int>(m_xpData->levelData.size())) return 0;
    return m_xpData->levelData[level].reward;
}

}  // namespace PellGameplay
