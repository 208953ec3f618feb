/*
 * Registers the keys of the four core buckets in the dictionary that leads the manager from a key
 * to its bucket; a key left out here is refused on write and reads as its default.
 */
#include "core/savedata/CoreBuckets.h"

namespace PellCore {

void BucketDevice::AddKeys(KeyBucketDict& keyBucketDict) { AddKey(keyBucketDict, VENDOR_ID); }

void BucketUseStats::AddKeys(KeyBucketDict& keyBucketDict) {
    // These are the same constants that callers pass as keys.
    for (const char* key : {BOOT_COUNT, BOOT_COUNT_THIS_VERSION, SESSION_COUNT, SESSION_COUNT_THIS_VERSION, INSTALL_TIME,
                            SESSION_FINISHED_TIME_STAMP, ACCUMULATIVE_SESSION_TIME, TOTAL_NUMBER_OF_PLAYS,
                            INTERSTITIALS_WATCHED, CURRENT_INSTALL_VERSION, ORIGINAL_INSTALL_VERSION})
        AddKey(keyBucketDict, key);
}

void BucketAudio::AddKeys(KeyBucketDict& keyBucketDict) {
    AddKey(keyBucketDict, MUSIC_ENABLED);
    AddKey(keyBucketDict, SFX_ENABLED);
}

void BucketHaptic::AddKeys(KeyBucketDict& keyBucketDict) { AddKey(keyBucketDict, HAPTIC_ENABLED); }

}  // namespace PellCore
