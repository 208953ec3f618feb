#pragma once
// The start-up component of the first scene. When it is created it builds the core services in
// this order and hands them to the façade:
//   1. logging (Debugger::Init)
//   2. save data (buckets created and loaded), usage statistics (this start counted) and the
//      device identifier ("vendor_id", made once)
//   3. the application-event bridge, on its own persistent object "AppDelegateLoudspeaker"
//   4. device settings, on a persistent object "DeviceSettingsManager" beside the start-up object
//   5. local notifications, CoreUI and the network-settings manager
//   6. the façade's core part; then the audio manager and the façade's audio part; then the
//      haptics manager on a persistent object "Haptics" and the façade's haptics part
//   7. the scene's other root objects (authored inactive), activated one by one in the order of
//      m_sceneExecutionOrder, so their creation handlers find the façade ready
// A second start-up object (the first scene loaded again) destroys itself and builds nothing.
// Before its first frame it asks once per installation for the storage permission when the
// device lacks it ("permissions_asked"). Going to the background saves the changed buckets;
// quitting saves too.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/AudioInterface.h"
#include "core/BaseBehaviour.h"
#include "core/facade/DeviceServices.h"
#include "core/savedata/SaveDataInterface.h"
#include "core/savedata/SaveDataManager.h"
#include "core/ui/CoreUI.h"
#include "core/ui/CoreUIInterface.h"
#include "core/ui/NetworkSettings.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace PellAudio {
class AudioManager;
}
namespace PellHaptics::Haptics {
class HapticsManager;
}

namespace PellCore {

class Bootstrap : public BaseBehaviour {
public:
    static constexpr const char* PERMISSIONS_ASKED_KEY = "permissions_asked";

    static void Describe(engine::TypeBuilder<Bootstrap>& t);

    Bootstrap();
    ~Bootstrap() override;

    // The live start-up component, or none.
    static Bootstrap* Instance() { return s_instance.Get(); }
    // Why a scene meant to start the game will not: no live start-up component after it loaded,
    // so its other objects wait for an activation that never comes. Empty when one runs.
    static std::string StartupFault(std::string_view scenePath);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnApplicationPause(bool pause) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    SaveDataManager* GetSaveDataManager() const { return m_saveDataManager.get(); }
    DeviceSettingsManager* GetDeviceSettingsManager() const { return m_deviceSettingsManager.Get(); }
    AppDelegateLoudspeaker* GetAppDelegateLoudspeaker() const { return m_appDelegateLoudspeaker.Get(); }

    engine::Ref<Interface::CoreUIInterface> m_coreUIInterface;
    engine::Ref<SaveDataInterface> m_saveDataInterface;
    engine::Ref<PellAudio::AudioInterface> m_audioInterface;
    std::vector<engine::Ref<engine::SceneObject>> m_sceneExecutionOrder;

private:
    void SetUpCore();
    void SetUpAudio();
    void SetUpHaptics();
    void ActivateSceneExecutionOrder();
    void AskForStoragePermission();
    void OnMemoryWarning();
    // A persistent service object beside (or, with besideStartUp false, at the root of) the scene.
    engine::SceneObject* CreateServiceObject(const char* name, bool besideStartUp);

    // Reads as none once the component is gone (a new world starts over).
    static engine::Ref<Bootstrap> s_instance;

    std::shared_ptr<SaveDataManager> m_saveDataManager;
    std::shared_ptr<UseStatsManager> m_useStatsManager;
    engine::Ref<AppDelegateLoudspeaker> m_appDelegateLoudspeaker;
    engine::Ref<DeviceSettingsManager> m_deviceSettingsManager;
    std::shared_ptr<LocalPushNotification> m_localPushNotification;
    std::shared_ptr<UI::CoreUI> m_coreUI;
    std::shared_ptr<Network::NetworkSettingsManager> m_networkSettingsManager;
    std::unique_ptr<PellAudio::AudioManager> m_audioManager;
    engine::Ref<PellHaptics::Haptics::HapticsManager> m_hapticsManager;
};

}  // namespace PellCore
