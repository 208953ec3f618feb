/*
 * Appends one newly made toolkit bucket and gives its ownership to the caller's list, leaving
 * earlier entries in place.
 */
#include "toolkit/progression/GameplaySaveDataInterface.h"

#include "toolkit/progression/BucketGameplaySubmodule.h"

namespace PellGameplay {

void GameplaySaveDataInterface::CreateProjectBuckets(std::vector<std::unique_ptr<PellCore::BucketBase>>& bucketsToAdd) {
    bucketsToAdd.push_back(std::make_unique<BucketGameplaySubmodule>());
}

}  // namespace PellGameplay
