#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "EventRecorder.h"
#include "engine/testing/WorldFixture.h"
#include "toolkit/progression/GameProgressManager.h"
#include "toolkit/progression/ResourcesManager.h"
#include "toolkit/progression/SaveDataAccess.h"
#include "toolkit/progression/SimpleBank.h"

namespace {

using PellGameplay::GameProgressManager;
using PellGameplay::ResourcesManager;
using PellGameplay::SaveDataAccess;
using PellGameplay::SimpleBank;
using progression_test::EventRecorder;

// ---------------------------------------------------------------------------------------------
// Resources
// ---------------------------------------------------------------------------------------------

struct ResourcesTest : ::testing::Test {
    engine::testing::WorldFixture fixture;
    EventRecorder<const std::string&, std::int64_t> changed{ResourcesManager::ResourceValueChanged};
    ResourcesManager* resources = ResourcesManager::Instance();
    using Call = std::tuple<std::string, std::int64_t>;
};

TEST_F(ResourcesTest, RegisteringReadsTheStoredValueAndAnnouncesIt) {
    resources->RegisterResource("gems");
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
    changed.Clear();

    EXPECT_TRUE(resources->Purchase("gems", 30));
    EXPECT_EQ(resources->GetResource("gems"), 20);
    EXPECT_FALSE(resources->CanAfford("gems", 25));
    EXPECT_TRUE(resources->CanAfford("gems", 20));
    EXPECT_EQ(fixture.preferences->GetString("Resource_gems"), "20");
    resources->Add("gems", 5);
    EXPECT_EQ(resources->GetResource("gems"), 25);
    EXPECT_EQ(fixture.preferences->GetString("Resource_gems"), "25");

    EXPECT_FALSE(resources->Purchase("gems", 26));
    EXPECT_EQ(resources->GetResource("gems"), 25);
    EXPECT_EQ(fixture.preferences->GetString("Resource_gems"), "25");
    ASSERT_EQ(changed.Count(), 2u);
    EXPECT_EQ(changed.Calls()[0], Call("gems", 20));
    EXPECT_EQ(changed.Calls()[1], Call("gems", 25));

    resources->Add("gems", -40);  // no lower limit outside purchases
    EXPECT_EQ(resources->GetResource("gems"), -15);
    EXPECT_EQ(fixture.preferences->GetString("Resource_gems"), "-15");
}

TEST_F(ResourcesTest, ListenersSeeTheValueAlreadyStored) {
    resources->RegisterResource("gems");
    std::string storedWhenAnnounced;
    auto handler = ResourcesManager::StringLongDelegate::WithKey(this, this, [&](const std::string&, std::int64_t) {
        storedWhenAnnounced = fixture.preferences->GetString("Resource_gems");
    });
    ResourcesManager::ResourceValueChanged += handler;
    resources->OverrideValue("gems", 900);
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
    EXPECT_FALSE(resources->Purchase("coins", 0));
    EXPECT_FALSE(resources->CanAfford("coins", 0));
    EXPECT_EQ(changed.Count(), 0u);
    EXPECT_FALSE(fixture.preferences->HasKey("Resource_coins"));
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
    EXPECT_EQ(changed.Count(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Bank and progress level
// ---------------------------------------------------------------------------------------------

// The save-data values, kept in memory for the test.
struct MemorySaveData : SaveDataAccess::Backend {
    std::map<std::string, std::int64_t, std::less<>> longs;
    std::map<std::string, int, std::less<>> ints;
    std::int64_t GetLong(std::string_view key, std::int64_t defaultValue) override {
        auto it = longs.find(key);
        return it == longs.end() ? defaultValue : it->second;
    }
    void SetLong(std::string_view key, std::int64_t value) override { longs[std::string(key)] = value; }
    int GetInt(std::string_view key, int defaultValue) override {
        auto it = ints.find(key);
        return it == ints.end() ? defaultValue : it->second;
    }
    void SetInt(std::string_view key, int value) override { ints[std::string(key)] = value; }
};

struct SaveDataTest : ::testing::Test {
    engine::testing::WorldFixture fixture;
    std::shared_ptr<MemorySaveData> saved = std::make_shared<MemorySaveData>();
    EventRecorder<std::int64_t> money{SimpleBank::MoneyValueChanged};
    void SetUp() override { SaveDataAccess::Use(saved); }
    void TearDown() override { SaveDataAccess::Use(nullptr); }
};

TEST_F(SaveDataTest, BankAnnouncesItsBalanceFromTheFirstLaunch) {
    SimpleBank* bank = SimpleBank::Instance();
    EXPECT_EQ(bank->Money(), 0);
    ASSERT_EQ(money.Count(), 1u);
    EXPECT_EQ(std::get<0>(money.Calls()[0]), 0);
}

TEST_F(SaveDataTest, BankLoadsPurchasesAndStoresEveryChange) {
    saved->longs["simple_bank_money"] = 100;
    SimpleBank* bank = SimpleBank::Instance();
    EXPECT_EQ(bank->Money(), 100);
    EXPECT_TRUE(bank->CanAfford(100));
    EXPECT_TRUE(bank->Purchase(100));
    EXPECT_EQ(bank->Money(), 0);
    EXPECT_EQ(saved->longs["simple_bank_money"], 0);

    bank->OverrideMoney(99);
    money.Clear();
    EXPECT_FALSE(bank->CanAfford(100));
    EXPECT_FALSE(bank->Purchase(100));
    EXPECT_EQ(bank->Money(), 99);
    EXPECT_EQ(money.Count(), 0u);

    bank->AddMoney(-150);
    EXPECT_EQ(bank->Money(), -51);
    EXPECT_EQ(saved->longs["simple_bank_money"], -51);
    ASSERT_EQ(money.Count(), 1u);
    EXPECT_EQ(std::get<0>(money.Calls()[0]), -51);
}

TEST_F(SaveDataTest, ProgressLevelCountsCompletedLevels) {
    GameProgressManager::Instance()->LevelCompleted();
    GameProgressManager::Instance()->LevelCompleted();
    EXPECT_EQ(saved->ints["progress_manager_level"], 2);
    EXPECT_EQ(GameProgressManager::Level(), 2);
    GameProgressManager::Instance()->SetLevel(7);
    EXPECT_EQ(saved->ints["progress_manager_level"], 7);
}

TEST_F(SaveDataTest, ProgressLevelIsReadAtStart) {
    saved->ints["progress_manager_level"] = 4;
    EXPECT_EQ(GameProgressManager::Level(), 4);
}

TEST(SaveDataMissing, BankWithoutAStoreStartsEmptyAndKeepsWorking) {
    engine::testing::WorldFixture fixture;
    SimpleBank* bank = SimpleBank::Instance();
    bank->AddMoney(30);
    EXPECT_EQ(bank->Money(), 30);
    EXPECT_EQ(GameProgressManager::Level(), 0);
}

}  // namespace
