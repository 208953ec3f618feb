/*
 * Carries the state of all enabled sources and the listener to the OpenAL device once per frame.
 * OnAudio first syncs values, then renders if the device is the loopback one, and last frees the
 * voices that have finished, so a sound ending in this frame's render is cleaned up in the same
 * frame. Sources and listeners are held as plain pointers, so they must remove themselves before
 * they go away. When no device opened, m_device stays null and the update does nothing.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/backend/OpenALDevice.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {
constexpr int RENDER_CHUNK_FRAMES = 4096;
}

AudioSystem::AudioSystem(Backend wanted) : m_device(detail::OpenALDevice::Open(wanted == Backend::LOOPBACK)) {
    if (m_device) {
        m_description = m_device->GetDescription();
        Log::Message("audio: playing through " + m_description);
    } else {
        m_description = "no device";
        Log::Error("audio: no OpenAL device opened, not even the loopback device; running without sound");
    }
}

// Defined here because the header only declares OpenALDevice, and unique_ptr needs the full type
// to delete it.
AudioSystem::~AudioSystem() = default;

// The first source or listener enabled in a world gets here, so a loopback system has to be added
// to the world before that.
AudioSystem& AudioSystem::For(World& world) {
    if (auto* system = world.GetSystem<AudioSystem>()) return *system;
    return world.AddSystem<AudioSystem>();
}

bool AudioSystem::IsLoopback() const { return m_device && m_device->IsLoopback(); }

void AudioSystem::Add(AudioSource& source) {
    // A second entry would make the update sync the source twice per frame.
    if (std::find(m_sources.begin(), m_sources.end(), &source) == m_sources.end()) m_sources.push_back(&source);
}
void AudioSystem::Remove(AudioSource& source) { std::erase(m_sources, &source); }
void AudioSystem::Add(AudioListener& listener) {
    if (std::find(m_listeners.begin(), m_listeners.end(), &listener) == m_listeners.end())
        m_listeners.push_back(&listener);
}
void AudioSystem::Remove(AudioListener& listener) { std::erase(m_listeners, &listener); }

std::uint32_t AudioSystem::CreateVoice() {
    if (!m_device) return 0;
    std::uint32_t voice = m_device->CreateVoice();
    if (!voice && !m_reportedNoVoices) {
        m_reportedNoVoices = true;
        Log::Error("audio: the device has no voices left; further sounds are dropped");
    }
    return voice;
}

void AudioSystem::Sync(AudioSource& source) {
    if (!m_device) return;
    detail::VoiceParams p;
    float gain = std::clamp(source.m_volume, 0.f, 1.f);
    // Read anew at each sync, so mixer transitions reach voices already playing. Volume 0.8 in a
    // group at 0.5 under a master at 0.5 gives 0.2.
    if (const auto& group = source.m_outputAudioMixerGroup) gain *= group->GetMixer().GetGroupGain(group->GetIndex());
    p.gain = gain;
    p.pitch = source.m_pitch;
    p.spatial = source.m_spatial;
    p.position = source.GetTransform().GetPosition();
    p.minDistance = source.m_minDistance;
    p.maxDistance = source.m_maxDistance;
    if (source.m_voice) {
        m_device->SetParams(source.m_voice, p);
        m_device->SetLooping(source.m_voice, source.m_loop);
    }
    for (auto& shot : source.m_oneShots) {
        // Replaces only the gain; pitch and position are the source's own. The scale has no upper
        // limit: 2 turns a gain of 0.2 into 0.4.
        p.gain = gain * std::max(shot.volumeScale, 0.f);
        m_device->SetParams(shot.voice, p);
    }
}

void AudioSystem::SyncListener() {
    if (m_listeners.empty()) {
        m_device->SetListener(Vec3(0.f), VEC3_FORWARD, VEC3_UP);
        return;
    }
    // The listener enabled earliest is heard; when it is removed, the next in the list takes over.
    const Transform& t = m_listeners.front()->GetTransform();
    m_device->SetListener(t.GetPosition(), t.Forward(), t.Up());
}

void AudioSystem::OnAudio(float unscaledDeltaTime) {
    if (!m_device) return;
    for (AudioSource* source : m_sources) Sync(*source);
    SyncListener();

    if (m_device->IsLoopback()) {
        // The fraction of a frame is carried over so that rounding doesn't lose time. At 44,100
        // frames per second, 0.016 s is 705.6 frames: 705 are rendered and 0.6 is added to the
        // next update.
        m_pendingFrames += static_cast<double>(std::max(unscaledDeltaTime, 0.f)) * detail::OpenALDevice::SAMPLE_RATE;
        auto frames = static_cast<std::int64_t>(std::floor(m_pendingFrames));
        m_pendingFrames -= static_cast<double>(frames);
        while (frames > 0) {
            int chunk = static_cast<int>(std::min<std::int64_t>(frames, RENDER_CHUNK_FRAMES));
            // Two floats per stereo frame. The exact size matters, since capturing appends the
            // whole buffer.
            m_scratch.resize(static_cast<std::size_t>(chunk) * 2);
            m_device->Render(m_scratch.data(), chunk);
            if (m_capture) m_captured.insert(m_captured.end(), m_scratch.begin(), m_scratch.end());
            m_renderedFrames += static_cast<std::uint64_t>(chunk);
            frames -= chunk;
        }
    }

    // Finished one-shots give their voices back; finished temporary sources go away.
    for (AudioSource* source : m_sources) {
        std::erase_if(source->m_oneShots, [&](const AudioSource::OneShot& shot) {
            if (m_device->GetState(shot.voice) != detail::VoiceState::STOPPED) return false;
            // The list entry holds the voice's number, so the voice is destroyed before the entry
            // is erased.
            m_device->DestroyVoice(shot.voice);
            return true;
        });
        if (source->m_temporary && !source->m_paused && source->m_oneShots.empty() &&
            m_device->GetState(source->m_voice) == detail::VoiceState::STOPPED)
            source->GetWorld()->Destroy(&source->GetObject());
    }
}

}  // namespace engine
