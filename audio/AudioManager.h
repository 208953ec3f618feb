#pragma once
// Music and effects on numbered channels. Channel n is the n-th group of the authored mixer
// (0 the master, 1 the music, 2 and up the effects; see ProjectAudioChannels). Music and effects
// are switched on and off by moving the mixer to one of four snapshots, never by touching the
// sources; the two switches are stored.
//
// A plain object: made once at start-up, it lives for the whole run, as do its channel objects.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/AudioChannel.h"
#include "audio/AudioClipReference.h"
#include "audio/AudioSoundList.h"
#include "core/savedata/CoreBuckets.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace PellAudio {

class AudioManager {
public:
    static constexpr int CHANNEL_ONESHOT = -1;
    static constexpr int CHANNEL_MASTER = 0;
    static constexpr int CHANNEL_MUSIC = 1;
    static constexpr int CHANNEL_SFX = 2;
    // The stored switches, keys of the save data's "Audio" bucket.
    static constexpr const char* MUSIC_ENABLED_KEY = PellCore::BucketAudio::MUSIC_ENABLED;
    static constexpr const char* SFX_ENABLED_KEY = PellCore::BucketAudio::SFX_ENABLED;

    // What the project supplies: the mixer, its four snapshots and the sound list.
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        virtual std::shared_ptr<engine::AudioMixer> GetAudioMixer() = 0;
        virtual std::shared_ptr<engine::AudioMixerSnapshot> GetAllSnapshot() = 0;
        virtual std::shared_ptr<engine::AudioMixerSnapshot> GetNoneSnapshot() = 0;
        virtual std::shared_ptr<engine::AudioMixerSnapshot> GetMusicSnapshot() = 0;
        virtual std::shared_ptr<engine::AudioMixerSnapshot> GetSFXSnapshot() = 0;
        virtual std::shared_ptr<AudioSoundList> GetAudioSoundList() = 0;
    };

    // Where the two switches are kept between runs.
    class ISwitchStore {
    public:
        virtual ~ISwitchStore() = default;
        virtual bool GetBool(std::string_view key, bool defaultValue) = 0;
        virtual void SetBool(std::string_view key, bool value) = 0;
    };

    // store: not owned, must outlive the manager; none: the save data, through the façade
    // (Pellam.GetBool and SetBool).
    explicit AudioManager(ISwitchStore* store = nullptr);

    // Builds one channel per mixer group in the current world, reads the stored switches and
    // applies them. del is not owned and must outlive the manager; with none there are no channels.
    void Initialise(IDelegate* del);

    bool MusicEnabled() const { return m_musicEnabled; }
    bool SFXEnabled() const { return m_sfxEnabled; }
    // Writing a switch applies it at once and stores both.
    void SetMusicEnabled(bool enabled);
    void SetSFXEnabled(bool enabled);
    void SetMusicEnable(bool enable) { SetMusicEnabled(enable); }
    std::shared_ptr<AudioSoundList> GetAudioSoundList() const;

    // A channel outside 0..count-1 plays the clip through PlayClipAtPoint instead: once, at
    // full volume, with no delay, loop, callback or pitch.
    void Play(const AudioClipReference& clipRef, int channel = CHANNEL_MASTER, std::uint64_t delay = 0,
              bool force = true, bool looping = false, std::function<void()> callback = {}, float pitch = 1.f);
    void PlayOneShot(const AudioClipReference& clip, int channel = CHANNEL_ONESHOT, float volume = 1.f,
                     float pitch = 1.f);
    // Once, at full volume, on a temporary spatial source at the point.
    void PlayClipAtPoint(const AudioClipReference& clip, const engine::Vec3& position);
    // Does nothing for a channel out of range.
    void Stop(int channel = CHANNEL_MASTER);

    // These need a channel in range; another logs an error and does nothing (or returns none).
    void SetLooping(int channel, bool looping);
    void PauseChannel(int channel = CHANNEL_MASTER, float time = 0.f);
    void UnpauseChannel(int channel = CHANNEL_MASTER, float time = 0.f);
    AudioChannel* GetChannel(int channel = CHANNEL_MASTER) const;
    engine::AudioSource* GetAudioSourceForChannel(int channel) const;
    // Moves the channel's source volume linearly to volume over time seconds of game time, on
    // the routine runner; at once when time is 0 or less.
    void SetChannelVolumeInTime(int channel, float volume, float time);

    int GetChannelCount() const { return static_cast<int>(m_channels.size()); }

private:
    // Silence everything while an advertisement shows, and restore the switches after it.
    void MuteForAds();
    void HandleAdStartedShow() { MuteForAds(); }
    void HandleAdShown(const std::string&) { ApplySwitches(); }
    void HandleAdFailedShow() { ApplySwitches(); }

    void ApplySwitches();
    void ApplyAndStoreSwitches();
    void TransitionTo(const std::shared_ptr<engine::AudioMixerSnapshot>& snapshot, const char* role);
    AudioChannel* ValidChannel(int channel, const char* operation) const;
    bool InRange(int channel) const { return channel >= 0 && channel < GetChannelCount(); }

    IDelegate* m_delegate = nullptr;
    ISwitchStore* m_store;
    std::vector<engine::Ref<AudioChannel>> m_channels;  // index = channel number
    bool m_sfxEnabled = true;
    bool m_musicEnabled = true;
};

}  // namespace PellAudio
