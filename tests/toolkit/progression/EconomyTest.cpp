/*
 * Checks named resources, the bank balance and the progress level, both in memory and in what they
 * leave in storage. Resources write decimal text straight to preferences under "Resource_" plus
 * their id, while the bank and the level go through the save-data manager into one shared gameplay
 * bucket. Stored values are read when a resource is registered or a manager is first used, so each
 * test prepares its store before that point. Event recorders subscribe early for the same reason,
 * since the first read is itself announced. The restart test runs two fixtures in turn over one
 * file, and the last test uses the bank with no save data behind it.
 */
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "EventRecorder.h"
#include "GameplaySaveData.h"
#include "core/facade/Pellam.h"
#include "engine/testing/WorldFixture.h"
#include "toolkit/progression/BucketGameplaySubmodule.h"
#include "toolkit/progression/GameProgressManager.h"
#include "toolkit/progression/ResourcesManager.h"
#include "toolkit/progression/SimpleBank.h"

namespace {

using PellGameplay::GameProgressManager;
using PellGameplay::ResourcesManager;
using PellGameplay::SimpleBank;
using progression_test::EventRecorder;

// ---------------------------------------------------------------------------------------------
// Resources
// ---------------------------------------------------------------------------------------------

struct ResourcesTest : ::testing::Test {
    // Members are built in this order: the world must exist before Instance() is called, and the
    // recorder must be listening before a test registers anything. Destruction runs backwards, so
    // the recorder unsubscribes before the world goes.
    engine::testing::WorldFixture fixture;
    EventRecorder<const std::string&, std::int64_t> changed{ResourcesManager::ResourceValueChanged};
    ResourcesManager* resources = ResourcesManager::Instance();
    using Call = std::tuple<std::string, std::int64_t>;
};

TEST_F(ResourcesTest, RegisteringReadsTheStoredValueAndAnnouncesIt) {
    resources->RegisterResource("gems");
    // Stored before "keys" is registered, because registration is the moment the value is read.
    // "gems" had nothing stored and is still announced, with 0.
    fixture.preferences->SetString("Resource_keys", "12");
    resources->RegisterResource("keys");
    ASSERT_EQ(changed.Count(), 2u);
    EXPECT_EQ(changed.Calls()[0], Call("gems", 0));
    EXPECT_EQ(changed.Calls()[1], Call("keys", 12));
    EXPECT_EQ(resources->GetResource("keys"), 12);
    EXPECT_FALSE(fixture.preferences->HasKey("Resource_gems"));  // registering writes nothing
}

TEST_F(ResourcesTest, PurchasesSpendOnlyWhatIsThere) {
    fixture.preferences->SetString("Resource_gems", "50");
    resources->RegisterResource("gems");
    // Drops the announcement made by registering, so the count below covers only later changes.
    changed.Clear();

    EXPECT_TRUE(resources->Purchase("gems", 30));
    EXPECT_EQ(resources->GetResource("gems"), 20);
    EXPECT_FALSE(resources->CanAfford("gems", 25));
    // A price equal to the balance is affordable: 20 against 20 passes, while 25 above fails.
    EXPECT_TRUE(resources->CanAfford("gems", 20));
    EXPECT_EQ(fixture.preferences->GetString("Resource_gems"), "20");
    resources->Add("gems", 5);
    EXPECT_EQ(resources->GetResource("gems"), 25);
    EXPECT_EQ(fixture.preferences->GetString("Resource_gems"), "25");

    // One more than the balance of 25. A refused purchase must leave the value, the stored text
    // and the event count alone.
    EXPECT_FALSE(resources->Purchase("gems", 26));
    EXPECT_EQ(resources->GetResource("gems"), 25);
    EXPECT_EQ(fixture.preferences->GetString("Resource_gems"), "25");
    // One event for the purchase (50 - 30 = 20) and one for the addition (20 + 5 = 25); the
    // refusal sent none.
    ASSERT_EQ(changed.Count(), 2u);
    EXPECT_EQ(changed.Calls()[0], Call("gems", 20));
    EXPECT_EQ(changed.Calls()[1], Call("gems", 25));

    resources->Add("gems", -40);  // no lower limit outside purchases
    EXPECT_EQ(resources->GetResource("gems"), -15);
    EXPECT_EQ(fixture.preferences->GetString("Resource_gems"), "-15");
}

TEST_F(ResourcesTest, ListenersSeeTheValueAlreadyStored) {
    resources->RegisterResource("gems");
    // Filled from inside the event. If the value were announced before it was written, this would
    // not hold "900".
    std::string storedWhenAnnounced;
    auto handler = ResourcesManager::StringLongDelegate::WithKey(this, this, [&](const std::string&, std::int64_t) {
        storedWhenAnnounced = fixture.preferences->GetString("Resource_gems");
    });
    ResourcesManager::ResourceValueChanged += handler;
    resources->OverrideValue("gems", 900);
    // The event is class-wide and outlives this test, while the handler captures a local by
    // reference, so it has to be removed before returning. Both lines use the same delegate object
    // so that the removal matches the addition.
    ResourcesManager::ResourceValueChanged -= handler;
    EXPECT_EQ(storedWhenAnnounced, "900");
    EXPECT_EQ(resources->GetResource("gems"), 900);
}

TEST_F(ResourcesTest, UnknownOrDuplicateIdsAreReportedAndChangeNothing) {
    fixture.preferences->SetString("Resource_gems", "50");
    resources->RegisterResource("gems");
    resources->Add("gems", 10);
    changed.Clear();
    engine::LogCapture log;

    resources->RegisterResource("gems");  // would read back the stored 60
    EXPECT_EQ(resources->GetResource("gems"), 60);
    EXPECT_EQ(resources->GetResource("coins"), 0);
    resources->Add("coins", 5);
    // A price of 0 still fails, which shows that the unknown id is refused before any amount is
    // compared.
    EXPECT_FALSE(resources->Purchase("coins", 0));
    EXPECT_FALSE(resources->CanAfford("coins", 0));
    EXPECT_EQ(changed.Count(), 0u);
    EXPECT_FALSE(fixture.preferences->HasKey("Resource_coins"));
    // One error for the duplicate registration and one for each of the four calls on "coins".
    EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 5);
    EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "\"gems\" is already registered"));
    for (const char* operation : {"GetResource", "Add", "Purchase", "CanAfford"})
        EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, std::string(operation) + ": the resource \"coins\""))
            << operation;

    // Overriding an unknown id registers it with the new value, without reading the stored one.
    fixture.preferences->SetString("Resource_stars", "3");
    resources->OverrideValue("stars", 8);
    EXPECT_EQ(resources->GetResource("stars"), 8);
    EXPECT_EQ(fixture.preferences->GetString("Resource_stars"), "8");
    // Registering through an override sends a single event with the new value; the stored 3 is
    // never announced.
    EXPECT_EQ(changed.Count(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Bank and progress level
// ---------------------------------------------------------------------------------------------

struct BankSaveDataTest : ::testing::Test {
    // The order matters again: GameplaySaveData loads from the current preference store, so the
    // fixture must install one first, and the store reference below needs saveData already built.
    // The recorder is in place before a test first touches the bank, whose creation sends an
    // event.
    engine::testing::WorldFixture fixture;
    progression_test::GameplaySaveData saveData;
    EventRecorder<std::int64_t> money{SimpleBank::MoneyValueChanged};
    PellCore::SaveDataManager& store = *saveData.manager;
};

TEST_F(BankSaveDataTest, BankAnnouncesItsBalanceFromTheFirstLaunch) {
    SimpleBank* bank = SimpleBank::Instance();
    EXPECT_EQ(bank->Money(), 0);
    // Creating the bank announces the balance even though nothing was stored, so a display gets
    // its starting 0 without asking.
    ASSERT_EQ(money.Count(), 1u);
    EXPECT_EQ(std::get<0>(money.Calls()[0]), 0);
}

TEST_F(BankSaveDataTest, BankLoadsPurchasesAndStoresEveryChange) {
    // Must precede the first Instance() call, which is when the bank reads its balance.
    store.SetLong(BucketGameplaySubmodule::SIMPLE_BANK_MONEY, {}, 100);
    SimpleBank* bank = SimpleBank::Instance();
    EXPECT_EQ(bank->Money(), 100);
    EXPECT_TRUE(bank->CanAfford(100));
    EXPECT_TRUE(bank->Purchase(100));
    EXPECT_EQ(bank->Money(), 0);
    // The key is spelled out here instead of using the constant, which pins the name that existing
    // saves depend on. The default of -1 tells a stored 0 from a missing entry.
    EXPECT_EQ(store.GetLong("simple_bank_money", {}, -1), 0);

    bank->OverrideMoney(99);
    // Forgets the events sent so far, so the refused purchase below must show a count of zero.
    money.Clear();
    EXPECT_FALSE(bank->CanAfford(100));
    EXPECT_FALSE(bank->Purchase(100));
    EXPECT_EQ(bank->Money(), 99);
    EXPECT_EQ(money.Count(), 0u);

    // AddMoney has no lower limit: 99 - 150 = -51. Only purchases compare with the balance first.
    bank->AddMoney(-150);
    EXPECT_EQ(bank->Money(), -51);
    EXPECT_EQ(store.GetLong("simple_bank_money", {}, 0), -51);
    ASSERT_EQ(money.Count(), 1u);
    EXPECT_EQ(std::get<0>(money.Calls()[0]), -51);
    // The balance lives in the gameplay bucket, as decimal text.
    const PellCore::SaveValue* entry =
        store.FindBucketByStorageKey("BUCKET_GAMEPLAYSUBMODULE")->GetValue("simple_bank_money");
    // Stops the test here when the entry is missing, since the next line dereferences the pointer.
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(*entry, PellCore::SaveValue("-51"));
}

TEST_F(BankSaveDataTest, ProgressLevelCountsCompletedLevels) {
    // Nothing is stored, so counting starts at 0 and two completions give 2. SetLevel below
    // replaces the count instead of adding to it.
    GameProgressManager::Instance()->LevelCompleted();
    GameProgressManager::Instance()->LevelCompleted();
    EXPECT_EQ(store.GetInt("progress_manager_level", {}, -1), 2);
    EXPECT_EQ(GameProgressManager::Level(), 2);
    GameProgressManager::Instance()->SetLevel(7);
    EXPECT_EQ(store.GetInt("progress_manager_level", {}, -1), 7);
}

TEST_F(BankSaveDataTest, ProgressLevelIsReadAtStart) {
    store.SetInt(BucketGameplaySubmodule::PROGRESS_MANAGER_LEVEL, {}, 4);
    // Level() is called without a prior Instance() call, so the stored 4 has to be picked up on
    // this first use.
    EXPECT_EQ(GameProgressManager::Level(), 4);
}

TEST(GameplayBucket, OwnsTheBankAndProgressKeys) {
    engine::testing::WorldFixture fixture;
    progression_test::GameplaySaveData saveData;
    // Looks the bucket up by its type, not its key, so that the key can be checked independently
    // below.
    BucketGameplaySubmodule* bucket = nullptr;
    for (auto& b : saveData.manager->GetBuckets())
        if (auto* gameplay = dynamic_cast<BucketGameplaySubmodule*>(b.get())) bucket = gameplay;
    ASSERT_NE(bucket, nullptr);
    EXPECT_EQ(bucket->GetBucketKey(), "BUCKET_GAMEPLAYSUBMODULE");
    // FindBucket takes the key of a value and returns the bucket that owns it; both values must
    // lead to the same one.
    EXPECT_EQ(saveData.manager->FindBucket("simple_bank_money"), bucket);
    EXPECT_EQ(saveData.manager->FindBucket("progress_manager_level"), bucket);
    EXPECT_EQ(saveData.manager->GetBuckets().back().get(), bucket);  // after the core buckets
}

// Two runs of the app over one preference file: what the first stores, the second reads.
TEST(GameplayBucket, BankAndProgressSurviveARestart) {
    // The process id in the folder name keeps test processes running at the same time from sharing
    // a file.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("pell-gameplay-bucket-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "preferences.json";
    {
        engine::testing::WorldFixture fixture;
        // Replaces the store that the fixture installed. This must happen before GameplaySaveData
        // is built, because that loads from whichever store is current.
        engine::Preferences::Use(std::make_shared<engine::FilePreferenceStore>(file));
        progression_test::GameplaySaveData saveData;
        SimpleBank::Instance()->AddMoney(250);
        SimpleBank::Instance()->AddMoney(5000000000);  // beyond 32 bits
        GameProgressManager::Instance()->LevelCompleted();
        GameProgressManager::Instance()->LevelCompleted();
        // Has to run while saveData is alive, since its destructor makes the façade forget the
        // manager.
        PellCore::Pellam::Save();
    }
    {
        engine::testing::WorldFixture fixture;
        // Kept in a variable so the raw entries can be inspected below, past the save-data layer.
        auto preferences = std::make_shared<engine::FilePreferenceStore>(file);
        engine::Preferences::Use(preferences);
        progression_test::GameplaySaveData saveData;
        // 250 + 5000000000, a sum that a 32-bit balance could not hold.
        EXPECT_EQ(SimpleBank::Instance()->Money(), 5000000250);
        EXPECT_EQ(GameProgressManager::Level(), 2);
        // One entry per bucket; the values have no plain preference keys of their own.
        EXPECT_TRUE(preferences->HasKey("BUCKET_GAMEPLAYSUBMODULE"));
        EXPECT_FALSE(preferences->HasKey("simple_bank_money"));
        EXPECT_FALSE(preferences->HasKey("progress_manager_level"));
        // Decodes the bucket's single stored string to check the type of each value: the balance
        // is text, the level a 32-bit int.
        auto table = PellCore::BucketBase::DecodeEnvelope(preferences->GetString("BUCKET_GAMEPLAYSUBMODULE"));
        ASSERT_TRUE(table.Ok()) << table.ErrorText();
        EXPECT_EQ(table.Value().at("simple_bank_money"), PellCore::SaveValue("5000000250"));
        EXPECT_EQ(table.Value().at("progress_manager_level"), PellCore::SaveValue(std::int32_t{2}));
    }
    std::filesystem::remove_all(folder);
}

TEST(SaveDataMissing, BankBeforeStartUpStartsEmptyAndKeepsWorking) {
    engine::testing::WorldFixture fixture;
    // Leaves the façade without a save-data manager, as it is before start-up.
    PellCore::Keystone::ResetForTests();
    engine::LogCapture log;
    SimpleBank* bank = SimpleBank::Instance();
    bank->AddMoney(30);
    // The balance is kept in memory, so 0 + 30 still works although the read on creation failed
    // and was logged.
    EXPECT_EQ(bank->Money(), 30);
    EXPECT_EQ(GameProgressManager::Level(), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "Pellam.GetLong was called before start-up"));
}

}  // namespace
