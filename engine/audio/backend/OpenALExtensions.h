#pragma once
// What the audio back end uses beyond core OpenAL: OpenAL Soft's loopback device (mixing on
// request, for tests and runs without a sound device) and loop points. The desktop has them
// (OpenALSoftExtensions.cpp); the web's OpenAL over Web Audio has neither
// (web/WebAudioExtensions.cpp), so there a delayed looping play repeats its lead-in.

#include <AL/al.h>
#include <AL/alc.h>

namespace engine::detail {

// A loopback device with its context made for stereo float at sampleRate, or null devices.
struct LoopbackDevice {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
};
LoopbackDevice OpenLoopbackDevice(int sampleRate);
void RenderLoopback(ALCdevice* device, float* out, int frames);
// Makes a looping play of buffer repeat only its frames [begin, end).
void SetLoopPoints(ALuint buffer, int begin, int end);

}  // namespace engine::detail
