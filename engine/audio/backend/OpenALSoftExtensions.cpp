/*
 * Provides the loopback device and loop points by calling OpenAL Soft's extension functions
 * directly, so the program has to link against OpenAL Soft.
 */
#include "engine/audio/backend/OpenALExtensions.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

namespace engine::detail {

LoopbackDevice OpenLoopbackDevice(int sampleRate) {
    LoopbackDevice loopback;
    loopback.device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!loopback.device) return loopback;
    // Pairs of attribute and value, ended by 0. HRTF is off so that the output is a plain stereo
    // mix.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, sampleRate, ALC_HRTF_SOFT, ALC_FALSE, 0};
    loopback.context = alcCreateContext(loopback.device, attributes);
    // Callers get both handles or neither.
    if (!loopback.context) {
        alcCloseDevice(loopback.device);
        loopback.device = nullptr;
    }
    return loopback;
}

void RenderLoopback(ALCdevice* device, float* out, int frames) { alcRenderSamplesSOFT(device, out, frames); }

void SetLoopPoints(ALuint buffer, int begin, int end) {
    const ALint loopPoints[2] = {begin, end};
    alBufferiv(buffer, AL_LOOP_POINTS_SOFT, loopPoints);
}

}  // namespace engine::detail
