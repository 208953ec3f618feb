/*
 * Plays clips through OpenAL on the default sound device or, when that is unwanted or will not
 * open, on a loopback device that mixes on request. Open picks the device and prepares its
 * context; callers then create voices, start clips on them and adjust them while they play. A
 * voice id is the OpenAL source name itself, and 0 stands for no voice. OpenAL calls act on
 * whichever context is current, so the methods make this device's own context current before they
 * touch a voice or the listener. Plain plays of a clip share one buffer, while a delayed play gets
 * a buffer of its own.
 */
#include "engine/audio/backend/OpenALDevice.h"

#include <algorithm>
#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/backend/OpenALExtensions.h"
#include "engine/audio/backend/QuietAudioLibraries.h"

namespace engine::detail {

struct OpenALDevice::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // Clips keep their buffer for the device's life: uploading again on every play would cost
    // more than the memory (the game's clips are a few megabytes).
    std::unordered_map<const AudioClip*, std::pair<std::shared_ptr<const AudioClip>, ALuint>> buffers;
    // A delayed play's own buffer (silence, then the clip), freed when the voice plays something else.
    std::unordered_map<ALuint, ALuint> delayBuffers;

    // Uploads a clip at its first undelayed play and returns the same buffer from then on. The key
    // is the clip's address, so the entry also holds a shared_ptr: were the clip freed, a new clip
    // could get the same address and play the old sound.
    ALuint BufferOf(const std::shared_ptr<const AudioClip>& clip) {
        auto it = buffers.find(clip.get());
        if (it != buffers.end()) return it->second.second;
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        const auto& samples = clip->GetSamples();
        alBufferData(buffer, clip->GetChannels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                     static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), clip->GetSampleRate());
        buffers.emplace(clip.get(), std::make_pair(clip, buffer));
        return buffer;
    }

    // The order matters: OpenAL will not change the buffer of a playing source, nor delete a
    // buffer that is still attached to one. Shared clip buffers are only unhooked; the voice's
    // delay buffer, if it has one, is deleted.
    void Detach(ALuint voice) {
        alSourceStop(voice);
        alSourcei(voice, AL_BUFFER, 0);
        if (auto it = delayBuffers.find(voice); it != delayBuffers.end()) {
            alDeleteBuffers(1, &it->second);
            delayBuffers.erase(it);
        }
    }
};

std::unique_ptr<OpenALDevice> OpenALDevice::Open(bool loopbackOnly) {
    std::unique_ptr<OpenALDevice> d(new OpenALDevice());
    d->m_impl = std::make_unique<Impl>();
    Impl& impl = *d->m_impl;
    QuietAudioLibraries();
    if (!loopbackOnly) {
        impl.device = alcOpenDevice(nullptr);
        if (impl.device) {
            impl.context = alcCreateContext(impl.device, nullptr);
            if (!impl.context) {
                // Clearing the device as well lets the loopback branch below take over.
                alcCloseDevice(impl.device);
                impl.device = nullptr;
            } else {
                const ALCchar* name = alcGetString(impl.device, ALC_DEVICE_SPECIFIER);
                d->m_description = std::string("the default OpenAL device (") + (name ? name : "unnamed") + ")";
            }
        }
    }
    if (!impl.device) {
        const LoopbackDevice loopback = OpenLoopbackDevice(SAMPLE_RATE);
        if (!loopback.device) return nullptr;
        impl.device = loopback.device;
        impl.context = loopback.context;
        d->m_loopback = true;
        d->m_description = loopbackOnly ? "the loopback device (rendering on request)"
                                        : "the loopback device, silent (no sound device opened)";
    }
    // The distance model belongs to the context, so the context has to be current first.
    d->MakeCurrent();
    // With a roll-off of 1 the gain is minDistance / distance: at minDistance 2, a sound 8 away
    // plays at 0.25.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return d;
}

OpenALDevice::~OpenALDevice() {
    // There is no context when Open gave up, and then there is nothing to release.
    if (!m_impl || !m_impl->context) return;
    MakeCurrent();
    for (auto& [voice, buffer] : m_impl->delayBuffers) {
        alSourceStop(voice);
        alSourcei(voice, AL_BUFFER, 0);
        alDeleteBuffers(1, &buffer);
    }
    for (auto& [clip, entry] : m_impl->buffers) alDeleteBuffers(1, &entry.second);
    // A context should not be current when it is destroyed, and a device can close only once its
    // contexts are gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(m_impl->context);
    alcCloseDevice(m_impl->device);
}

void OpenALDevice::MakeCurrent() const {
    if (alcGetCurrentContext() != m_impl->context) alcMakeContextCurrent(m_impl->context);
}

std::uint32_t OpenALDevice::CreateVoice() {
    MakeCurrent();
    // Drops an error left by an earlier call, so the check below speaks for alGenSources alone.
    alGetError();
    ALuint voice = 0;
    alGenSources(1, &voice);
    if (alGetError() != AL_NO_ERROR) return 0;
    return voice;
}

void OpenALDevice::DestroyVoice(std::uint32_t voice) {
    if (!voice) return;
    MakeCurrent();
    m_impl->Detach(voice);
    ALuint v = voice;
    alDeleteSources(1, &v);
}

// Restarts the voice whatever it was doing: the old play is detached first, which also frees its
// delay buffer. The voice's gain, pitch and position are left as they were.
void OpenALDevice::Start(std::uint32_t voice, const std::shared_ptr<const AudioClip>& clip, std::uint64_t delayFrames,
                         bool loop) {
    if (!voice || !clip) return;
    MakeCurrent();
    m_impl->Detach(voice);
    if (delayFrames == 0) {
        alSourcei(voice, AL_BUFFER, static_cast<ALint>(m_impl->BufferOf(clip)));
    } else {
        // Silence at the clip's own rate, so the clip's frames follow it unchanged; the loop
        // points make a looping play repeat the clip only.
        const int channels = clip->GetChannels();
        // The delay counts frames at SAMPLE_RATE and is converted to the clip's rate, rounding
        // down: 4410 frames before a 22050 Hz clip become 2205 silent frames, 0.1 s either way.
        const std::uint64_t silence =
            delayFrames * static_cast<std::uint64_t>(clip->GetSampleRate()) / static_cast<std::uint64_t>(SAMPLE_RATE);
        const auto& samples = clip->GetSamples();
        // The vector counts single values, so 2205 silent frames of a stereo clip take 4410 zeros.
        std::vector<std::int16_t> data(static_cast<std::size_t>(silence) * channels, 0);
        data.insert(data.end(), samples.begin(), samples.end());
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data.data(),
                     static_cast<ALsizei>(data.size() * sizeof(std::int16_t)), clip->GetSampleRate());
        // Loop points are in frames, hence the division by channels. They are set before the
        // buffer is attached, because OpenAL Soft refuses to change them on a buffer in use.
        SetLoopPoints(buffer, static_cast<int>(silence), static_cast<int>(data.size() / channels));
        alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
        m_impl->delayBuffers[voice] = buffer;
    }
    alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(voice);
}

void OpenALDevice::Pause(std::uint32_t voice) {
    if (GetState(voice) == VoiceState::PLAYING) alSourcePause(voice);
}

// Limited to paused voices because alSourcePlay on a stopped source would start its clip again
// from the beginning.
void OpenALDevice::Resume(std::uint32_t voice) {
    if (GetState(voice) == VoiceState::PAUSED) alSourcePlay(voice);
}

// The buffer stays attached; a delay buffer is kept until the next Start or DestroyVoice.
void OpenALDevice::Stop(std::uint32_t voice) {
    if (!voice) return;
    MakeCurrent();
    alSourceStop(voice);
}

// A source that has not been played yet is in OpenAL's initial state and counts as STOPPED, as
// does voice 0.
VoiceState OpenALDevice::GetState(std::uint32_t voice) const {
    if (!voice) return VoiceState::STOPPED;
    MakeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return VoiceState::PLAYING;
    if (state == AL_PAUSED) return VoiceState::PAUSED;
    return VoiceState::STOPPED;
}

void OpenALDevice::SetLooping(std::uint32_t voice, bool loop) {
    if (!voice) return;
    MakeCurrent();
    alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenALDevice::SetParams(std::uint32_t voice, const VoiceParams& p) {
    if (!voice) return;
    MakeCurrent();
    alSourcef(voice, AL_GAIN, std::clamp(p.gain, 0.f, 1.f));
    // OpenAL accepts only a pitch above zero, so the lower bound is 0.01.
    alSourcef(voice, AL_PITCH, std::clamp(p.pitch, 0.01f, 10.f));
    if (p.spatial) {
        alSourcei(voice, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(voice, AL_POSITION, p.position.x, p.position.y, -p.position.z);
        alSourcef(voice, AL_REFERENCE_DISTANCE, std::max(p.minDistance, 0.001f));
        // Keeps the range from turning inside out: minDistance 10 with maxDistance 3 gives 10 for
        // both.
        alSourcef(voice, AL_MAX_DISTANCE, std::max(p.maxDistance, p.minDistance));
        alSourcef(voice, AL_ROLLOFF_FACTOR, 1.f);
    } else {
        // Position zero relative to the listener keeps the sound at the listener wherever that
        // moves. All three settings are written in both branches, so a voice can switch between
        // spatial and flat.
        alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(voice, AL_POSITION, 0.f, 0.f, 0.f);
        alSourcef(voice, AL_ROLLOFF_FACTOR, 0.f);
    }
}

void OpenALDevice::SetListener(const Vec3& position, const Vec3& forward, const Vec3& up) {
    MakeCurrent();
    // OpenAL's frame is right-handed with -z ahead; ours has +z ahead.
    alListener3f(AL_POSITION, position.x, position.y, -position.z);
    // OpenAL expects the forward vector first, then the up vector.
    const ALfloat orientation[6] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

// Leaves out untouched when the device is a real one or no frames are asked for.
void OpenALDevice::Render(float* out, int frames) {
    if (!m_loopback || frames <= 0) return;
    MakeCurrent();
    RenderLoopback(m_impl->device, out, frames);
}

}  // namespace engine::detail
