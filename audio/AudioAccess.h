#pragma once
// The audio part of the core façade: game code's way to the audio manager. The façade holds
// one and replaces it when the start-up sequence hands it a manager; music and effects differ
// only by their default channel.

#include <cstdint>
#include <functional>
#include <memory>

#include "audio/AudioManager.h"

namespace PellAudio {

class AudioAccess {
public:
    // manager: not owned; it lives for the whole run.
    explicit AudioAccess(AudioManager* manager) : m_audioManager(manager) {}

    void PlaySFX(const AudioClipReference& clipRef, std::uint64_t delay = 0, bool force = true, bool looping = false,
                 std::function<void()> callback = {}, int channel = AudioManager::CHANNEL_SFX, float pitch = 1.f);
    void PlayMusic(const AudioClipReference& clipRef, std::uint64_t delay = 0, bool force = true, bool looping = false,
                   std::function<void()> callback = {}, int channel = AudioManager::CHANNEL_MUSIC, float pitch = 1.f);
    void PlayOneShotSFX(const AudioClipReference& clip, float volume = 1.f, int channel = AudioManager::CHANNEL_SFX,
                        float pitch = 1.f);
    void Stop(int channel);
    std::shared_ptr<AudioSoundList> GetAudioSoundList() const;
    // Writing a switch stores and applies it. Without a manager reads give true and writes do nothing.
    bool SFXEnabled() const;
    bool MusicEnabled() const;
    void SetSFXEnabled(bool enabled);
    void SetMusicEnabled(bool enabled);

private:
    AudioManager* m_audioManager;
};

}  // namespace PellAudio
