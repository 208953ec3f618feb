/*
 * Sets up and clears the one Keystone object and forwards save-data and device calls to the
 * services it was given. Start-up passes the services to InitialiseCoreKeystone, which stores them
 * in a CoreAccess; callers then reach that through Instance().Core(), which is null until this has
 * happened. The forwarding methods check that their service is present before using it, so a
 * CoreAccess built without one does nothing or returns none for those calls.
 */
#include "core/facade/Keystone.h"

#include "core/facade/DeviceServices.h"

namespace PellCore {

// ============================================================================================
// Keystone
// ============================================================================================

Keystone::Keystone() = default;
// Defined where CoreAccess is a complete type, because destroying the unique_ptr to it needs that;
// the two shared_ptr members bring their own deleters, so their types can stay incomplete here.
Keystone::~Keystone() = default;

Keystone& Keystone::Instance() {
    static Keystone s_instance;
    return s_instance;
}

void Keystone::InitialiseCoreKeystone(std::shared_ptr<SaveDataManager> saveDataManager,
                                      std::shared_ptr<UseStatsManager> useStatsManager,
                                      DeviceSettingsManager* deviceSettingsManager,
                                      std::shared_ptr<LocalPushNotification> localPushNotification,
                                      std::shared_ptr<UI::CoreUI> coreUI,
                                      std::shared_ptr<Network::NetworkSettingsManager> networkSettingsManager) {
    // The first set-up wins: a later call changes nothing and drops its references to the services
    // passed in, and pointers already taken from Core() stay valid.
    if (m_coreAccess) return;
    m_coreAccess = std::make_unique<CoreAccess>(std::move(saveDataManager), std::move(useStatsManager),
                                                deviceSettingsManager, std::move(localPushNotification),
                                                std::move(coreUI), std::move(networkSettingsManager));
}

// Pointers taken earlier from Core() dangle after this, so fetch them again; the next
// InitialiseCoreKeystone then takes effect instead of returning early.
void Keystone::ResetForTests() {
    Keystone& keystone = Instance();
    keystone.m_audioAccess.reset();
    keystone.m_coreAccess.reset();
    keystone.m_hapticsAccess.reset();
}

// ============================================================================================
// CoreAccess
// ============================================================================================

Keystone::CoreAccess::CoreAccess(std::shared_ptr<SaveDataManager> saveDataManager,
                                 std::shared_ptr<UseStatsManager> useStatsManager,
                                 DeviceSettingsManager* deviceSettingsManager,
                                 std::shared_ptr<LocalPushNotification> localPushNotification,
                                 std::shared_ptr<UI::CoreUI> coreUI,
                                 std::shared_ptr<Network::NetworkSettingsManager> networkSettingsManager)
    : m_saveDataManager(std::move(saveDataManager)),
      m_useStatsManager(std::move(useStatsManager)),
      m_deviceSettingsManager(engine::MakeRef(deviceSettingsManager)),
      m_localPushNotification(std::move(localPushNotification)),
      m_coreUI(std::move(coreUI)),
      m_networkSettingsManager(std::move(networkSettingsManager)) {}

void Keystone::CoreAccess::DeleteKey(std::string_view bucketKey, std::string_view subKey) {
    if (m_saveDataManager) m_saveDataManager->DeleteKey(bucketKey, subKey);
}

void Keystone::CoreAccess::SaveBucketData() {
    if (m_saveDataManager) m_saveDataManager->Save();
}

std::optional<std::string> Keystone::CoreAccess::DeviceGetLanguageCode() const {
    // Asked of the Ref on each call and not cached, since the component can be destroyed between
    // two calls.
    DeviceSettingsManager* settings = m_deviceSettingsManager.Get();
    if (!settings) return std::nullopt;
    return settings->GetLanguageCode();
}

std::optional<std::string> Keystone::CoreAccess::DeviceGetRegion() const {
    DeviceSettingsManager* settings = m_deviceSettingsManager.Get();
    if (!settings) return std::nullopt;
    return settings->GetRegion();
}

void Keystone::CoreAccess::CreateLocalPushNotification(std::int64_t, std::string_view, std::string_view,
                                                       std::string_view) {}

}  // namespace PellCore
