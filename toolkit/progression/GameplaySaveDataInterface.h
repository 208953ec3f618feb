#pragma once
// A project's save-data interface that adds the gameplay toolkit's bucket, for projects whose
// only own bucket is that one. The start-up object refers to it; it has no fields.

#include "core/savedata/SaveDataInterface.h"

namespace PellGameplay {

class GameplaySaveDataInterface : public PellCore::SaveDataInterface {
public:
    void CreateProjectBuckets(std::vector<std::unique_ptr<PellCore::BucketBase>>& bucketsToAdd) override;
};

}  // namespace PellGameplay
