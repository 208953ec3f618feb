#include "game/GameSounds.h"

#include "engine/core/Random.h"

const PellAudio::AudioSoundList* GameSounds::List() { return nullptr; }

void GameSounds::PlaySFX(const PellAudio::AudioClipReference& /*clip*/, std::uint64_t /*delay*/, int /*channel*/) {}

const PellAudio::AudioClipReference* GameSounds::RandomEntry(const std::vector<PellAudio::AudioClipReference>& entries) {
    if (entries.empty()) return nullptr;
    return &entries[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(entries.size())))];
}
