#pragma once
// The audio part of the core façade (Keystone::Audio()): game code's way to the audio manager.
// Start-up hands the façade the manager through Keystone::InitialiseAudioKeystone, which makes a
// new access object over it (replacing any earlier one). Music and effects differ only by their
// default channel.

#include <cstdint>
#include <functional>
#include <memory>

#include "audio/AudioManager.h"
#include "core/facade/Keystone.h"

namespace PellCore {

class Keystone::AudioAccess {
public:
    // manager: not owned; it lives for the whole run.
    explicit AudioAccess(PellAudio::AudioManager* manager) : m_audioManager(manager) {}

    void PlaySFX(const PellAudio::AudioClipReference& clipRef, std::uint64_t delay = 0, bool force = true,
                 bool looping = false, std::function<void()> callback = {},
                 int channel = PellAudio::AudioManager::CHANNEL_SFX, float pitch = 1.f);
    void PlayMusic(const PellAudio::AudioClipReference& clipRef, std::uint64_t delay = 0, bool force = true,
                   bool looping = false, std::function<void()> callback = {},
                   int channel = PellAudio::AudioManager::CHANNEL_MUSIC, float pitch = 1.f);
    void PlayOneShotSFX(const PellAudio::AudioClipReference& clip, float volume = 1.f,
                        int channel = PellAudio::AudioManager::CHANNEL_SFX, float pitch = 1.f);
    void Stop(int channel);
    std::shared_ptr<PellAudio::AudioSoundList> GetAudioSoundList() const;
    // Writing a switch applies and stores it. Without a manager reads give true and writes do nothing.
    bool SFXEnabled() const;
    bool MusicEnabled() const;
    void SetSFXEnabled(bool enabled);
    void SetMusicEnabled(bool enabled);

private:
    PellAudio::AudioManager* m_audioManager;
};

namespace Pellam {
// Keystone::Instance().Audio()'s operations of the same names. Called before start-up set up the
// audio part, each logs one error naming itself and does nothing.
void PlaySFX(const PellAudio::AudioClipReference& clipRef, std::uint64_t delay = 0, bool force = true,
             bool looping = false, std::function<void()> callback = {},
             int channel = PellAudio::AudioManager::CHANNEL_SFX, float pitch = 1.f);
void PlayMusic(const PellAudio::AudioClipReference& clipRef, std::uint64_t delay = 0, bool force = true,
               bool looping = false, std::function<void()> callback = {},
               int channel = PellAudio::AudioManager::CHANNEL_MUSIC, float pitch = 1.f);
void PlayOneShotSFX(const PellAudio::AudioClipReference& clip, float volume = 1.f,
                    int channel = PellAudio::AudioManager::CHANNEL_SFX, float pitch = 1.f);
}  // namespace Pellam

}  // namespace PellCore
