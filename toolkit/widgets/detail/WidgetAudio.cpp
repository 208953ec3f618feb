/*
 * Routes the widgets' sound calls to the façade's audio part. AudioFor looks it up anew on every
 * call and nothing is cached, so a call made after start-up finds it even if earlier ones failed.
 * Each public function tests the result for null first.
 */
#include "toolkit/widgets/detail/WidgetAudio.h"

#include "audio/AudioAccess.h"
#include "core/facade/Keystone.h"
#include "engine/core/Log.h"

namespace PellGameplay::detail {

namespace {
PellCore::Keystone::AudioAccess* AudioFor(const char* what) {
    PellCore::Keystone::AudioAccess* audio = PellCore::Keystone::Instance().Audio();
    if (!audio) engine::Log::Error(std::string(what) + ": start-up has not set up the façade's audio part");
    return audio;
}
}  // namespace

void PlayListedEffect(PellAudio::AudioClipReference PellAudio::AudioSoundList::*clip) {
    auto* audio = AudioFor("a widget's sound");
    if (!audio) return;
    // Without a sound list nothing plays and nothing is logged.
    if (std::shared_ptr<PellAudio::AudioSoundList> sounds = audio->GetAudioSoundList())
        audio->PlaySFX((*sounds).*clip, 0, true, false, {}, PellAudio::AudioManager::CHANNEL_SFX, 1.f);
}

bool MusicEnabled() {
    auto* audio = AudioFor("the sound toggle");
    return !audio || audio->MusicEnabled();
}

void SetMusicAndEffectsEnabled(bool enabled) {
    auto* audio = AudioFor("the sound toggle");
    if (!audio) return;
    audio->SetMusicEnabled(enabled);
    audio->SetSFXEnabled(enabled);
}

}  // namespace PellGameplay::detail
