#include "audio/AudioAccess.h"

namespace PellAudio {

void AudioAccess::PlaySFX(const AudioClipReference& clipRef, std::uint64_t delay, bool force, bool looping,
                          std::function<void()> callback, int channel, float pitch) {
    if (m_audioManager) m_audioManager->Play(clipRef, channel, delay, force, looping, std::move(callback), pitch);
}

void AudioAccess::PlayMusic(const AudioClipReference& clipRef, std::uint64_t delay, bool force, bool looping,
                            std::function<void()> callback, int channel, float pitch) {
    PlaySFX(clipRef, delay, force, looping, std::move(callback), channel, pitch);
}

void AudioAccess::PlayOneShotSFX(const AudioClipReference& clip, float volume, int channel, float pitch) {
    if (m_audioManager) m_audioManager->PlayOneShot(clip, channel, volume, pitch);
}

void AudioAccess::Stop(int channel) {
    if (m_audioManager) m_audioManager->Stop(channel);
}

std::shared_ptr<AudioSoundList> AudioAccess::GetAudioSoundList() const {
    return m_audioManager ? m_audioManager->GetAudioSoundList() : nullptr;
}

bool AudioAccess::SFXEnabled() const { return !m_audioManager || m_audioManager->SFXEnabled(); }
bool AudioAccess::MusicEnabled() const { return !m_audioManager || m_audioManager->MusicEnabled(); }

void AudioAccess::SetSFXEnabled(bool enabled) {
    if (m_audioManager) m_audioManager->SetSFXEnabled(enabled);
}

void AudioAccess::SetMusicEnabled(bool enabled) {
    if (m_audioManager) m_audioManager->SetMusicEnabled(enabled);
}

}  // namespace PellAudio
