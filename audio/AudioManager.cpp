/*
 * Owns the numbered channels and the two sound switches. Initialise builds the channels from the
 * mixer's groups, then reads the stored switches and moves the mixer to the matching snapshot.
 * Play, PlayOneShot and Stop check the channel number and pass the request to that channel, while
 * the pause, loop and volume calls go through ValidChannel, which logs a bad number. Timed volume
 * changes run as a routine outside the manager.
 */
#include "audio/AudioManager.h"

#include <algorithm>

#include "core/facade/Pellam.h"
#include "core/RoutineRunner.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace PellAudio {

namespace {
// Lets the manager use the save data through the same interface as a store supplied by the caller.
// It holds no state, so one shared instance is enough.
class SaveDataSwitchStore : public AudioManager::ISwitchStore {
public:
    bool GetBool(std::string_view key, bool defaultValue) override { return PellCore::Pellam::GetBool(key, defaultValue); }
    void SetBool(std::string_view key, bool value) override { PellCore::Pellam::SetBool(key, value); }
};
SaveDataSwitchStore s_saveDataSwitchStore;
}  // namespace

// m_store is set to one store or the other here, which is why later code uses it without a null
// check.
AudioManager::AudioManager(ISwitchStore* store) : m_store(store ? store : &s_saveDataSwitchStore) {}

void AudioManager::Initialise(IDelegate* del) {
    m_delegate = del;
    // Without a delegate the stored switches are not read either, so both keep their initial true.
    if (!m_delegate) return;
    std::shared_ptr<engine::AudioMixer> mixer = m_delegate->GetAudioMixer();
    engine::World* world = engine::World::Current();
    if (!mixer) {
        engine::Log::Error("AudioManager: the audio interface has no mixer (m_audioMixer); there are no channels");
    } else if (world) {
        auto groups = mixer->FindMatchingGroups("");
        for (std::size_t i = 0; i < groups.size(); ++i) {
            // The index keeps object names distinct: a group named "Music" at index 1 gives "Music
            // Channel (1)".
            engine::SceneObject* object = world->CreateObject(groups[i]->GetName() + " Channel (" + std::to_string(i) + ")");
            // Channels are built only here, so their objects have to survive scene changes for
            // m_channels to stay usable.
            world->KeepAcrossSceneLoads(object);
            auto* channel = object->AddComponent<AudioChannel>();
            channel->Init(groups[i]);
            // Pushed in group order, which makes the vector index the channel number. The method
            // appends, so it counts on being called once.
            m_channels.push_back(channel->GetRef<AudioChannel>());
        }
    }
    // Read even when no channels were built. With nothing stored yet, both switches start on.
    m_musicEnabled = m_store->GetBool(MUSIC_ENABLED_KEY, true);
    m_sfxEnabled = m_store->GetBool(SFX_ENABLED_KEY, true);
    ApplySwitches();
}

void AudioManager::SetMusicEnabled(bool enabled) {
    m_musicEnabled = enabled;
    ApplyAndStoreSwitches();
}

void AudioManager::SetSFXEnabled(bool enabled) {
    m_sfxEnabled = enabled;
    ApplyAndStoreSwitches();
}

// Without a delegate the first step does nothing, but the values are still stored for the next
// run.
void AudioManager::ApplyAndStoreSwitches() {
    ApplySwitches();
    m_store->SetBool(MUSIC_ENABLED_KEY, m_musicEnabled);
    m_store->SetBool(SFX_ENABLED_KEY, m_sfxEnabled);
}

std::shared_ptr<AudioSoundList> AudioManager::GetAudioSoundList() const {
    return m_delegate ? m_delegate->GetAudioSoundList() : nullptr;
}

// Two switches give four cases: music on with effects off, for example, selects the music-only
// snapshot.
void AudioManager::ApplySwitches() {
    if (!m_delegate) return;
    if (m_musicEnabled && m_sfxEnabled)
        TransitionTo(m_delegate->GetAllSnapshot(), "all-on (m_allSnapshot)");
    else if (m_musicEnabled)
        TransitionTo(m_delegate->GetMusicSnapshot(), "music-only (m_musicSnapshot)");
    else if (m_sfxEnabled)
        TransitionTo(m_delegate->GetSFXSnapshot(), "effects-only (m_sfxSnapshot)");
    else
        TransitionTo(m_delegate->GetNoneSnapshot(), "all-off (m_noneSnapshot)");
}

// Leaves both switches and the store alone, so ApplySwitches can later bring back the state from
// before the advertisement.
void AudioManager::MuteForAds() {
    if (m_delegate) TransitionTo(m_delegate->GetNoneSnapshot(), "all-off (m_noneSnapshot)");
}

void AudioManager::TransitionTo(const std::shared_ptr<engine::AudioMixerSnapshot>& snapshot, const char* role) {
    // With a snapshot missing, the mixer stays in the state it was in; role only serves the
    // message.
    if (!snapshot) {
        engine::Log::Error(std::string("AudioManager: the audio interface has no ") + role + " snapshot");
        return;
    }
    snapshot->TransitionTo(0.f);
}

void AudioManager::Play(const AudioClipReference& clipRef, int channel, std::uint64_t delay, bool force, bool looping,
                        std::function<void()> callback, float pitch) {
    // CHANNEL_ONESHOT, -1, takes this branch by design. So does every channel number when there
    // are no channels.
    if (!InRange(channel)) {
        PlayClipAtPoint(clipRef, engine::Vec3(0.f));
        return;
    }
    if (AudioChannel* c = m_channels[static_cast<std::size_t>(channel)].Get())
        c->Play(clipRef, delay, force, looping, std::move(callback), pitch);
}

void AudioManager::PlayOneShot(const AudioClipReference& clip, int channel, float volume, float pitch) {
    if (!InRange(channel)) {
        PlayClipAtPoint(clip, engine::Vec3(0.f));
        return;
    }
    if (AudioChannel* c = m_channels[static_cast<std::size_t>(channel)].Get()) c->PlayOneShot(clip, volume, pitch);
}

void AudioManager::PlayClipAtPoint(const AudioClipReference& clip, const engine::Vec3& position) {
    engine::World* world = engine::World::Current();
    if (!clip.audioClip || !world) return;
    engine::AudioSource::PlayClipAtPoint(*world, clip.audioClip, position, 1.f);
}

void AudioManager::Stop(int channel) {
    // Silent, unlike ValidChannel: a sound played outside the channels has none to stop.
    if (!InRange(channel)) return;
    if (AudioChannel* c = m_channels[static_cast<std::size_t>(channel)].Get()) c->Stop();
}

// Null has two causes: a number out of range, which is logged, and a channel whose object has
// gone, which is not. With 3 channels the last valid number is 2, so 3 is logged as out of range.
AudioChannel* AudioManager::ValidChannel(int channel, const char* operation) const {
    if (!InRange(channel)) {
        engine::Log::Error(std::string("AudioManager.") + operation + ": channel " + std::to_string(channel) +
                           " is out of range (there are " + std::to_string(GetChannelCount()) + " channels)");
        return nullptr;
    }
    return m_channels[static_cast<std::size_t>(channel)].Get();
}

void AudioManager::SetLooping(int channel, bool looping) {
    if (AudioChannel* c = ValidChannel(channel, "SetLooping")) c->SetLooping(looping);
}

void AudioManager::PauseChannel(int channel, float time) {
    if (AudioChannel* c = ValidChannel(channel, "PauseChannel")) c->Pause(time);
}

void AudioManager::UnpauseChannel(int channel, float time) {
    if (AudioChannel* c = ValidChannel(channel, "UnpauseChannel")) c->Unpause(time);
}

AudioChannel* AudioManager::GetChannel(int channel) const { return ValidChannel(channel, "GetChannel"); }

engine::AudioSource* AudioManager::GetAudioSourceForChannel(int channel) const {
    AudioChannel* c = ValidChannel(channel, "GetAudioSourceForChannel");
    return c ? c->GetAudioSource() : nullptr;
}

namespace {
// The reference is taken by value because the routine outlives the call that made it; a plain
// pointer could be left dangling if the source were destroyed between frames.
engine::Routine RampVolume(engine::Ref<engine::AudioSource> source, float volume, float time) {
    if (!source) co_return;
    const float initial = source->m_volume;
    double timer = 0.0;
    while (timer < time) {
        timer += engine::Time::DeltaTime();
        if (!source) co_return;
        // From 1 to 0.2 over 2 seconds, a timer of 0.5 gives t = 0.25 and a volume of 0.8. The
        // clamp holds t at 1 when the last frame runs past the end.
        const float t = std::clamp(static_cast<float>(timer / time), 0.f, 1.f);
        source->m_volume = initial + (volume - initial) * t;
        co_await engine::NextFrame();
    }
    // Sets the exact target, free of rounding from the interpolation. The source is tested again
    // because the loop's last step was a wait.
    if (source) source->m_volume = volume;
}
}  // namespace

void AudioManager::SetChannelVolumeInTime(int channel, float volume, float time) {
    engine::AudioSource* source = GetAudioSourceForChannel(channel);
    if (!source) return;
    if (time <= 0.f) {
        source->m_volume = volume;
        return;
    }
    // The manager is not a component and has no routines of its own, so the runner carries the
    // ramp. Without a runner the volume stays as it is.
    if (PellCore::RoutineRunner* runner = PellCore::RoutineRunner::Instance())
        runner->Run(RampVolume(source->GetRef<engine::AudioSource>(), volume, time));
}

}  // namespace PellAudio
