#pragma once
// The game's way to its sounds: entries of the authored sound list, played through the façade
// (force on, no callback, pitch 1) on the game's numbered channels.

#include <cstdint>
#include <memory>
#include <vector>

#include "audio/AudioSoundList.h"
#include "audio/ProjectAudioChannels.h"

class GameSounds {
public:
    // The sound list, or none before start-up has set up audio (nothing plays then).
    static std::shared_ptr<const PellAudio::AudioSoundList> List();
    // An effect, once. delay: in samples at 44,100 per second.
    static void PlaySFX(const PellAudio::AudioClipReference& clip, std::uint64_t delay, int channel);
    // A looping music clip on the music channel.
    static void PlayLoopingMusic(const PellAudio::AudioClipReference& clip);
    // An entry picked uniformly with the shared random generator; none for an empty list.
    static const PellAudio::AudioClipReference* RandomEntry(const std::vector<PellAudio::AudioClipReference>& entries);
};
