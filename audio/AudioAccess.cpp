/*
 * Carries sound requests from game code to the audio manager in two steps. The free functions in
 * Pellam fetch the façade's access object and log an error when there is none; the access object
 * then forwards to its manager, or quietly does nothing when it holds a null one.
 * InitialiseAudioKeystone therefore has to run before sounds are played.
 */
#include "audio/AudioAccess.h"

#include <string>

#include "engine/core/Log.h"

namespace PellCore {

// A null manager is accepted. Audio access then exists, so the Pellam functions log nothing and
// their calls end silently at the manager check.
void Keystone::InitialiseAudioKeystone(PellAudio::AudioManager* audioManager) {
    m_audioAccess = std::make_shared<AudioAccess>(audioManager);
}

void Keystone::AudioAccess::PlaySFX(const PellAudio::AudioClipReference& clipRef, std::uint64_t delay, bool force,
                                    bool looping, std::function<void()> callback, int channel, float pitch) {
    if (m_audioManager) m_audioManager->Play(clipRef, channel, delay, force, looping, std::move(callback), pitch);
}

void Keystone::AudioAccess::PlayMusic(const PellAudio::AudioClipReference& clipRef, std::uint64_t delay, bool force,
                                      bool looping, std::function<void()> callback, int channel, float pitch) {
    // Music takes the same path as effects; the channel passed in is what separates them, 1 by
    // default here against 2 for PlaySFX.
    PlaySFX(clipRef, delay, force, looping, std::move(callback), channel, pitch);
}

void Keystone::AudioAccess::PlayOneShotSFX(const PellAudio::AudioClipReference& clip, float volume, int channel,
                                           float pitch) {
    // The manager takes channel before volume, the reverse of this signature. Int and float
    // convert to each other implicitly, so swapped arguments would still compile.
    if (m_audioManager) m_audioManager->PlayOneShot(clip, channel, volume, pitch);
}

void Keystone::AudioAccess::Stop(int channel) {
    if (m_audioManager) m_audioManager->Stop(channel);
}

// Callers must check for null: it comes back without a manager, and also when the manager has no
// delegate or the delegate has no list.
std::shared_ptr<PellAudio::AudioSoundList> Keystone::AudioAccess::GetAudioSoundList() const {
    return m_audioManager ? m_audioManager->GetAudioSoundList() : nullptr;
}

bool Keystone::AudioAccess::SFXEnabled() const { return !m_audioManager || m_audioManager->SFXEnabled(); }
bool Keystone::AudioAccess::MusicEnabled() const { return !m_audioManager || m_audioManager->MusicEnabled(); }

void Keystone::AudioAccess::SetSFXEnabled(bool enabled) {
    if (m_audioManager) m_audioManager->SetSFXEnabled(enabled);
}

void Keystone::AudioAccess::SetMusicEnabled(bool enabled) {
    if (m_audioManager) m_audioManager->SetMusicEnabled(enabled);
}

namespace Pellam {

namespace {
// The name passed in only labels the log line, as in "Pellam.PlaySFX: ...".
Keystone::AudioAccess* AudioFor(const char* function) {
    Keystone::AudioAccess* audio = Keystone::Instance().Audio();
    if (!audio)
        engine::Log::Error(std::string("Pellam.") + function + ": the audio part of the façade is not set up yet");
    return audio;
}
}  // namespace

void PlaySFX(const PellAudio::AudioClipReference& clipRef, std::uint64_t delay, bool force, bool looping,
             std::function<void()> callback, int channel, float pitch) {
    if (auto* audio = AudioFor("PlaySFX")) audio->PlaySFX(clipRef, delay, force, looping, std::move(callback), channel, pitch);
}

void PlayMusic(const PellAudio::AudioClipReference& clipRef, std::uint64_t delay, bool force, bool looping,
               std::function<void()> callback, int channel, float pitch) {
    if (auto* audio = AudioFor("PlayMusic"))
        audio->PlayMusic(clipRef, delay, force, looping, std::move(callback), channel, pitch);
}

void PlayOneShotSFX(const PellAudio::AudioClipReference& clip, float volume, int channel, float pitch) {
    if (auto* audio = AudioFor("PlayOneShotSFX")) audio->PlayOneShotSFX(clip, volume, channel, pitch);
}

}  // namespace Pellam

}  // namespace PellCore
