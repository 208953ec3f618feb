#pragma once
// The save-data part of start-up, for tests: a save-data manager with the gameplay bucket,
// loaded from the current preference store and handed to the façade. The façade forgets it
// when this goes.

#include <memory>

#include "core/facade/Keystone.h"
#include "core/savedata/SaveDataManager.h"
#include "toolkit/progression/GameplaySaveDataInterface.h"

namespace progression_test {

struct GameplaySaveData {
    GameplaySaveData() {
        PellCore::Keystone::ResetForTests();
        PellGameplay::GameplaySaveDataInterface projectBuckets;
        manager->Initialise(&projectBuckets);
        PellCore::Keystone::Instance().InitialiseCoreKeystone(manager, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    ~GameplaySaveData() { PellCore::Keystone::ResetForTests(); }
    GameplaySaveData(const GameplaySaveData&) = delete;
    GameplaySaveData& operator=(const GameplaySaveData&) = delete;

    std::shared_ptr<PellCore::SaveDataManager> manager = std::make_shared<PellCore::SaveDataManager>();
};

}  // namespace progression_test
