#pragma once
// Scene loading shortcuts for game code, on the current world. Scene names are asset paths
// ("Scenes/MotionGallery").

#include <string>

#include "engine/core/World.h"

namespace PellGameplay {

struct SceneHelper {
    // Loads the active scene again by its name, replacing what is loaded.
    static void ReloadScene();
    // Loads the scene in `mode` when it can be loaded; false otherwise.
    static bool LoadSceneByName(const std::string& m_name, engine::SceneLoadMode mode);
    // Whether a scene of that name can be loaded.
    static bool IsSceneValid(const std::string& m_name);
    // Starts unloading a loaded scene of that name (it goes at the end of the frame); false when
    // no such scene is loaded.
    static bool UnloadScene(const std::string& m_name);
};

}  // namespace PellGameplay
