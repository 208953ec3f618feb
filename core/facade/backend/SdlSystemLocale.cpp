// The system locale through SDL (on Android it asks the Java side; on desktop it reads the
// environment's locale settings).

#include <SDL.h>

#include "core/facade/DeviceServices.h"

namespace PellCore::detail {

void ReadSystemLocale(std::string& languageCode, std::string& region) {
    languageCode.clear();
    region.clear();
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return;
    if (locales[0].language) {
        languageCode = locales[0].language;
        // The POSIX "C" locale names no language.
        if (languageCode == "C" || languageCode == "POSIX") languageCode.clear();
    }
    if (locales[0].country) region = locales[0].country;
    SDL_free(locales);
}

}  // namespace PellCore::detail
