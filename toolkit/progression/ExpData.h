#pragma once
// The authored table of experience levels: { "type": "ExpData", "levelData": [ { "nextLevelXP": 100,
// "reward": 5 }, ... ] }, row i for level i.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/AssetDatabase.h"

namespace PellGameplay {

class ExpData : public engine::DataAsset {
public:
    struct LevelData {
        // Accumulative mode: the total XP at which this level ends; per-level mode: the XP to earn
        // within this level.
        std::int32_t nextLevelXP = 0;
        // Announced when this level is reached (row 0's never is: play starts there).
        std::int32_t reward = 0;

        static void Describe(engine::FieldBuilder<LevelData>& t);
    };

    std::vector<LevelData> levelData;

    static void Describe(engine::FieldBuilder<ExpData>& t);
    std::string Validate() override;
};

}  // namespace PellGameplay
