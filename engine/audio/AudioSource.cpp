/*
 * Turns play, pause and stop calls on a component into commands for voices of the world's audio
 * device. A source registers with the audio system when enabled, keeps one voice for its clip and
 * takes an extra voice for each one-shot. Starting a sound pushes the source's values through
 * AudioSystem::Sync first; after that the system's frame update keeps them current and frees
 * finished one-shots. Without a device the calls make no sound and report no error.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/backend/OpenALDevice.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/core/detail/FieldTraits.h"

namespace engine {

// Play is overloaded, so the cast is needed to pick the version without a delay.
void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.Field("m_clip", &AudioSource::m_clip)
        .Field("m_outputAudioMixerGroup", &AudioSource::m_outputAudioMixerGroup)
        .Field("m_volume", &AudioSource::m_volume)
        .Field("m_pitch", &AudioSource::m_pitch)
        .Field("m_loop", &AudioSource::m_loop)
        .Field("m_playOnAwake", &AudioSource::m_playOnAwake)
        .Field("m_spatial", &AudioSource::m_spatial)
        .Field("m_minDistance", &AudioSource::m_minDistance)
        .Field("m_maxDistance", &AudioSource::m_maxDistance)
        .Operation("Play", static_cast<void (AudioSource::*)()>(&AudioSource::Play))
        .Operation("Stop", &AudioSource::Stop)
        .Operation("Pause", &AudioSource::Pause)
        .Operation("UnPause", &AudioSource::UnPause);
}

AudioSystem* AudioSource::System() const {
    World* world = GetWorld();
    return world ? world->GetSystem<AudioSystem>() : nullptr;
}

void AudioSource::Play(std::uint64_t delaySamples) {
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource: cannot play a source that is disabled or on an inactive object", &GetObject());
        return;
    }
    AudioSystem* system = System();
    if (!m_clip || !system || !system->GetDevice()) return;
    // The voice is kept for later plays. If none was free, m_voice stays 0 and the next Play tries
    // again.
    if (!m_voice) m_voice = system->CreateVoice();
    if (!m_voice) return;
    m_paused = false;
    // Sent before Start, so the sound doesn't begin with old or default volume, pitch and position
    // until the frame's update.
    system->Sync(*this);
    system->GetDevice()->Start(m_voice, m_clip, delaySamples, m_loop);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip) return;
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource: cannot play a one-shot on a source that is disabled or on an inactive object",
                     &GetObject());
        return;
    }
    AudioSystem* system = System();
    if (!system || !system->GetDevice()) return;
    std::uint32_t voice = system->CreateVoice();
    if (!voice) return;
    // Has to come before Sync, which finds one-shot voices through this list.
    m_oneShots.push_back({voice, volumeScale});
    system->Sync(*this);
    system->GetDevice()->Start(voice, clip, 0, false);
}

void AudioSource::Pause() {
    // Set even without a device; the flag also keeps the audio system from destroying a temporary
    // source while it is paused.
    m_paused = true;
    AudioSystem* system = System();
    if (!system || !system->GetDevice()) return;
    system->GetDevice()->Pause(m_voice);
    for (auto& shot : m_oneShots) system->GetDevice()->Pause(shot.voice);
}

void AudioSource::UnPause() {
    if (!m_paused) return;
    m_paused = false;
    AudioSystem* system = System();
    if (!system || !system->GetDevice()) return;
    system->GetDevice()->Resume(m_voice);
    for (auto& shot : m_oneShots) system->GetDevice()->Resume(shot.voice);
}

void AudioSource::Stop() {
    m_paused = false;
    AudioSystem* system = System();
    if (!system || !system->GetDevice()) return;
    system->GetDevice()->Stop(m_voice);
    // One-shot voices are given back here, while m_voice is only stopped and can be started again.
    for (auto& shot : m_oneShots) system->GetDevice()->DestroyVoice(shot.voice);
    m_oneShots.clear();
}

bool AudioSource::IsPlaying() const {
    AudioSystem* system = System();
    return m_voice && system && system->GetDevice() &&
           system->GetDevice()->GetState(m_voice) == detail::VoiceState::PLAYING;
}

void AudioSource::PlayClipAtPoint(World& world, const std::shared_ptr<AudioClip>& clip, const Vec3& position,
                                  float volume) {
    if (!clip) return;
    SceneObject* object = world.CreateObject("One shot audio");
    object->GetTransform().SetPosition(position);
    auto* source = object->AddComponent<AudioSource>();
    source->m_clip = clip;
    source->m_volume = volume;
    source->m_spatial = true;
    // Lets the audio system destroy the whole object once its voice has stopped.
    source->m_temporary = true;
    source->Play();
}

void AudioSource::OnEnable() {
    // Creates the audio system if the world has none. This must precede Play, which only looks for
    // an existing one.
    AudioSystem::For(*GetWorld()).Add(*this);
    if (m_playOnAwake && m_clip) Play();
}

void AudioSource::OnDisable() {
    // Runs while the system still knows the source, so the one-shot voices are freed too. Clearing
    // m_voice at the end makes a later Play take a new voice instead of using the destroyed one.
    Stop();
    if (AudioSystem* system = System()) {
        if (system->GetDevice()) system->GetDevice()->DestroyVoice(m_voice);
        system->Remove(*this);
    }
    m_voice = 0;
}

void AudioListener::OnEnable() { AudioSystem::For(*GetWorld()).Add(*this); }

void AudioListener::OnDisable() {
    // Looks the system up without For, so that disabling a listener never creates one.
    if (AudioSystem* system = GetWorld()->GetSystem<AudioSystem>()) system->Remove(*this);
}

}  // namespace engine
