/*
 * Runs the base class's step first, then adds the balance and level keys.
 */
#include "toolkit/progression/BucketGameplaySubmodule.h"

void BucketGameplaySubmodule::AddKeys(KeyBucketDict& keyBucketDict) {
    BucketBase::AddKeys(keyBucketDict);
    AddKey(keyBucketDict, SIMPLE_BANK_MONEY);
    AddKey(keyBucketDict, PROGRESS_MANAGER_LEVEL);
}
