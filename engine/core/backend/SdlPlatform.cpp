// The application facts that come from the platform library.

#include <SDL.h>

#include "engine/core/Application.h"

namespace engine {

std::string Application::PlatformDataPath(const char* organisation, const char* application) {
    // Needs no SDL_Init: the folder query is usable before any subsystem starts.
    char* pref = SDL_GetPrefPath(organisation, application);
    std::string dir = pref ? pref : ".";
    SDL_free(pref);
    return dir;
}

}  // namespace engine
