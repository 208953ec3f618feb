#pragma once
// Device and diagnostics services that start-up creates and the façade holds: usage statistics,
// the application-event bridge, device settings, the device identifier and local notifications.
// They do only what start-up and the façade ask of them; on desktop the platform parts are quiet
// (no storage permission to ask for, no notifications, no plug-in to start).

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/BaseBehaviour.h"
#include "core/Events.h"

namespace PellCore {

class SaveDataManager;

// Milliseconds since 1970-01-01 UTC.
std::int64_t EpochMilliseconds();

// Usage statistics: boot and session counters kept in the save data ("BUCKET_USE_STATS").
class UseStatsManager {
public:
    static constexpr std::string_view CORE_VERSION = "0.0.1.0";

    // Counts this start in saveData (not owned, outlives this service): stores the install time
    // once, adds 1 to both boot counters, and when the stored version differs from version
    // resets the per-version counters and stores it. None counts nothing.
    explicit UseStatsManager(SaveDataManager* saveData = nullptr, std::string_view version = CORE_VERSION);
    virtual ~UseStatsManager() = default;

    // Going to the background stores the session's end time; returning counts a new session and
    // restarts the session clock. Nothing is saved here.
    void OnApplicationPause(bool pause);
    // Seconds since the service was created or the app last returned to the foreground.
    double SessionSeconds() const;

private:
    SaveDataManager* m_saveData;
    std::chrono::steady_clock::time_point m_sessionStart;
};

// The device identifier: a random UUID stored once under "vendor_id" and kept from then on.
std::string GetOrCreateVendorId(SaveDataManager& saveData);

// Bridges the operating system's application events. Start-up tells it when it is ready for
// messages; the platform glue raises MemoryWarning when the system runs short of memory.
class AppDelegateLoudspeaker : public BaseBehaviour {
public:
    Event<> MemoryWarning;

    // Announces readiness (a message of the OS_MESSAGES log category) and starts the platform
    // plug-in's broadcaster; desktop has none.
    void ReadyForMessages();
    bool IsReadyForMessages() const { return m_ready; }
    void SendMemoryWarning() { MemoryWarning.Send(); }

private:
    bool m_ready = false;
};

// Device settings: a scene component, so the façade sees it go when its object is destroyed.
class DeviceSettingsManager : public BaseBehaviour {
public:
    static constexpr std::string_view WRITE_EXTERNAL_STORAGE = "android.permission.WRITE_EXTERNAL_STORAGE";

    // Takes the language and region from the system locale.
    void OnCreate() override;

    // The device's language code ("en") and region ("GB"); empty when the system reports none.
    virtual std::string GetLanguageCode() const { return m_languageCode; }
    virtual std::string GetRegion() const { return m_region; }
    void SetDeviceLocale(std::string languageCode, std::string region) {
        m_languageCode = std::move(languageCode);
        m_region = std::move(region);
    }

    // Desktop always holds the storage permission; a platform (or a test) reports otherwise.
    bool HasStoragePermission() const { return m_storagePermissionHeld; }
    void SetStoragePermissionHeld(bool held) { m_storagePermissionHeld = held; }
    // Whether the user granted a named platform permission (held on desktop).
    bool HasUserAuthorizedPermission(std::string_view permission) const;
    // Asks the platform for a permission; desktop has nothing to ask. Counted for diagnostics.
    void RequestUserPermission(std::string_view permission);
    int PermissionRequestCount() const { return m_permissionRequests; }

private:
    std::string m_languageCode;
    std::string m_region;
    bool m_storagePermissionHeld = true;
    int m_permissionRequests = 0;
};

// Local notifications; this platform shows none.
class LocalPushNotification {
public:
    virtual ~LocalPushNotification() = default;
    virtual void OnApplicationPause(bool /*pause*/) {}
};

namespace detail {
// The system locale's language code and region ("en", "GB"), from the platform backend; empty
// texts when it reports none.
void ReadSystemLocale(std::string& languageCode, std::string& region);
}  // namespace detail

}  // namespace PellCore
