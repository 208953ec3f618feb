#pragma once
// Device and diagnostics services that the façade holds: usage statistics, device settings and
// local notifications. These are placeholders that carry only what the façade forwards to; the
// start-up sequence's services replace them.

#include <string>

#include "core/BaseBehaviour.h"

namespace PellCore {

// Usage statistics (boot and session counters in the save data).
class UseStatsManager {
public:
    virtual ~UseStatsManager() = default;
};

// Device settings: a scene component, so the façade sees it go when its object is destroyed.
class DeviceSettingsManager : public BaseBehaviour {
public:
    // The device's language code ("en") and region ("GB"); empty until the device reports them.
    virtual std::string GetLanguageCode() const { return m_languageCode; }
    virtual std::string GetRegion() const { return m_region; }
    void SetDeviceLocale(std::string languageCode, std::string region) {
        m_languageCode = std::move(languageCode);
        m_region = std::move(region);
    }

private:
    std::string m_languageCode;
    std::string m_region;
};

// Local notifications; this platform shows none.
class LocalPushNotification {
public:
    virtual ~LocalPushNotification() = default;
};

}  // namespace PellCore
