/*
 * Tests the process-wide facade and the static Pellam calls that go through it. A value travels
 * from Pellam to the facade's Core part, from there to the save-data manager's memory, and reaches
 * the preference store only on Save. Three states are told apart: not started (defaults plus an
 * error per call), started without a manager (defaults, silently) and started with one. StartCore
 * brings about the last, and has to run before Pellam is used for real.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/facade/DeviceServices.h"
#include "core/facade/Keystone.h"
#include "core/facade/Pellam.h"
#include "engine/core/Log.h"
#include "engine/testing/WorldFixture.h"

namespace PellCore {
namespace {

using engine::LogLevel;

// The facade outlives a test, so it is reset on both sides. The order is sound because members are
// built before the constructor body and destroyed after the destructor body: both resets run while
// the world, the preference store and the log capture exist.
class KeystoneTest : public ::testing::Test {
protected:
    KeystoneTest() { Keystone::ResetForTests(); }
    ~KeystoneTest() override { Keystone::ResetForTests(); }

    // Hands back the manager so that a test can look into the store without going through the
    // facade. The manager is initialised before it is handed over. The device settings are a plain
    // pointer because the component belongs to its scene object, while the managers are shared. On
    // a second call the returned manager is not the one the facade uses.
    std::shared_ptr<SaveDataManager> StartCore(DeviceSettingsManager* deviceSettings = nullptr) {
        auto manager = std::make_shared<SaveDataManager>();
        manager->Initialise(nullptr);
        Keystone::Instance().InitialiseCoreKeystone(manager, std::make_shared<UseStatsManager>(), deviceSettings,
                                                    std::make_shared<LocalPushNotification>(), nullptr, nullptr);
        return manager;
    }

    engine::testing::WorldFixture fixture;  // installs an empty in-memory preference store
    engine::LogCapture log;
};

TEST_F(KeystoneTest, OneFacadeWhoseAccessObjectsStartAsNone) {
    Keystone& keystone = Keystone::Instance();
    EXPECT_EQ(&keystone, &Keystone::Instance());
    EXPECT_EQ(keystone.Core(), nullptr);
    EXPECT_EQ(keystone.Audio(), nullptr);
    EXPECT_EQ(keystone.Haptics(), nullptr);
}

TEST_F(KeystoneTest, PellamBeforeStartUpLogsAndGivesDefaults) {
    EXPECT_EQ(Pellam::GetInt("MUSIC_ENABLED", 4), 4);
    EXPECT_EQ(Pellam::GetString("vendor_id", "x"), "x");
    EXPECT_TRUE(Pellam::GetList<int>("vendor_id").empty());
    Pellam::SetBool("MUSIC_ENABLED", false);
    Pellam::Save();
    // One error for each of the five calls above, setters and Save included.
    EXPECT_EQ(log.Count(LogLevel::ERROR), 5);
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "Pellam.GetInt was called before start-up"));
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "Pellam.Save"));
    // "Audio" is the preference key that MUSIC_ENABLED is saved under, so its absence shows that
    // neither the set nor the save got through.
    EXPECT_FALSE(fixture.preferences->HasKey("Audio"));
}

TEST_F(KeystoneTest, PellamForwardsToTheSaveDataStore) {
    std::shared_ptr<SaveDataManager> manager = StartCore();
    EXPECT_EQ(Pellam::GetInt("CurrentLevel", 3), 3) << "a key no bucket registered";

    Pellam::SetBool("MUSIC_ENABLED", false);
    EXPECT_FALSE(Pellam::GetBool("MUSIC_ENABLED", true)) << "in memory at once";
    EXPECT_FALSE(fixture.preferences->HasKey("Audio")) << "not on the device before a save";
    Pellam::Save();
    EXPECT_TRUE(fixture.preferences->HasKey("Audio"));

    Pellam::SetInt("stats_boot_count", 9, "_v2");
    EXPECT_EQ(manager->GetInt("stats_boot_count", "_v2", 0), 9) << "arguments reach the store as (key, sub-key, value)";
    // Too large for 32 bits, so a narrowing anywhere on the way would change it.
    Pellam::SetLong("stats_install_time", 1700000000123);
    EXPECT_EQ(Pellam::GetLong("stats_install_time", 0), 1700000000123);
    // 0.5 is exact in binary, which makes the plain equality below valid.
    Pellam::SetFloat("accumulative_session_time", 0.5f);
    EXPECT_EQ(Pellam::GetFloat("accumulative_session_time", 0), 0.5f);
    Pellam::SetString("vendor_id", "abc");
    EXPECT_EQ(Pellam::GetString("vendor_id", ""), "abc");
    // The sub-keys give the list and the dictionary their own entries beside the string stored
    // under the same key.
    Pellam::SetList<std::string>("vendor_id", {"a", "b"}, "_list");
    EXPECT_EQ(Pellam::GetList<std::string>("vendor_id", "_list"), (std::vector<std::string>{"a", "b"}));
    Pellam::SetDictionary<std::string, int>("vendor_id", {{"k", 1}}, "_dict");
    EXPECT_EQ((Pellam::GetDictionary<std::string, int>("vendor_id", "_dict")), (std::map<std::string, int>{{"k", 1}}));
    Keystone::Instance().Core()->DeleteKey("vendor_id");
    EXPECT_EQ(Pellam::GetString("vendor_id", "gone"), "gone");
    // Also covers the unregistered key at the top and the read after DeleteKey: both fall back to
    // the default without logging an error.
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0);
}

TEST_F(KeystoneTest, TheCorePartIsSetUpOnce) {
    std::shared_ptr<SaveDataManager> first = StartCore();
    Keystone::CoreAccess* core = Keystone::Instance().Core();
    // This manager is created and initialised, but the facade keeps the first one, so the write
    // below reaches only that one and this one still answers with the default 0.
    std::shared_ptr<SaveDataManager> second = StartCore();
    EXPECT_EQ(Keystone::Instance().Core(), core);
    Pellam::SetInt("stats_boot_count", 2);
    EXPECT_EQ(first->GetInt("stats_boot_count", "", 0), 2);
    EXPECT_EQ(second->GetInt("stats_boot_count", "", 0), 0);
}

TEST_F(KeystoneTest, WithoutASaveDataManagerEverythingIsInert) {
    // Even with no manager a Core part is created, so the dereference on the next line is valid.
    // Setters, delete and save then do nothing.
    Keystone::Instance().InitialiseCoreKeystone(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    Keystone::CoreAccess& core = *Keystone::Instance().Core();
    core.SetInt("stats_boot_count", 5);
    core.SetBool("MUSIC_ENABLED", false);
    core.SetFloat("accumulative_session_time", 1.f);
    core.SetLong("stats_install_time", 5);
    core.SetString("vendor_id", "v");
    core.SetList<int>("vendor_id", {1});
    core.SetDictionary<int, int>("vendor_id", {{1, 2}});
    core.DeleteKey("vendor_id");
    core.SaveBucketData();
    // The defaults here differ from the values set above (5 was set, 1 is expected), so a value
    // that had been stored after all would show.
    EXPECT_EQ(core.GetInt("stats_boot_count", 1), 1);
    EXPECT_TRUE(core.GetBool("MUSIC_ENABLED", true));
    EXPECT_EQ(core.GetFloat("accumulative_session_time", 2.f), 2.f);
    EXPECT_EQ(core.GetLong("stats_install_time", 3), 3);
    EXPECT_EQ(core.GetString("vendor_id", "d"), "d");
    EXPECT_TRUE(core.GetList<int>("vendor_id").empty());
    EXPECT_TRUE((core.GetDictionary<int, int>("vendor_id").empty()));
    EXPECT_EQ(core.GetUseStats(), nullptr);
    EXPECT_EQ(core.DeviceGetLanguageCode(), std::nullopt);
    EXPECT_FALSE(fixture.preferences->HasKey("Audio"));
    EXPECT_FALSE(fixture.preferences->HasKey("BUCKET_USE_STATS"));
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0);
}

TEST_F(KeystoneTest, DeviceSettingsReadAsNoneOnceDestroyed) {
    engine::SceneObject* object = fixture.world.CreateObject("DeviceSettingsManager");
    auto* settings = object->AddComponent<DeviceSettingsManager>();
    settings->SetDeviceLocale("en", "GB");
    StartCore(settings);
    Keystone::CoreAccess* core = Keystone::Instance().Core();
    EXPECT_NE(core->GetUseStats(), nullptr);
    EXPECT_EQ(core->DeviceGetLanguageCode(), "en");
    EXPECT_EQ(core->DeviceGetRegion(), "GB");
    // Destruction is complete only after the Step. The Core part stays usable and answers nullopt
    // from then on, although it was given a plain pointer to the component.
    fixture.world.Destroy(object);
    fixture.Step();
    EXPECT_EQ(core->DeviceGetLanguageCode(), std::nullopt);
    EXPECT_EQ(core->DeviceGetRegion(), std::nullopt);
}

}  // namespace
}  // namespace PellCore
