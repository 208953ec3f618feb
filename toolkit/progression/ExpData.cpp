/*
 * Binds the rows and their two numbers to named data fields and refuses a table without rows. An
 * empty string from Validate means no fault; whether the XP targets rise is checked in Experience,
 * which knows the mode.
 */
#include "toolkit/progression/ExpData.h"

#include "engine/core/detail/FieldTraits.h"

namespace PellGameplay {

void ExpData::LevelData::Describe(engine::FieldBuilder<LevelData>& t) {
    t.Field("nextLevelXP", &LevelData::nextLevelXP).Field("reward", &LevelData::reward);
}

void ExpData::Describe(engine::FieldBuilder<ExpData>& t) {
    t.Field("levelData", &ExpData::levelData);
}

std::string ExpData::Validate() {
    if (levelData.empty()) return "levelData: the table needs at least one row";
    return {};
}

}  // namespace PellGameplay
