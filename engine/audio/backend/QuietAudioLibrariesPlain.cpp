// Silences OpenAL Soft's diagnostics on platforms without ALSA.

#include <cstdlib>

#include "engine/audio/backend/QuietAudioLibraries.h"

namespace engine {

void QuietAudioLibraries() {
    // OpenAL Soft reads its log level once, at its first call; 0 logs nothing.
    ::setenv("ALSOFT_LOGLEVEL", "0", 0);
}

}  // namespace engine
