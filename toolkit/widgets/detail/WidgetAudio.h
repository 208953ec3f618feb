#pragma once
// The widgets' way to sound: the façade's audio access (Keystone::Audio()). Before start-up has
// set it up, each of these logs one error naming itself and does nothing (the switches read on).

#include "audio/AudioSoundList.h"

namespace PellGameplay::detail {

// Plays a clip of the sound list on effects channel 2: no delay, forced, not looping, no
// completion callback, pitch 1.
void PlayListedEffect(PellAudio::AudioClipReference PellAudio::AudioSoundList::*clip);
bool MusicEnabled();
// Writes both stored switches.
void SetMusicAndEffectsEnabled(bool enabled);

}  // namespace PellGameplay::detail
