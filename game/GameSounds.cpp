/*
 * Narrows the audio façade to the few calls the game makes, fixing the arguments it does not vary,
 * and picks random entries from clip lists.
 */
#include "game/GameSounds.h"

#include "audio/AudioAccess.h"
#include "core/facade/Keystone.h"
#include "engine/core/Random.h"

std::shared_ptr<const PellAudio::AudioSoundList> GameSounds::List() {
    PellCore::Keystone::AudioAccess* audio = PellCore::Keystone::Instance().Audio();
    return audio ? audio->GetAudioSoundList() : nullptr;
}

void GameSounds::PlaySFX(const PellAudio::AudioClipReference& clip, std::uint64_t delay, int channel) {
    PellCore::Pellam::PlaySFX(clip, delay, true, false, {}, channel, 1.f);
}

void GameSounds::PlayLoopingMusic(const PellAudio::AudioClipReference& clip) {
    PellCore::Pellam::PlayMusic(clip, 0, true, true, {}, PellAudio::AudioManager::CHANNEL_MUSIC, 1.f);
}

const PellAudio::AudioClipReference* GameSounds::RandomEntry(const std::vector<PellAudio::AudioClipReference>& entries) {
    if (entries.empty()) return nullptr;
    // Relies on Range leaving out its upper bound: with 3 entries the index must be 0, 1 or 2. The
    // result points into the caller's vector, so it is valid only while that vector lives
    // unchanged.
    return &entries[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(entries.size())))];
}
