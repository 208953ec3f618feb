#pragma once
// The core façade: one process-wide object through which game code reaches stored values, device
// information, sound, vibration and pop-ups without holding the services. Start-up creates the
// services and hands them over once; every call afterwards is a thin forward. Game code mostly
// calls the Pellam functions (core/facade/Pellam.h), which forward to Keystone::Instance().
//
// Access objects, each none until start-up sets it up, then never cleared:
//   Core()     Keystone::CoreAccess (below): save data, device information, pop-ups, connectivity
//   Audio()    Keystone::AudioAccess, defined with InitialiseAudioKeystone by the audio module
//   Haptics()  Keystone::HapticsAccess, defined with InitialiseHapticsKeystone by the haptics module

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/savedata/SaveDataManager.h"
#include "engine/core/Ref.h"

namespace PellCore {
class UseStatsManager;
class DeviceSettingsManager;
class LocalPushNotification;
namespace UI {
class CoreUI;
}
namespace Network {
class NetworkSettingsManager;
}
}  // namespace PellCore
namespace PellAudio {
class AudioManager;
}
namespace engine::ui {
class Canvas;
}
namespace PellHaptics::Haptics {
class HapticsManager;
}

namespace PellCore {

// The types the save-data store keeps as single values, with the argument type the façade takes
// and the store's getter and setter.
template <class A, auto Getter, auto Setter>
struct StoreAccessors {
    using Arg = A;
    static constexpr auto GET = Getter;
    static constexpr auto SET = Setter;
};
template <class T>
struct StoredValue;
template <>
struct StoredValue<int> : StoreAccessors<int, &SaveDataManager::GetInt, &SaveDataManager::SetInt> {};
template <>
struct StoredValue<std::int64_t> : StoreAccessors<std::int64_t, &SaveDataManager::GetLong, &SaveDataManager::SetLong> {};
template <>
struct StoredValue<float> : StoreAccessors<float, &SaveDataManager::GetFloat, &SaveDataManager::SetFloat> {};
template <>
struct StoredValue<bool> : StoreAccessors<bool, &SaveDataManager::GetBool, &SaveDataManager::SetBool> {};
template <>
struct StoredValue<std::string>
    : StoreAccessors<std::string_view, &SaveDataManager::GetString, &SaveDataManager::SetString> {};

class Keystone {
public:
    class CoreAccess;
    class AudioAccess;
    class HapticsAccess;

    // Created, with no access objects, on first use; lives to the end of the process.
    static Keystone& Instance();

    CoreAccess* Core() const { return m_coreAccess.get(); }
    AudioAccess* Audio() const { return m_audioAccess.get(); }
    HapticsAccess* Haptics() const { return m_hapticsAccess.get(); }

    // Creates the core access over these services, unless it exists already. The façade shares
    // ownership of the plain services; the device-settings component reads as none once destroyed.
    void InitialiseCoreKeystone(std::shared_ptr<SaveDataManager> saveDataManager,
                                std::shared_ptr<UseStatsManager> useStatsManager,
                                DeviceSettingsManager* deviceSettingsManager,
                                std::shared_ptr<LocalPushNotification> localPushNotification,
                                std::shared_ptr<UI::CoreUI> coreUI,
                                std::shared_ptr<Network::NetworkSettingsManager> networkSettingsManager);
    // Defined by the audio and haptics modules, which own the access types.
    void InitialiseAudioKeystone(PellAudio::AudioManager* audioManager);
    void InitialiseHapticsKeystone(PellHaptics::Haptics::HapticsManager* hapticsManager);

    // Tests only: forgets every access object, as if start-up had not run.
    static void ResetForTests();

    Keystone();
    ~Keystone();
    Keystone(const Keystone&) = delete;
    Keystone& operator=(const Keystone&) = delete;

private:
    std::shared_ptr<AudioAccess> m_audioAccess;
    std::unique_ptr<CoreAccess> m_coreAccess;
    std::shared_ptr<HapticsAccess> m_hapticsAccess;
};

// Stored values, saving and device information. With no save-data manager, getters give their
// default (lists and dictionaries empty) and setters, DeleteKey and SaveBucketData do nothing.
// The first argument is the value's key ("MUSIC_ENABLED"), which selects its bucket.
class Keystone::CoreAccess {
public:
    CoreAccess(std::shared_ptr<SaveDataManager> saveDataManager, std::shared_ptr<UseStatsManager> useStatsManager,
               DeviceSettingsManager* deviceSettingsManager,
               std::shared_ptr<LocalPushNotification> localPushNotification, std::shared_ptr<UI::CoreUI> coreUI,
               std::shared_ptr<Network::NetworkSettingsManager> networkSettingsManager);

    // Every single value the store keeps (int, std::int64_t, float, bool, std::string) is read
    // and written by these two; the named functions below are what game code calls.
    template <class T>
    T Get(std::string_view bucketKey, typename StoredValue<T>::Arg defaultValue, std::string_view subKey = {}) const {
        if (!m_saveDataManager) return T(defaultValue);
        return (m_saveDataManager.get()->*StoredValue<T>::GET)(bucketKey, subKey, defaultValue);
    }
    template <class T>
    void Set(std::string_view bucketKey, typename StoredValue<T>::Arg value, std::string_view subKey = {}) {
        if (m_saveDataManager) (m_saveDataManager.get()->*StoredValue<T>::SET)(bucketKey, subKey, value);
    }

    int GetInt(std::string_view bucketKey, int defaultValue, std::string_view subKey = {}) const {
        return Get<int>(bucketKey, defaultValue, subKey);
    }
    void SetInt(std::string_view bucketKey, int value, std::string_view subKey = {}) { Set<int>(bucketKey, value, subKey); }
    std::int64_t GetLong(std::string_view bucketKey, std::int64_t defaultValue, std::string_view subKey = {}) const {
        return Get<std::int64_t>(bucketKey, defaultValue, subKey);
    }
    void SetLong(std::string_view bucketKey, std::int64_t value, std::string_view subKey = {}) {
        Set<std::int64_t>(bucketKey, value, subKey);
    }
    float GetFloat(std::string_view bucketKey, float defaultValue, std::string_view subKey = {}) const {
        return Get<float>(bucketKey, defaultValue, subKey);
    }
    void SetFloat(std::string_view bucketKey, float value, std::string_view subKey = {}) { Set<float>(bucketKey, value, subKey); }
    bool GetBool(std::string_view bucketKey, bool defaultValue, std::string_view subKey = {}) const {
        return Get<bool>(bucketKey, defaultValue, subKey);
    }
    void SetBool(std::string_view bucketKey, bool value, std::string_view subKey = {}) { Set<bool>(bucketKey, value, subKey); }
    std::string GetString(std::string_view bucketKey, std::string_view defaultValue, std::string_view subKey = {}) const {
        return Get<std::string>(bucketKey, defaultValue, subKey);
    }
    void SetString(std::string_view bucketKey, std::string_view value, std::string_view subKey = {}) {
        Set<std::string>(bucketKey, value, subKey);
    }

    template <class T>
    std::vector<T> GetList(std::string_view bucketKey, std::string_view subKey = {}) const {
        return m_saveDataManager ? m_saveDataManager->GetList<T>(bucketKey, subKey) : std::vector<T>();
    }
    template <class T>
    void SetList(std::string_view bucketKey, const std::vector<T>& list, std::string_view subKey = {}) {
        if (m_saveDataManager) m_saveDataManager->SetList<T>(bucketKey, subKey, list);
    }
    template <class K, class V>
    std::map<K, V> GetDictionary(std::string_view bucketKey, std::string_view subKey = {}) const {
        return m_saveDataManager ? m_saveDataManager->GetDictionary<K, V>(bucketKey, subKey) : std::map<K, V>();
    }
    template <class K, class V>
    void SetDictionary(std::string_view bucketKey, const std::map<K, V>& dictionary, std::string_view subKey = {}) {
        if (m_saveDataManager) m_saveDataManager->SetDictionary<K, V>(bucketKey, subKey, dictionary);
    }

    void DeleteKey(std::string_view bucketKey, std::string_view subKey = {});
    // Writes the changed buckets and flushes the preference store.
    void SaveBucketData();

    UseStatsManager* GetUseStats() const { return m_useStatsManager.get(); }
    // None when the device-settings service is gone.
    std::optional<std::string> DeviceGetLanguageCode() const;
    std::optional<std::string> DeviceGetRegion() const;
    // This platform shows no local notifications.
    void CreateLocalPushNotification(std::int64_t inMilisecons, std::string_view title, std::string_view messageBody,
                                     std::string_view cancelKey);

    // Pop-ups and connectivity; defined with the pop-ups (core/ui/PopUpAccess.cpp). Without
    // CoreUI nothing is shown and there is no canvas; without the network-settings manager the
    // device reads as online. CheckForConnectionToPlay always returns true.
    void ShowPopUpInfo(std::function<void()> closedCallback, std::string_view overrideBodyText = {});
    engine::ui::Canvas* GetCanvas() const;
    bool IsAirplaneMode() const;
    bool CheckForConnectionToPlay(std::function<void()> closedCallback = {});

    // The services behind the pop-up and connectivity operations.
    UI::CoreUI* GetCoreUI() const { return m_coreUI.get(); }
    Network::NetworkSettingsManager* GetNetworkSettingsManager() const { return m_networkSettingsManager.get(); }

private:
    std::shared_ptr<SaveDataManager> m_saveDataManager;
    std::shared_ptr<UseStatsManager> m_useStatsManager;
    engine::Ref<DeviceSettingsManager> m_deviceSettingsManager;
    std::shared_ptr<LocalPushNotification> m_localPushNotification;
    std::shared_ptr<UI::CoreUI> m_coreUI;
    std::shared_ptr<Network::NetworkSettingsManager> m_networkSettingsManager;
};

}  // namespace PellCore
