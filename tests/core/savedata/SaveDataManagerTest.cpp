/*
 * Checks how the save-data manager moves values between its buckets and a preference store held in
 * memory. Values set through the manager stay in its buckets until a save writes each changed
 * bucket as one text under its storage key; a later manager reads those texts back when it starts.
 * The fixture puts its store into the process-wide engine::Preferences, so replacing the store
 * takes a new call to Use. Many tests count the captured error lines, so one line too many or too
 * few fails them even when the values are right.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>

#include "core/savedata/Compression.h"
#include "core/savedata/CoreBuckets.h"
#include "core/savedata/SaveDataManager.h"
#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"
#include "tests/core/savedata/SaveValuePrint.h"

namespace PellCore {
namespace {

using engine::LogLevel;

// Counts what reaches the preference store.
class CountingStore : public engine::MemoryPreferenceStore {
public:
    // Only counts the flush and reports success; what was stored stays where the base class put
    // it.
    bool Save() override {
        ++saves;
        return true;
    }
    // Counts every string write, a test's own calls on the store included, so a test that counts
    // bucket writes must not set strings on the store itself in between.
    void SetString(std::string_view key, std::string_view value) override {
        ++stringWrites;
        MemoryPreferenceStore::SetString(key, value);
    }
    int saves = 0;
    int stringWrites = 0;
};

class SaveDataTest : public ::testing::Test {
protected:
    SaveDataTest() { engine::Preferences::Use(store); }
    // This body runs before the members are destroyed, so the manager is torn down after the call,
    // not before it.
    ~SaveDataTest() override { engine::Preferences::Use(nullptr); }

    // Returns a new manager that has loaded what the preferences hold now. The member is left
    // alone: a test assigns the result itself, and the old manager is destroyed only once the new
    // one has been initialised.
    std::unique_ptr<SaveDataManager> Start(SaveDataManager::IDelegate* del = nullptr) {
        auto manager = std::make_unique<SaveDataManager>();
        manager->Initialise(del);
        return manager;
    }
    // Saves and starts a new manager over the same store, as a restart of the app does.
    void Restart() {
        // The save has to come first, since the next manager knows only what has reached the
        // store.
        manager->Save();
        // Starts without a delegate, so the new manager has the core buckets alone; a test with
        // project buckets must start once more with its delegate.
        manager = Start();
    }
    // Looks at the entry as the bucket holds it, past the manager's conversions and defaults, so a
    // test can check the stored kind. The storage key must name an existing bucket because the
    // result is dereferenced at once; an absent entry gives null.
    const SaveValue* Entry(std::string_view storageKey, std::string_view entry) {
        return manager->FindBucketByStorageKey(storageKey)->GetValue(entry);
    }

    // Shared because engine::Preferences is given it too. A test that assigns another store here
    // must also pass it to Use.
    std::shared_ptr<CountingStore> store = std::make_shared<CountingStore>();
    // Declared before the manager, so it exists while the manager starts and outlives it.
    engine::LogCapture log;
    std::unique_ptr<SaveDataManager> manager = Start();
};

TEST_F(SaveDataTest, CoreBucketsInOrderWithTheirKeys) {
    const auto& buckets = manager->GetBuckets();
    // An ASSERT, because the lines below index the list up to 3.
    ASSERT_EQ(buckets.size(), 4u);
    EXPECT_EQ(buckets[0]->GetBucketKey(), "BUCKET_DEVICE");
    EXPECT_EQ(buckets[1]->GetBucketKey(), "BUCKET_USE_STATS");
    EXPECT_EQ(buckets[2]->GetBucketKey(), "Audio");
    EXPECT_EQ(buckets[3]->GetBucketKey(), "BUCKET_HAPTIC_MANAGER");
    EXPECT_EQ(manager->FindBucket("vendor_id"), buckets[0].get());
    EXPECT_EQ(manager->FindBucket("original_install_version"), buckets[1].get());
    EXPECT_EQ(manager->FindBucket("stats_boot_count"), buckets[1].get());
    EXPECT_EQ(manager->FindBucket("SFX_ENABLED"), buckets[2].get());
    EXPECT_EQ(manager->FindBucket("haptic_enabled"), buckets[3].get());
    // FindBucket goes by a registered entry key, not by the storage key. "Audio" is only a storage
    // key, so it finds nothing, while "SFX_ENABLED" leads to the bucket stored under "Audio".
    EXPECT_EQ(manager->FindBucket("Audio"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0);
}

// A read tries the bucket's entry, then for some types the preference under the plain key, then
// the caller's default. For stats_boot_count this gives 7 with nothing stored, 3 once the store
// holds 3, and 5 once the bucket has its own entry.
TEST_F(SaveDataTest, FirstStartReadsDefaultsOrThePlainPreference) {
    EXPECT_EQ(manager->GetInt("stats_boot_count", "", 7), 7);
    EXPECT_TRUE(manager->GetBool("MUSIC_ENABLED", "", true));
    EXPECT_FLOAT_EQ(manager->GetFloat("accumulative_session_time", "", 1.5f), 1.5f);
    EXPECT_EQ(manager->GetString("vendor_id", "", "none"), "none");
    EXPECT_EQ(manager->GetLong("stats_install_time", "", 42), 42);
    EXPECT_TRUE(manager->GetList<int>("vendor_id", "").empty());

    // These go straight to the store, so no bucket has an entry for them and the reads below must
    // fall back.
    store->SetInt("stats_boot_count", 3);
    store->SetFloat("accumulative_session_time", 2.25f);
    store->SetString("vendor_id", "abc");
    store->SetString("stats_install_time", "99");
    store->SetInt("SFX_ENABLED", 0);
    EXPECT_EQ(manager->GetInt("stats_boot_count", "", 7), 3);
    EXPECT_EQ(manager->GetInt("stats_boot_count", "_sub", 7), 3) << "the fallback uses the plain key";
    EXPECT_FLOAT_EQ(manager->GetFloat("accumulative_session_time", "", 1.5f), 2.25f);
    EXPECT_EQ(manager->GetString("vendor_id", "", "none"), "abc");
    // The fallback for a bool reads an int: the stored 0 gives false although the default is true.
    EXPECT_FALSE(manager->GetBool("SFX_ENABLED", "", true));
    EXPECT_EQ(manager->GetLong("stats_install_time", "", 42), 42) << "no fallback for longs";

    manager->SetInt("stats_boot_count", "", 5);
    EXPECT_EQ(manager->GetInt("stats_boot_count", "", 7), 5) << "the bucket's entry comes first";
}

TEST_F(SaveDataTest, KeysNoBucketRegistered) {
    store->SetInt("CurrentLevel", 4);
    EXPECT_EQ(manager->GetInt("CurrentLevel", "", 1), 1) << "no fallback without a bucket";
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0) << "a read is not an error";
    manager->SetInt("CurrentLevel", "", 9);
    manager->DeleteKey("CurrentLevel", "");
    // One error for the set and one for the delete. Neither call reaches the store, where the 4
    // stays, and neither marks a bucket as changed.
    EXPECT_EQ(log.Count(LogLevel::ERROR), 2);
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "\"CurrentLevel\""));
    EXPECT_EQ(store->GetInt("CurrentLevel"), 4);
    for (const auto& bucket : manager->GetBuckets()) EXPECT_FALSE(bucket->NeedsSaveToDisk());
}

TEST_F(SaveDataTest, ValuesKeepTheirTypesWithoutARestart) {
    manager->SetInt("stats_boot_count", "", -5);
    manager->SetBool("MUSIC_ENABLED", "", false);
    manager->SetFloat("accumulative_session_time", "", 0.1f);
    manager->SetLong("stats_install_time", "", 1700000000123);
    manager->SetString("vendor_id", "", "id");
    // The entries show the stored kinds: a bool is kept as the int 0 or 1 and a long as its
    // decimal text, while ints and floats keep their own kind. The getters turn them back.
    EXPECT_EQ(*Entry("BUCKET_USE_STATS", "stats_boot_count"), SaveValue(std::int32_t{-5}));
    EXPECT_EQ(*Entry("Audio", "MUSIC_ENABLED"), SaveValue(std::int32_t{0}));
    EXPECT_EQ(*Entry("BUCKET_USE_STATS", "accumulative_session_time"), SaveValue(0.1f));
    EXPECT_EQ(*Entry("BUCKET_USE_STATS", "stats_install_time"), SaveValue("1700000000123"));
    EXPECT_EQ(manager->GetFloat("accumulative_session_time", "", 0), 0.1f);
    EXPECT_FALSE(manager->GetBool("MUSIC_ENABLED", "", true));
    EXPECT_EQ(manager->GetLong("stats_install_time", "", 0), 1700000000123);
}

// Each value here goes through the bucket's text and back, and is chosen for something that text
// could lose: the sign and size of an int, float precision, NaN, a long beyond the range of a
// double, and characters that need escaping.
TEST_F(SaveDataTest, ValuesAfterARestart) {
    manager->SetInt("stats_boot_count", "", 12);
    manager->SetInt("stats_session_count", "", std::numeric_limits<int>::min());
    manager->SetBool("MUSIC_ENABLED", "", true);
    manager->SetBool("SFX_ENABLED", "", false);
    manager->SetFloat("accumulative_session_time", "", 0.1f);
    manager->SetFloat("total_number_of_plays", "", 1e-5f);
    manager->SetFloat("interstitials_watched", "", std::numeric_limits<float>::quiet_NaN());
    // This is 2^53 + 1, the first whole number a double cannot hold. A trip through a double would
    // bring it back as 9007199254740992.
    manager->SetLong("stats_install_time", "", 9007199254740993);
    // Two UTF-8 bytes for one letter, and quotation marks that have to be escaped inside JSON
    // text.
    manager->SetString("vendor_id", "", "caf\xc3\xa9 \"x\"");
    Restart();

    EXPECT_EQ(*Entry("BUCKET_USE_STATS", "stats_boot_count"), SaveValue(std::int32_t{12}));
    EXPECT_EQ(*Entry("Audio", "MUSIC_ENABLED"), SaveValue(std::int32_t{1}));
    EXPECT_EQ(*Entry("BUCKET_USE_STATS", "accumulative_session_time"), SaveValue(0.1f));
    EXPECT_EQ(manager->GetInt("stats_boot_count", "", 0), 12);
    EXPECT_EQ(manager->GetInt("stats_session_count", "", 0), std::numeric_limits<int>::min())
        << "read back as a 64-bit int, which still fits";
    EXPECT_TRUE(manager->GetBool("MUSIC_ENABLED", "", false));
    EXPECT_FALSE(manager->GetBool("SFX_ENABLED", "", true));
    // The literal is 0.1f written with 15 significant digits; narrowed to float it is 0.1f again,
    // so the comparison can be exact.
    EXPECT_EQ(manager->GetFloat("accumulative_session_time", "", 0), static_cast<float>(0.100000001490116));
    EXPECT_EQ(manager->GetFloat("total_number_of_plays", "", 0), 1e-5f);
    // NaN is unequal to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(manager->GetFloat("interstitials_watched", "", 0)));
    EXPECT_EQ(manager->GetLong("stats_install_time", "", 0), 9007199254740993);
    EXPECT_EQ(manager->GetString("vendor_id", "", ""), "caf\xc3\xa9 \"x\"");
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0);
}

TEST_F(SaveDataTest, OddEntriesAndTypeMismatches) {
    manager->SetInt("MUSIC_ENABLED", "", 2);
    EXPECT_FALSE(manager->GetBool("MUSIC_ENABLED", "", true)) << "only 1 is true";
    manager->SetString("stats_install_time", "", "12ab");
    EXPECT_EQ(manager->GetLong("stats_install_time", "", 5), 0) << "text that does not parse gives 0";
    manager->SetString("vendor_id", "", "2.5");
    EXPECT_EQ(manager->GetFloat("vendor_id", "", 0), 2.5f) << "number text converts";
    manager->SetInt("stats_session_count", "", 3);
    EXPECT_EQ(manager->GetFloat("stats_session_count", "", 0), 3.f) << "ints convert";
    // None of the reads so far is an error. That includes "12ab", which gives 0 rather than the
    // default 5 without a log line.
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0);

    manager->SetFloat("accumulative_session_time", "", 1.5f);
    // From here on, the stored kind does not suit the getter. Each of the four reads returns the
    // caller's default and logs one error.
    EXPECT_EQ(manager->GetInt("accumulative_session_time", "", -1), -1);
    EXPECT_EQ(manager->GetString("stats_session_count", "", "d"), "d");
    // Longs are kept as text, so an int entry is the wrong kind for GetLong even though its 3
    // would fit.
    EXPECT_EQ(manager->GetLong("stats_session_count", "", 8), 8);
    manager->SetString("vendor_id", "", "abc");
    EXPECT_EQ(manager->GetFloat("vendor_id", "", 4.f), 4.f);
    EXPECT_EQ(log.Count(LogLevel::ERROR), 4);
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "\"accumulative_session_time\" holds a float, not an int"));
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "\"vendor_id\" holds the text \"abc\""));
}

TEST_F(SaveDataTest, SubKeysAreAppendedToTheKeyInsideItsBucket) {
    // The bucket is found by "MUSIC_ENABLED" alone, and the entry inside it is named by key and
    // sub-key joined: "MUSIC_ENABLED_level3". The plain key stays a separate entry, so reading it
    // below still gives the default 1.
    manager->SetInt("MUSIC_ENABLED", "_level3", 7);
    EXPECT_NE(Entry("Audio", "MUSIC_ENABLED_level3"), nullptr);
    EXPECT_EQ(manager->GetInt("MUSIC_ENABLED", "_level3", 0), 7);
    EXPECT_EQ(manager->GetInt("MUSIC_ENABLED", "", 1), 1);
    EXPECT_EQ(manager->GetInt("MUSIC_ENABLED_level3", "", 1), 1) << "the whole entry name is not a registered key";
    manager->DeleteKey("MUSIC_ENABLED", "_level3");
    EXPECT_EQ(Entry("Audio", "MUSIC_ENABLED_level3"), nullptr);
}

TEST_F(SaveDataTest, SaveWritesOnlyChangedBucketsAndAlwaysFlushes) {
    manager->Save();
    // No bucket has changed since the start, so no text is written, yet the store is flushed once.
    EXPECT_EQ(store->stringWrites, 0);
    EXPECT_EQ(store->saves, 1);

    manager->SetBool("haptic_enabled", "", true);
    manager->Save();
    // One changed bucket makes one string write under its storage key; the untouched "Audio"
    // bucket does not appear in the store.
    EXPECT_EQ(store->stringWrites, 1);
    EXPECT_TRUE(store->HasKey("BUCKET_HAPTIC_MANAGER"));
    EXPECT_FALSE(store->HasKey("Audio"));
    EXPECT_EQ(store->saves, 2);

    manager->SetBool("haptic_enabled", "", true);  // the same value still counts as a change
    manager->Save();
    EXPECT_EQ(store->stringWrites, 2);
}

TEST_F(SaveDataTest, PauseAndQuit) {
    manager->SetBool("MUSIC_ENABLED", "", false);
    // False means the app is returning to the foreground, which saves nothing; true and the quit
    // both save.
    manager->DoOnApplicationPause(false);
    EXPECT_EQ(store->saves, 0);
    EXPECT_FALSE(store->HasKey("Audio"));
    manager->DoOnApplicationPause(true);
    EXPECT_EQ(store->saves, 1);
    EXPECT_TRUE(store->HasKey("Audio"));
    manager->SetBool("MUSIC_ENABLED", "", true);
    manager->DoOnApplicationQuit();
    EXPECT_EQ(store->saves, 2);
    manager = Start();
    // The pause had saved false and the default is false too, so true can only come from the save
    // at quit.
    EXPECT_TRUE(manager->GetBool("MUSIC_ENABLED", "", false));
}

TEST_F(SaveDataTest, DeleteKeyAndDeleteAll) {
    manager->DeleteKey("stats_session_count", "");
    EXPECT_FALSE(manager->FindBucket("stats_session_count")->NeedsSaveToDisk()) << "nothing was deleted";
    manager->SetInt("stats_boot_count", "", 1);
    manager->DeleteKey("stats_session_count", "");  // absent: the pending change stays
    EXPECT_TRUE(manager->FindBucket("stats_boot_count")->NeedsSaveToDisk());
    Restart();
    EXPECT_EQ(manager->GetInt("stats_boot_count", "", 0), 1);

    manager->DeleteKey("stats_boot_count", "");
    // Removing an entry that exists marks the bucket as changed. Otherwise the next save would
    // skip it and the old 1 would be back after the restart.
    EXPECT_TRUE(manager->FindBucket("stats_boot_count")->NeedsSaveToDisk());
    // Deleting an absent key must not take back the mark left by the deletion above; the -1 read
    // after the restart depends on it.
    manager->DeleteKey("stats_session_count", "");
    Restart();
    EXPECT_EQ(manager->GetInt("stats_boot_count", "", -1), -1);

    manager->SetBool("MUSIC_ENABLED", "", false);
    manager->SetString("vendor_id", "", "v");
    manager->Save();
    manager->DeleteAll();
    // DeleteAll removes the bucket texts from the store at once, without waiting for a save, and
    // empties the buckets in memory as well.
    EXPECT_FALSE(store->HasKey("Audio"));
    EXPECT_FALSE(store->HasKey("BUCKET_DEVICE"));
    EXPECT_TRUE(manager->GetBool("MUSIC_ENABLED", "", true));
    manager->Save();
    // After DeleteAll every core bucket counts as changed, the haptic one included although
    // nothing was set in it, so the save writes an envelope with an empty table for each.
    for (const char* key : {"BUCKET_DEVICE", "BUCKET_USE_STATS", "Audio", "BUCKET_HAPTIC_MANAGER"}) {
        auto table = BucketBase::DecodeEnvelope(store->GetString(key));
        // An ASSERT, so that Value is not taken from a failed decode.
        ASSERT_TRUE(table.Ok()) << key;
        EXPECT_TRUE(table.Value().empty()) << key;
    }
}

TEST_F(SaveDataTest, UncompressedEnvelopesLoad) {
    // Two plain forms have to load: entries with no "compressed" field, and entries standing
    // beside "compressed":false. The texts are stored before the manager starts because buckets
    // are read during initialisation.
    store->SetString("Audio", R"({"MUSIC_ENABLED":0, "SFX_ENABLED":1E-05})");
    store->SetString("BUCKET_HAPTIC_MANAGER", R"({"compressed":false, "haptic_enabled":1})");
    manager = Start();
    EXPECT_FALSE(manager->GetBool("MUSIC_ENABLED", "", true));
    // A key is not tied to a type: this one is set as a bool elsewhere and holds a float here.
    EXPECT_EQ(manager->GetFloat("SFX_ENABLED", "", 0), 1e-5f);
    EXPECT_TRUE(manager->GetBool("haptic_enabled", "", false));
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0);
}

TEST_F(SaveDataTest, DamagedBucketTextStartsEmptyAndIsKeptOutsideTheStoreOnce) {
    // The texts fail at different points: JSON cut off in the middle, data with characters outside
    // base64, data in base64 letters that cannot be unpacked, and data that unpacks to JSON with
    // the malformed number 1-2.
    const std::string damaged[] = {
        "{\"compressed\":true, \"data\":",
        R"({"compressed":true, "data":"not base64!"})",
        R"({"compressed":true, "data":"Zm9vYmFy"})",
        R"({"compressed":true, "data":")" + Compression::CompressStringGZip(R"({"MUSIC_ENABLED":1-2})") + "\"}",
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        // Each text gets an empty store and a cleared log, since the checks below expect exactly
        // one error and one kept value.
        store = std::make_shared<CountingStore>();
        engine::Preferences::Use(store);
        log.Clear();
        store->SetString("Audio", text);
        manager = Start();
        // A change in a healthy bucket, to show after the restart that damage in "Audio" does not
        // stop the others from being saved.
        manager->SetBool("haptic_enabled", "", true);
        EXPECT_EQ(log.Count(LogLevel::ERROR), 1);
        EXPECT_TRUE(log.Contains(LogLevel::ERROR, "\"Audio\" could not be loaded"));
        EXPECT_TRUE(log.Contains(LogLevel::ERROR, "kept in the memory store's damaged values"));
        EXPECT_TRUE(manager->FindBucketByStorageKey("Audio")->GetData().empty());
        ASSERT_EQ(store->KeptDamagedValues().size(), 1u);
        // The text is kept exactly as it was found, together with the storage key it came from.
        EXPECT_EQ(store->KeptDamagedValues()[0], (std::pair<std::string, std::string>{"Audio", text}));
        EXPECT_FALSE(store->HasKey("Audio")) << "the store does not carry the damaged text through its saves";
        EXPECT_FALSE(store->HasKey("Audio_DAMAGED"));

        manager->SetBool("MUSIC_ENABLED", "", false);
        Restart();
        EXPECT_FALSE(manager->GetBool("MUSIC_ENABLED", "", true));
        EXPECT_TRUE(manager->GetBool("haptic_enabled", "", false)) << "other buckets are not touched";
        // The first save wrote a healthy "Audio" text, so the second start adds neither an error
        // nor another kept copy.
        EXPECT_EQ(log.Count(LogLevel::ERROR), 1);
        EXPECT_EQ(store->KeptDamagedValues().size(), 1u);
    }
}

// A store that cannot keep anything outside itself (a full disk, say).
class NowhereToKeepStore : public CountingStore {
public:
    // Fails on every call, which drives the manager to its second choice: a copy inside the store
    // under the storage key with "_DAMAGED" added.
    engine::Result<std::string> KeepDamagedValue(std::string_view, std::string_view) override {
        return engine::Error{"no space left on device"};
    }
};

TEST_F(SaveDataTest, DamagedTextThatCannotBeKeptOutsideStaysInTheStore) {
    auto nowhere = std::make_shared<NowhereToKeepStore>();
    // The fixture's own store is out of use from here on. Restart still works, because managers
    // reach the store through engine::Preferences.
    engine::Preferences::Use(nowhere);
    nowhere->SetString("Audio", "{damaged");
    manager = Start();
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "could not be kept beside the store (no space left on device)"));
    EXPECT_EQ(nowhere->GetString("Audio_DAMAGED"), "{damaged");
    manager->SetBool("MUSIC_ENABLED", "", false);
    Restart();
    EXPECT_EQ(nowhere->GetString("Audio_DAMAGED"), "{damaged") << "the save keeps the damaged text";

    // A later start that can keep it outside moves it out of the store.
    auto roomy = std::make_shared<CountingStore>();
    // Carries over both texts, the leftover damaged one and the healthy "Audio" saved since, into
    // a store whose KeepDamagedValue succeeds.
    roomy->SetString("Audio_DAMAGED", "{damaged");
    roomy->SetString("Audio", nowhere->GetString("Audio"));
    engine::Preferences::Use(roomy);
    store = roomy;
    manager = Start();
    EXPECT_FALSE(roomy->HasKey("Audio_DAMAGED"));
    ASSERT_EQ(roomy->KeptDamagedValues().size(), 1u);
    EXPECT_EQ(roomy->KeptDamagedValues()[0].second, "{damaged");
    // The default is true, so false shows that the healthy bucket loaded while the leftover was
    // being moved out.
    EXPECT_FALSE(manager->GetBool("MUSIC_ENABLED", "", true));
}

TEST_F(SaveDataTest, ListsAndDictionaries) {
    manager->SetList<int>("vendor_id", "_list", {3, 1, 2});
    manager->SetDictionary<std::string, float>("vendor_id", "_dict", {{"b", 2.5f}, {"a", 1.f}});
    // Lists and dictionaries are string entries holding JSON. A dictionary becomes two parallel
    // arrays ordered by key, so {b: 2.5, a: 1} is written as keys a, b and values 1.0, 2.5.
    EXPECT_EQ(manager->GetString("vendor_id", "_list", ""), R"({"savedList":[3,1,2]})");
    EXPECT_EQ(manager->GetString("vendor_id", "_dict", ""), R"({"key":["a","b"],"value":[1.0,2.5]})");
    Restart();
    EXPECT_EQ(manager->GetList<int>("vendor_id", "_list"), (std::vector<int>{3, 1, 2}));
    auto dict = manager->GetDictionary<std::string, float>("vendor_id", "_dict");
    EXPECT_EQ(dict, (std::map<std::string, float>{{"a", 1.f}, {"b", 2.5f}}));
    EXPECT_TRUE(manager->GetList<int>("vendor_id", "_absent").empty());
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0);

    manager->SetString("vendor_id", "_bad", "{not json");
    EXPECT_TRUE(manager->GetList<int>("vendor_id", "_bad").empty());
    EXPECT_TRUE(manager->GetList<std::string>("vendor_id", "_list").empty()) << "elements of another type";
    manager->SetString("vendor_id", "_short", R"({"key":["a","b"],"value":[1]})");
    // Keys and values are paired as far as both arrays reach: "a" gets 1, and "b" is dropped for
    // lack of a value.
    EXPECT_EQ((manager->GetDictionary<std::string, int>("vendor_id", "_short")), (std::map<std::string, int>{{"a", 1}}));
    // One error each for the malformed JSON, the elements of another type and the arrays of
    // unequal length. The absent list above logged none.
    EXPECT_EQ(log.Count(LogLevel::ERROR), 3);
}

TEST_F(SaveDataTest, ListNumbersThatDoNotFitTheirTypeAreErrorsNamingTheEntry) {
    struct Case {
        const char* text;
        const char* problem;
    };
    // The whole numbers sit just outside the int range (2147483648 is INT_MAX + 1, -2147483649 is
    // INT_MIN - 1) or far beyond it. The message gives the number as it was parsed, so 1e20
    // appears as 1e+20, and the index counts from 0.
    const Case intLists[] = {
        {R"({"savedList":[1e20, 5]})", "element [0] (1e+20) does not fit a 32-bit signed integer"},
        {R"({"savedList":[5, -1e20]})", "element [1] (-1e+20) does not fit a 32-bit signed integer"},
        {R"({"savedList":[2147483648]})", "element [0] (2147483648) does not fit"},
        {R"({"savedList":[-2147483649]})", "element [0] (-2147483649) does not fit"},
        {R"({"savedList":[18446744073709551615]})", "element [0] (18446744073709551615) does not fit"},
        {R"({"savedList":[2.5]})", "element [0] (2.5) is not a whole number"},
        {R"({"savedList":[2147483648.0]})", "element [0] (2147483648.0) does not fit"},
    };
    for (const Case& c : intLists) {
        SCOPED_TRACE(c.text);
        log.Clear();
        manager->SetString("vendor_id", "_l", c.text);
        // One bad element empties the whole result: [5, -1e20] does not give a list with just the
        // 5.
        EXPECT_TRUE(manager->GetList<int>("vendor_id", "_l").empty());
        ASSERT_EQ(log.Count(LogLevel::ERROR), 1);
        EXPECT_TRUE(log.Contains(LogLevel::ERROR, "\"vendor_id_l\" holds a list whose " + std::string(c.problem)))
            << log.Entries()[0].text;
    }
    log.Clear();
    manager->SetString("vendor_id", "_l", R"({"savedList":[[1, 2], [3, 4e9]]})");
    EXPECT_TRUE(manager->GetList<std::vector<int>>("vendor_id", "_l").empty());
    // Nested lists are reported with one index per level. The 4e9 is the second element of the
    // second inner list, hence [1][1].
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "element [1][1] (4000000000.0) does not fit"));
    manager->SetString("vendor_id", "_l", R"({"savedList":[-1]})");
    EXPECT_TRUE(manager->GetList<unsigned>("vendor_id", "_l").empty());
    // The largest 32-bit float is about 3.4e38, so 1e39 is out of range rather than infinity.
    manager->SetString("vendor_id", "_l", R"({"savedList":[1e39]})");
    EXPECT_TRUE(manager->GetList<float>("vendor_id", "_l").empty());
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "does not fit a 32-bit float"));
    manager->SetString("vendor_id", "_d", R"({"key":[1, 1e10], "value":["a", "b"]})");
    EXPECT_TRUE((manager->GetDictionary<int, std::string>("vendor_id", "_d").empty()));
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "\"vendor_id_d\" holds a dictionary whose key [1]"));
    manager->SetString("vendor_id", "_d", R"({"key":["a"], "value":[0.5]})");
    EXPECT_TRUE((manager->GetDictionary<std::string, std::int64_t>("vendor_id", "_d").empty()));
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "dictionary whose value [0] (0.5) is not a whole number"));
    // One error for each of the five reads since the log was cleared: nested list, unsigned,
    // float, dictionary key and dictionary value.
    EXPECT_EQ(log.Count(LogLevel::ERROR), 5);

    // Whole numbers written as floats, and the ends of each range, still read.
    log.Clear();
    manager->SetString("vendor_id", "_l", R"({"savedList":[5.0, -2147483648, 2147483647]})");
    EXPECT_EQ(manager->GetList<int>("vendor_id", "_l"), (std::vector<int>{5, -2147483648, 2147483647}));
    manager->SetString("vendor_id", "_l", R"({"savedList":[9223372036854775807, -9223372036854775808]})");
    EXPECT_EQ(manager->GetList<std::int64_t>("vendor_id", "_l"),
              (std::vector<std::int64_t>{INT64_MAX, INT64_MIN}));
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0);
}

TEST_F(SaveDataTest, ALongWhoseDigitsDoNotFitIsAnErrorNotACutValue) {
    manager->SetString("stats_install_time", "", "99999999999999999999");
    // Digits that overflow give 0, not the default 5, as unparsable text does, but here an error
    // is logged too.
    EXPECT_EQ(manager->GetLong("stats_install_time", "", 5), 0);
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "\"stats_install_time\" holds \"99999999999999999999\", which does not fit a 64-bit int"));
    manager->SetString("stats_install_time", "", "-9223372036854775808");
    EXPECT_EQ(manager->GetLong("stats_install_time", "", 5), INT64_MIN);
    // Still the one error from the overflow: INT64_MIN is within range and reads without another.
    EXPECT_EQ(log.Count(LogLevel::ERROR), 1);
}

// A bucket whose storage key and entry keys are chosen by the test, so that it can be made to
// clash with the core buckets.
class ProjectBucket : public BucketBase {
public:
    explicit ProjectBucket(std::string storageKey, std::vector<std::string> keys)
        : m_storageKey(std::move(storageKey)), m_keys(std::move(keys)) {}
    // Registers the keys one by one in the dictionary passed in. A key that another bucket already
    // holds stays with that bucket and is logged.
    void AddKeys(KeyBucketDict& keyBucketDict) override {
        for (const std::string& key : m_keys) AddKey(keyBucketDict, key);
    }
    std::string GetBucketKey() const override { return m_storageKey; }

private:
    std::string m_storageKey;
    std::vector<std::string> m_keys;
};

class ProjectBuckets : public SaveDataManager::IDelegate {
public:
    // Makes two clashes on purpose: "MUSIC_ENABLED" already belongs to the core bucket "Audio",
    // and the second bucket repeats the storage key "Audio".
    void CreateProjectBuckets(std::vector<std::unique_ptr<BucketBase>>& bucketsToAdd) override {
        bucketsToAdd.push_back(std::make_unique<ProjectBucket>("BUCKET_GAMEPLAYSUBMODULE",
                                                               std::vector<std::string>{"simple_bank_money", "MUSIC_ENABLED"}));
        bucketsToAdd.push_back(std::make_unique<ProjectBucket>("Audio", std::vector<std::string>{"other"}));
    }
};

TEST_F(SaveDataTest, ProjectBucketsFromTheDelegate) {
    ProjectBuckets projectBuckets;
    manager = Start(&projectBuckets);
    // Four core buckets and one from the delegate; the repeated "Audio" is left out, so its key
    // "other" is not registered either.
    ASSERT_EQ(manager->GetBuckets().size(), 5u);
    EXPECT_EQ(manager->GetBuckets()[4]->GetBucketKey(), "BUCKET_GAMEPLAYSUBMODULE");
    EXPECT_EQ(manager->FindBucket("simple_bank_money"), manager->GetBuckets()[4].get());
    EXPECT_EQ(manager->FindBucket("MUSIC_ENABLED"), manager->FindBucketByStorageKey("Audio"));
    EXPECT_EQ(manager->FindBucket("other"), nullptr) << "a second bucket \"Audio\" is ignored";
    EXPECT_EQ(log.Count(LogLevel::ERROR), 2);
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "\"MUSIC_ENABLED\" is registered by bucket \"Audio\" and again"));
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "\"Audio\" was added twice"));

    manager->SetInt("simple_bank_money", "", 250);
    Restart();
    // The manager made by Restart has no delegate and does not know this bucket. The saved text
    // stays in the store, and this start with the delegate reads the 250 from it.
    manager = Start(&projectBuckets);
    EXPECT_EQ(manager->GetInt("simple_bank_money", "", 0), 250);
}

}  // namespace
}  // namespace PellCore
