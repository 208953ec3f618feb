/*
 * Runs the app's start-up in a real engine world: a scene with a Bootstrap object is loaded, and
 * the results are read through the façade, the save data and the device preferences. The fixture
 * has already started the app once when a test body begins, so the boot count is then 1. A restart
 * quits the world, copies its preferences and builds a new world over the copy, resetting
 * class-wide state in between because all runs share one process. The tests outside the fixture
 * build their own world.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/Debugger.h"
#include "core/facade/DeviceServices.h"
#include "core/facade/Pellam.h"
#include "core/SharedSystems.h"
#include "core/savedata/CoreBuckets.h"
#include "core/startup/Bootstrap.h"
#include "core/ui/PopUpAccess.h"
#include "engine/core/Log.h"
#include "haptics/HapticsAccess.h"
#include "StartupTestSupport.h"

namespace PellCore {
namespace {

using engine::LogLevel;
using engine::testing::WorldFixture;

// A game manager placed in the execution order: records, when it is created, its place in the
// order and whether the façade was ready for it.
struct ManagerProbe : engine::Component {
    // The defaults describe a façade that is not ready; -1 is also what is recorded when the save
    // data has no boot count.
    struct Record {
        std::string name;
        bool core = false, audio = false, haptics = false;
        int bootCount = -1;
    };
    // Static, so it outlives the worlds. The fixture's constructor clears it before the first
    // start, but Restart does not, so records from later runs are added to the earlier ones.
    static inline std::vector<Record> s_created;
    static void Describe(engine::TypeBuilder<ManagerProbe>&) {}

    // Takes its snapshot at the moment of creation, so the order of the records is the order in
    // which the managers came up.
    void OnCreate() override {
        Keystone& k = Keystone::Instance();
        s_created.push_back({GetObject().GetName(), k.Core() != nullptr, k.Audio() != nullptr, k.Haptics() != nullptr,
                             Pellam::GetInt(BucketUseStats::BOOT_COUNT, -1)});
    }
};

// The start-up object with two managers, authored inactive and listed in the reverse of their
// file order.
constexpr const char* STARTUP_SCENE = R"({ "objects": [
    { "name": "Bootstrap", "components": [
        { "type": "Bootstrap", "m_sceneExecutionOrder": [ "SecondInFile", "FirstInFile" ] } ] },
    { "name": "FirstInFile", "active": false, "components": [ { "type": "ManagerProbe" } ] },
    { "name": "SecondInFile", "active": false, "components": [ { "type": "ManagerProbe" } ] } ] })";

class StartupTest : public ::testing::Test {
protected:
    StartupTest() {
        // Types are registered before the first start because the scene file refers to its
        // components by type name.
        testing::RegisterStartupTestTypes();
        engine::TypeRegistry::Get().Register<ManagerProbe>("ManagerProbe");
        ManagerProbe::s_created.clear();
        Start();
    }
    ~StartupTest() override {
        // The world goes first, so that its objects are gone before the class-wide state they use
        // is reset.
        f.reset();
        testing::ResetClassWideState();
    }

    // A fresh world (a new run of the app) over the given device preferences.
    void Start(const engine::MemoryPreferenceStore* device = nullptr) {
        f.reset();
        testing::ResetClassWideState();
        f.emplace();
        // Copied in before the scene loads, because loading it already reads and counts the boot.
        if (device) *f->preferences = *device;
        testing::UseTempDataFolder(*f);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the scene is loaded.
        std::ofstream(f->TempDir() / "Startup.json") << STARTUP_SCENE;
        f->assets.AddRoot(f->TempDir());
        ASSERT_TRUE(f->world.LoadScene("Startup"));
    }
    // Quits this run (which saves) and starts the next one on the same device.
    void Restart() {
        f->world.SendApplicationQuit();
        // A copy by value, because Start destroys the world that owns the original. It is taken
        // after the quit so that it holds what the quit saved.
        engine::MemoryPreferenceStore device = *f->preferences;
        Start(&device);
    }

    int CountObjectsNamed(const std::string& name) const {
        int count = 0;
        // Visits active objects only, so an object left inactive is not counted; each match adds
        // 1.
        f->world.ForEachActiveObject([&](engine::SceneObject& o) { count += o.GetName() == name; });
        return count;
    }
    // The defaults of Int and Text stand out from real values, so a missing entry cannot pass for
    // a count of 0 or an empty text.
    static int Int(const char* key) { return Pellam::GetInt(key, -1); }
    static std::string Text(const char* key) { return Pellam::GetString(key, "<none>"); }

    // Optional, so that a test can destroy the world and build another within one run.
    std::optional<WorldFixture> f;
};

TEST_F(StartupTest, FirstStartCountsTheBootAndStoresTheInstallData) {
    using B = BucketUseStats;
    const std::int64_t before = EpochMilliseconds();
    // The clock is read after the start, so the install time is a little earlier; 60'000 ms allows
    // the start up to a minute.
    EXPECT_GE(std::stoll(Text(B::INSTALL_TIME)), before - 60'000);
    EXPECT_EQ(Int(B::BOOT_COUNT), 1);
    EXPECT_EQ(Int(B::BOOT_COUNT_THIS_VERSION), 0) << "the version check runs after the counting";
    EXPECT_EQ(Int(B::SESSION_COUNT_THIS_VERSION), 0);
    EXPECT_EQ(Text(B::CURRENT_INSTALL_VERSION), "0.0.1.0");
    EXPECT_EQ(Text(B::ORIGINAL_INSTALL_VERSION), "0.0.1.0");
    const std::string vendorId = Text(BucketDevice::VENDOR_ID);
    ASSERT_EQ(vendorId.size(), 36u);
    // In the 36-character text form of a UUID, index 14 is the first digit of the third group (8 +
    // 1 + 4 + 1), which holds the version; 4 marks a random one.
    EXPECT_EQ(vendorId[14], '4') << vendorId;
    f->Step();
    EXPECT_FALSE(f->preferences->HasKey(Bootstrap::PERMISSIONS_ASKED_KEY)) << "desktop holds the storage permission";
}

TEST_F(StartupTest, SecondStartOfTheSameVersionCountsBothBootCountersAndKeepsTheInstallData) {
    using B = BucketUseStats;
    const std::string installTime = Text(B::INSTALL_TIME);
    const std::string vendorId = Text(BucketDevice::VENDOR_ID);
    Restart();
    EXPECT_EQ(Int(B::BOOT_COUNT), 2);
    // The first start set this counter to 0 after counting, so it stays one behind the total: 0,
    // 1, 2 against 1, 2, 3.
    EXPECT_EQ(Int(B::BOOT_COUNT_THIS_VERSION), 1);
    EXPECT_EQ(Text(B::INSTALL_TIME), installTime);
    EXPECT_EQ(Text(BucketDevice::VENDOR_ID), vendorId) << "the device identifier is made once";
    Restart();
    EXPECT_EQ(Int(B::BOOT_COUNT), 3);
    EXPECT_EQ(Int(B::BOOT_COUNT_THIS_VERSION), 2);
}

TEST_F(StartupTest, ANewVersionResetsThePerVersionCountersOnly) {
    using B = BucketUseStats;
    SaveDataManager* saveData = Bootstrap::Instance()->GetSaveDataManager();
    f->world.SendApplicationPause(true);
    f->world.SendApplicationPause(false);  // a second session
    // Constructing a UseStatsManager counts as a boot. With the version unchanged, the total goes
    // from 1 to 2 and the per-version count from 0 to 1.
    UseStatsManager sameVersion(saveData);
    ASSERT_EQ(Int(B::BOOT_COUNT_THIS_VERSION), 1);
    ASSERT_EQ(Int(B::SESSION_COUNT_THIS_VERSION), 1);

    UseStatsManager newVersion(saveData, "0.0.2.0");
    // The third boot still adds to the total before the version check sets the per-version
    // counters to 0. The session total and the original version are kept.
    EXPECT_EQ(Int(B::BOOT_COUNT), 3);
    EXPECT_EQ(Int(B::BOOT_COUNT_THIS_VERSION), 0);
    EXPECT_EQ(Int(B::SESSION_COUNT_THIS_VERSION), 0);
    EXPECT_EQ(Int(B::SESSION_COUNT), 1);
    EXPECT_EQ(Text(B::CURRENT_INSTALL_VERSION), "0.0.2.0");
    EXPECT_EQ(Text(B::ORIGINAL_INSTALL_VERSION), "0.0.1.0");
}

TEST_F(StartupTest, StoragePermissionIsAskedForOncePerInstallationWhenMissing) {
    DeviceSettingsManager* settings = Bootstrap::Instance()->GetDeviceSettingsManager();
    // Taken away after the start but before the first step, which is when the request is made.
    settings->SetStoragePermissionHeld(false);
    f->Step();
    EXPECT_EQ(f->preferences->GetInt(Bootstrap::PERMISSIONS_ASKED_KEY), 1);
    EXPECT_EQ(settings->PermissionRequestCount(), 1);

    Restart();
    settings = Bootstrap::Instance()->GetDeviceSettingsManager();
    settings->SetStoragePermissionHeld(false);
    f->Step();
    // The count belongs to the new run's settings manager, while the mark that the question was
    // asked came along with the copied preferences.
    EXPECT_EQ(settings->PermissionRequestCount(), 0) << "asked already";
}

TEST_F(StartupTest, ManagersInTheExecutionOrderComeUpInThatOrderWithTheFacadeReady) {
    // Both objects are authored inactive, so two records mean that the start-up activated them
    // both.
    ASSERT_EQ(ManagerProbe::s_created.size(), 2u);
    EXPECT_EQ(ManagerProbe::s_created[0].name, "SecondInFile");
    EXPECT_EQ(ManagerProbe::s_created[1].name, "FirstInFile");
    for (const auto& created : ManagerProbe::s_created) {
        EXPECT_TRUE(created.core && created.audio && created.haptics) << created.name;
        EXPECT_EQ(created.bootCount, 1) << "the save data is loaded and counted before them";
    }
    Keystone::CoreAccess* core = Keystone::Instance().Core();
    ASSERT_NE(core, nullptr);
    EXPECT_NE(core->GetUseStats(), nullptr);
    EXPECT_TRUE(core->DeviceGetLanguageCode().has_value());
    EXPECT_TRUE(core->CheckForConnectionToPlay());
}

TEST_F(StartupTest, LoadingTheFirstSceneAgainCreatesNoServiceTwice) {
    Bootstrap* first = Bootstrap::Instance();
    Keystone::CoreAccess* core = Keystone::Instance().Core();
    f->Step();
    // Loads a second Bootstrap while the first is still alive. The first must stay in place, with
    // its façade and services, and the new one must not remain as a second object.
    ASSERT_TRUE(f->world.LoadScene("Startup"));
    f->Step(3);
    EXPECT_EQ(Bootstrap::Instance(), first);
    EXPECT_EQ(Keystone::Instance().Core(), core);
    EXPECT_EQ(CountObjectsNamed("Bootstrap"), 1);
    for (const char* service : {"AppDelegateLoudspeaker", "DeviceSettingsManager", "Haptics"})
        EXPECT_EQ(CountObjectsNamed(service), 1) << service;
    EXPECT_EQ(ManagerProbe::s_created.size(), 2u) << "the new scene's managers stay inactive";
    // Loading the scene again within one run is not a new boot.
    EXPECT_EQ(Int(BucketUseStats::BOOT_COUNT), 1);
}

TEST_F(StartupTest, GoingToTheBackgroundSavesWithTheSessionEndAndReturningDoesNot) {
    using B = BucketUseStats;
    f->Step();
    EXPECT_FALSE(f->preferences->HasKey(B::BUCKET_KEY)) << "nothing reaches the device before a save";
    f->world.SendApplicationPause(true);
    ASSERT_TRUE(f->preferences->HasKey(B::BUCKET_KEY));
    // Keeps the exact text, so that any later write that changes the bucket shows up as a
    // difference.
    const std::string saved = f->preferences->GetString(B::BUCKET_KEY);
    {
        // A separate manager loads from the preferences, so it sees only what was written and not
        // the values held in the running app's memory.
        SaveDataManager reloaded;  // what the device holds now
        reloaded.Initialise(nullptr);
        EXPECT_FALSE(reloaded.GetString(B::SESSION_FINISHED_TIME_STAMP, {}, "").empty());
        EXPECT_EQ(reloaded.GetInt(B::BOOT_COUNT, {}, 0), 1);
    }
    f->world.SendApplicationPause(false);
    EXPECT_EQ(Int(B::SESSION_COUNT), 1);
    EXPECT_EQ(Int(B::SESSION_COUNT_THIS_VERSION), 1);
    // The session count rose to 1 in memory, but the device still has the text from the pause; the
    // new count waits for the next save.
    EXPECT_EQ(f->preferences->GetString(B::BUCKET_KEY), saved) << "returning to the foreground saves nothing";
}

TEST_F(StartupTest, PauseAndQuitAnnounceHighPriorityBeforeAndLowPriorityAfterTheSave) {
    std::vector<std::string> seen;
    auto* prefs = f->preferences.get();
    // Each handler notes its priority, the pause flag and whether the stats bucket is in the
    // preferences. "high 1 0" therefore means going to the background, not saved yet, and "low 1
    // 1" means the save has happened.
    Events::CoreEvents::highPriorityOnApplicationPause += Delegate<bool>::WithKey(
        nullptr, "high", [&](bool p) { seen.push_back(std::string("high ") + (p ? "1 " : "0 ") +
                                                      std::to_string(prefs->HasKey(BucketUseStats::BUCKET_KEY))); });
    Events::CoreEvents::lowPriorityOnApplicationPause += Delegate<bool>::WithKey(
        nullptr, "low", [&](bool p) { seen.push_back(std::string("low ") + (p ? "1 " : "0 ") +
                                                     std::to_string(prefs->HasKey(BucketUseStats::BUCKET_KEY))); });
    Events::CoreEvents::lowPriorityOnApplicationQuit += Delegate<>::WithKey(nullptr, "quit", [&] { seen.push_back("quit"); });
    f->world.SendApplicationPause(true);
    f->world.SendApplicationPause(false);
    f->world.SendApplicationQuit();
    // On return both handlers see 1 because the key stays in the preferences after the first save.
    EXPECT_EQ(seen, (std::vector<std::string>{"high 1 0", "low 1 1", "high 0 1", "low 0 1", "quit"}));
}

TEST_F(StartupTest, MemoryWarningUnloadsUnusedAssets) {
    // The returned template is not kept, so nothing in the test holds it when the memory warning
    // asks for unused assets to be unloaded.
    ASSERT_TRUE(f->assets.LoadTemplate("Prefabs/PopUps/PopUpForceConnection").Ok());
    ASSERT_TRUE(f->assets.IsLoaded("Prefabs/PopUps/PopUpForceConnection"));
    AppDelegateLoudspeaker* bridge = Bootstrap::Instance()->GetAppDelegateLoudspeaker();
    ASSERT_NE(bridge, nullptr);
    EXPECT_TRUE(bridge->IsReadyForMessages());
    bridge->SendMemoryWarning();
    EXPECT_FALSE(f->assets.IsLoaded("Prefabs/PopUps/PopUpForceConnection"));
}

TEST(BootstrapConfigurationTest, AnEmptyExecutionOrderEntryIsReportedAndSkipped) {
    testing::RegisterStartupTestTypes();
    // Outside the fixture, the test resets the class-wide state itself, before and after. The
    // inner block ends the world before the second reset.
    testing::ResetClassWideState();
    {
        WorldFixture f;
        testing::UseTempDataFolder(f);
        std::ofstream(f.TempDir() / "Holes.json") << R"({ "objects": [
            { "name": "Bootstrap", "components": [ { "type": "Bootstrap", "m_sceneExecutionOrder": [ null, "Late" ] } ] },
            { "name": "Late", "active": false } ] })";
        f.assets.AddRoot(f.TempDir());
        engine::LogCapture log;
        ASSERT_TRUE(f.world.LoadScene("Holes"));
        // The null entry at index 0 gives one error that names its position, and "Late" after it
        // is still handled.
        EXPECT_EQ(log.Count(LogLevel::ERROR), 1);
        EXPECT_TRUE(log.Contains(LogLevel::ERROR, "m_sceneExecutionOrder[0]"));
        EXPECT_NE(f.world.Find("Late"), nullptr) << "the rest of the order is still activated";
    }
    testing::ResetClassWideState();
}

TEST(DeviceSettingsTest, LanguageAndRegionComeFromTheSystemLocale) {
    WorldFixture f;
    // These variables take precedence over LANG when the locale is chosen, so they have to be out
    // of the way for the value below to count.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) unsetenv(name);
    setenv("LANG", "de_AT.UTF-8", 1);
    auto* settings = f.world.CreateObject("DeviceSettingsManager")->AddComponent<DeviceSettingsManager>();
    // Removed before the getters are called, so the expectations hold only if the locale was read
    // while the component was being added. "de_AT.UTF-8" splits into language "de" and region
    // "AT", without the encoding.
    unsetenv("LANG");
    EXPECT_EQ(settings->GetLanguageCode(), "de");
    EXPECT_EQ(settings->GetRegion(), "AT");
}

// The authored start-up scene with nothing in its execution order runs quietly: no console line,
// only the logging service's own category lists hold the bridge's and the analytics stand-ins'
// messages.
TEST(BootstrapOnlySceneTest, StartsRunsAndQuitsWithoutAConsoleLine) {
    testing::RegisterStartupTestTypes();
    testing::ResetClassWideState();
    {
        WorldFixture f;
        testing::UseTempDataFolder(f);
        engine::LogCapture log;
        ASSERT_TRUE(f.world.LoadScene("Scenes/BootstrapOnly")) << (log.Entries().empty() ? "" : log.Entries()[0].text);
        // Lets 120 frames pass, so that lines logged by updates after the load are caught too.
        f.Step(120);
        f.world.SendApplicationPause(true);
        f.world.SendApplicationPause(false);
        f.world.SendApplicationQuit();
        for (const auto& entry : log.Entries()) {
            // The engine's audio system names the output device it opened once the audio
            // manager's channels make it; that line is the engine's, not the start-up's.
            if (entry.level == LogLevel::MESSAGE && entry.text.starts_with("audio: playing through")) continue;
            ADD_FAILURE() << "unexpected console line: " << entry.text;
        }

        using Debugging::Debugger;
        EXPECT_EQ(Debugger::GetSystemLogs(SharedSystems::OS_MESSAGES),
                  std::vector<std::string>{"AppDelegateLoudspeaker is ready for messages"});
        EXPECT_EQ(Debugger::GetSystemLogs(SharedSystems::ANALYTICS).size(), 4u)
            << "initialise and activation of the social network, game analytics, activation on return";
        EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
        EXPECT_TRUE(std::filesystem::exists(f.TempDir() / "varnet_log.txt"));
        EXPECT_NE(Keystone::Instance().Core()->GetCanvas(), nullptr) << "the authored pop-up canvas";
        EXPECT_NE(Keystone::Instance().Haptics(), nullptr);
        // Called while the world and its temporary folder still exist, since the log file lies in
        // that folder.
        Debugger::CloseFileStream();
    }
    testing::ResetClassWideState();
}

}  // namespace
}  // namespace PellCore
