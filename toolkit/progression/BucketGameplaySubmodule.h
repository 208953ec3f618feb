#pragma once
// The save-data bucket of the gameplay toolkit: it owns the keys of the bank balance and the
// progress level. A project adds it to the save-data store with its other buckets (through its
// save-data interface); until then those keys have no bucket, reads give their default and
// writes are reported and dropped.

#include "core/savedata/BucketBase.h"

class BucketGameplaySubmodule : public PellCore::BucketBase {
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_GAMEPLAYSUBMODULE";
    static constexpr const char* SIMPLE_BANK_MONEY = "simple_bank_money";
    static constexpr const char* PROGRESS_MANAGER_LEVEL = "progress_manager_level";

    std::string GetBucketKey() const override { return BUCKET_KEY; }
    void AddKeys(KeyBucketDict& keyBucketDict) override;
};
