/*
 * Builds the core services once and then passes application events on to them. The first component
 * to be created claims s_instance, sets up core, audio and haptics in turn, and only then
 * activates the scene's listed objects. Pause, quit and first-frame handlers act only in that
 * instance. Services that are components live on their own persistent objects and are held by Ref;
 * the others are owned through smart pointers.
 */
#include "core/startup/Bootstrap.h"

#include "audio/AudioAccess.h"
#include "audio/AudioInterface.h"
#include "audio/AudioManager.h"
#include "core/CoreEvents.h"
#include "core/Debugger.h"
#include "core/facade/Keystone.h"
#include "core/SharedSystems.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/World.h"
#include "engine/core/detail/FieldTraits.h"
#include "haptics/HapticsAccess.h"
#include "haptics/HapticsManager.h"

namespace PellCore {

void Bootstrap::Describe(engine::TypeBuilder<Bootstrap>& t) {
    t.Field("m_coreUIInterface", &Bootstrap::m_coreUIInterface)
        .Field("m_saveDataInterface", &Bootstrap::m_saveDataInterface)
        .Field("m_audioInterface", &Bootstrap::m_audioInterface)
        .Field("m_sceneExecutionOrder", &Bootstrap::m_sceneExecutionOrder);
}

using Events::CoreEvents;
using PellHaptics::Haptics::HapticsManager;

engine::Ref<Bootstrap> Bootstrap::s_instance;

std::string Bootstrap::StartupFault(std::string_view scenePath) {
    if (Instance()) return {};
    return "the scene " + std::string(scenePath) +
           " has no active start-up object (an object with a Bootstrap component), so nothing in it would run";
}

// Defined here because the header only forward-declares AudioManager, and the unique_ptr member
// needs the complete type to delete it.
Bootstrap::Bootstrap() = default;
Bootstrap::~Bootstrap() = default;

void Bootstrap::OnCreate() {
    engine::World* world = GetWorld();
    // A duplicate removes its whole object, not just this component, and returns with its service
    // members still empty.
    if (s_instance) {
        world->Destroy(&GetObject());
        return;
    }
    // Claimed before anything is built, so Instance() already answers while the services are being
    // set up.
    s_instance = GetRef<Bootstrap>();
    world->KeepAcrossSceneLoads(&GetObject());

    Debugging::Debugger::Init(SharedSystems::Names());
    SetUpCore();
    SetUpAudio();
    SetUpHaptics();
    ActivateSceneExecutionOrder();
}

void Bootstrap::SetUpCore() {
    m_saveDataManager = std::make_shared<SaveDataManager>();
    m_saveDataManager->Initialise(m_saveDataInterface.Get());
    // The statistics receive a raw pointer, so the save data is created and loaded first. Members
    // are destroyed in reverse order, so this component also releases the statistics before the
    // save data.
    m_useStatsManager = std::make_shared<UseStatsManager>(m_saveDataManager.get());
    GetOrCreateVendorId(*m_saveDataManager);

    engine::SceneObject* bridgeObject = CreateServiceObject("AppDelegateLoudspeaker", false);
    AppDelegateLoudspeaker* bridge = bridgeObject->AddComponent<AppDelegateLoudspeaker>();
    m_appDelegateLoudspeaker = engine::MakeRef(bridge);
    bridge->ReadyForMessages();
    // OnDestroy removes this handler with a delegate built from the same object and method, so the
    // two must stay matched.
    bridge->MemoryWarning += Delegate<>(this, &Bootstrap::OnMemoryWarning);

    engine::SceneObject* settingsObject = CreateServiceObject("DeviceSettingsManager", true);
    m_deviceSettingsManager = engine::MakeRef(settingsObject->AddComponent<DeviceSettingsManager>());

    m_localPushNotification = std::make_shared<LocalPushNotification>();

    m_coreUI = std::make_shared<UI::CoreUI>();
    m_coreUI->Initialise(m_coreUIInterface.Get());
    m_networkSettingsManager = std::make_shared<Network::NetworkSettingsManager>();
    m_networkSettingsManager->Initialise(m_coreUIInterface.Get());

    Keystone::Instance().InitialiseCoreKeystone(m_saveDataManager, m_useStatsManager, m_deviceSettingsManager.Get(),
                                                m_localPushNotification, m_coreUI, m_networkSettingsManager);
}

void Bootstrap::SetUpAudio() {
    // Reads its switches through the façade's core part, which is set up by now.
    m_audioManager = std::make_unique<PellAudio::AudioManager>();
    m_audioManager->Initialise(m_audioInterface.Get());
    // The façade gets a plain pointer; ownership stays with m_audioManager.
    Keystone::Instance().InitialiseAudioKeystone(m_audioManager.get());
}

void Bootstrap::SetUpHaptics() {
    engine::SceneObject* hapticsObject = CreateServiceObject("Haptics", true);
    HapticsManager* haptics = hapticsObject->AddComponent<HapticsManager>();
    m_hapticsManager = engine::MakeRef(haptics);
    haptics->Initialise();
    Keystone::Instance().InitialiseHapticsKeystone(haptics);
}

void Bootstrap::ActivateSceneExecutionOrder() {
    for (std::size_t i = 0; i < m_sceneExecutionOrder.size(); ++i) {
        engine::SceneObject* object = m_sceneExecutionOrder[i].Get();
        // An empty entry is reported by its index and skipped. With three entries and the second
        // one empty, the error names index 1 and objects 0 and 2 are still activated.
        if (!object) {
            engine::Log::Error("Bootstrap: m_sceneExecutionOrder[" + std::to_string(i) + "] names no object",
                               &GetObject());
            continue;
        }
        object->SetActive(true);
    }
}

engine::SceneObject* Bootstrap::CreateServiceObject(const char* name, bool besideStartUp) {
    engine::World* world = GetWorld();
    engine::SceneObject* object = world->CreateObject(name, besideStartUp ? GetObject().GetParent() : nullptr);
    world->KeepAcrossSceneLoads(object);
    return object;
}

void Bootstrap::OnFirstFrame() {
    if (s_instance.Get() != this) return;
    AskForStoragePermission();
}

void Bootstrap::AskForStoragePermission() {
    DeviceSettingsManager* settings = m_deviceSettingsManager.Get();
    // Any one of the three conditions ends the check without writing the key. A device that
    // already has the permission is therefore not marked as asked, and a later start can still ask
    // if the permission has gone by then.
    if (engine::Preferences::GetInt(PERMISSIONS_ASKED_KEY, 0) != 0 || !settings || settings->HasStoragePermission())
        return;
    // Stored before the request, so the question counts as asked whatever the answer is.
    engine::Preferences::SetInt(PERMISSIONS_ASKED_KEY, 1);
    if (!settings->HasUserAuthorizedPermission(DeviceSettingsManager::WRITE_EXTERNAL_STORAGE))
        settings->RequestUserPermission(DeviceSettingsManager::WRITE_EXTERNAL_STORAGE);
}

void Bootstrap::OnApplicationPause(bool pause) {
    if (s_instance.Get() != this) return;
    // High-priority listeners run before the save, so values they set are included when pause is
    // true. Whatever low-priority listeners set comes after it and stays in memory until a later
    // save.
    CoreEvents::SendHighPriorityOnApplicationPauseEvent(pause);
    // Usage statistics first, so that a save on pause holds the session's end time.
    if (m_useStatsManager) m_useStatsManager->OnApplicationPause(pause);
    if (m_saveDataManager) m_saveDataManager->DoOnApplicationPause(pause);
    if (m_localPushNotification) m_localPushNotification->OnApplicationPause(pause);
    CoreEvents::SendLowPriorityOnApplicationPauseEvent(pause);
}

void Bootstrap::OnApplicationQuit() {
    if (s_instance.Get() != this) return;
    // Same order as on pause: high-priority listeners can still change save data before it is
    // written.
    CoreEvents::SendHighPriorityOnApplicationQuitEvent();
    if (m_saveDataManager) m_saveDataManager->DoOnApplicationQuit();
    CoreEvents::SendLowPriorityOnApplicationQuitEvent();
}

void Bootstrap::OnDestroy() {
    BaseBehaviour::OnDestroy();
    // The bridge sits on its own object and may already be gone. In a duplicate the reference was
    // never set, so there is nothing to remove.
    if (AppDelegateLoudspeaker* bridge = m_appDelegateLoudspeaker.Get())
        bridge->MemoryWarning -= Delegate<>(this, &Bootstrap::OnMemoryWarning);
}

void Bootstrap::OnMemoryWarning() {
    if (engine::World* world = GetWorld())
        if (engine::AssetDatabase* assets = world->GetAssets()) assets->UnloadUnused();
}

}  // namespace PellCore
