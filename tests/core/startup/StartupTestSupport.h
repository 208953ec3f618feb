#pragma once
// Shared set-up of the start-up and pop-up tests: the registered types, a data folder for the
// log files, and a clean façade and class-wide events for every test.

#include <filesystem>

#include "core/CoreEvents.h"
#include "core/facade/Keystone.h"
#include "core/UIEvents.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/core/Application.h"
#include "engine/testing/WorldFixture.h"
#include "engine/ui/UiTypes.h"
#include "audio/AudioTypes.h"
#include "core/startup/StartupTypes.h"
#include "core/ui/CoreUITypes.h"
#include "haptics/HapticsTypes.h"
#include "screens/ScreensTypes.h"

namespace PellCore::testing {

inline void RegisterStartupTestTypes() {
    engine::RegisterAnimationTypes();
    engine::RegisterAudioTypes();
    engine::RegisterRenderTypes();
    engine::ui::RegisterUiTypes();
    PellAudio::RegisterAudioTypes();
    ::UI::RegisterScreensTypes();
    UI::RegisterCoreUITypes();
    PellHaptics::RegisterHapticsTypes();
    RegisterStartupTypes();
}

inline void ResetClassWideState() {
    Keystone::ResetForTests();
    Events::CoreEvents::highPriorityOnApplicationPause.Clear();
    Events::CoreEvents::lowPriorityOnApplicationPause.Clear();
    Events::CoreEvents::highPriorityOnApplicationQuit.Clear();
    Events::CoreEvents::lowPriorityOnApplicationQuit.Clear();
    Events::CoreEvents::SystemBackPressed.Clear();
    Events::UIEvents::PopUpShown.Clear();
}

// Points the app's data folder (log files) at the fixture's temporary folder.
inline void UseTempDataFolder(engine::testing::WorldFixture& f) {
    engine::Application::SetDataPath(f.TempDir().string());
}

}  // namespace PellCore::testing
