/*
 * Declares the four core buckets, each a storage name plus the texts of the keys it owns. The
 * manager files a bucket under GetBucketKey and then calls AddKeys, so that later reads and writes
 * of a key reach that bucket. The constants are shared by AddKeys and by the code that reads or
 * writes the values.
 */
#pragma once
// The four buckets of the core layer, created by the save-data manager in this order.

#include "core/savedata/BucketBase.h"

namespace PellCore {

// The device identifier.
class BucketDevice : public BucketBase {
public:
    // Storage names must differ between buckets: the manager ignores a second bucket that has a
    // name already in use.
    static constexpr const char* BUCKET_KEY = "BUCKET_DEVICE";
    static constexpr const char* VENDOR_ID = "vendor_id";

    void AddKeys(KeyBucketDict& keyBucketDict) override;
    std::string GetBucketKey() const override { return BUCKET_KEY; }
};

// The usage statistics.
class BucketUseStats : public BucketBase {
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_USE_STATS";
    // Entry names are built from these texts, so a changed text no longer finds the entries saved
    // under the old one.
    static constexpr const char* BOOT_COUNT = "stats_boot_count";
    static constexpr const char* BOOT_COUNT_THIS_VERSION = "stats_boot_count_this_version";
    static constexpr const char* SESSION_COUNT = "stats_session_count";
    static constexpr const char* SESSION_COUNT_THIS_VERSION = "stats_session_count_this_version";
    static constexpr const char* INSTALL_TIME = "stats_install_time";
    static constexpr const char* SESSION_FINISHED_TIME_STAMP = "stats_session_finished_time_stamp";
    static constexpr const char* ACCUMULATIVE_SESSION_TIME = "accumulative_session_time";
    static constexpr const char* TOTAL_NUMBER_OF_PLAYS = "total_number_of_plays";
    static constexpr const char* INTERSTITIALS_WATCHED = "interstitials_watched";
    static constexpr const char* CURRENT_INSTALL_VERSION = "current_install_version";
    static constexpr const char* ORIGINAL_INSTALL_VERSION = "original_install_version";

    void AddKeys(KeyBucketDict& keyBucketDict) override;
    std::string GetBucketKey() const override { return BUCKET_KEY; }
};

// The audio manager's music and effects switches.
class BucketAudio : public BucketBase {
public:
    static constexpr const char* BUCKET_KEY = "Audio";
    // The switches are stored as the ints 1 and 0 when written through SetBool.
    static constexpr const char* MUSIC_ENABLED = "MUSIC_ENABLED";
    static constexpr const char* SFX_ENABLED = "SFX_ENABLED";

    void AddKeys(KeyBucketDict& keyBucketDict) override;
    std::string GetBucketKey() const override { return BUCKET_KEY; }
};

// The haptics switch.
class BucketHaptic : public BucketBase {
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_HAPTIC_MANAGER";
    static constexpr const char* HAPTIC_ENABLED = "haptic_enabled";

    void AddKeys(KeyBucketDict& keyBucketDict) override;
    std::string GetBucketKey() const override { return BUCKET_KEY; }
};

}  // namespace PellCore
