// Silences ALSA's and OpenAL Soft's diagnostics on platforms where OpenAL Soft plays through ALSA.

#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdlib>

#include "engine/audio/backend/QuietAudioLibraries.h"

namespace engine {
namespace {

// ALSA reports each step of a failed device look-up; the caller sees the failure itself.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietAudioLibraries() {
    // OpenAL Soft reads its log level once, at its first call; 0 logs nothing.
    ::setenv("ALSOFT_LOGLEVEL", "0", 0);
    // OpenAL Soft opens the process's libasound, so the handler set here is the one it reports to.
    snd_lib_error_set_handler(&IgnoreAlsaError);
}

}  // namespace engine
