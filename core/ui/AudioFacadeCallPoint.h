#pragma once
// TEMPORARY CALL POINT: the audio module's part of the façade (Keystone::AudioAccess and
// InitialiseAudioKeystone) is being finished beside this work. Until it is in this tree the two
// calls into it (the start-up's audio step and the pop-ups' closing sound) are left out; this
// header goes once it has been merged.

#if __has_include("audio/AudioAutoButton.h")
#define PELL_AUDIO_FACADE 1
#include "audio/AudioAccess.h"
#else
#define PELL_AUDIO_FACADE 0
#include "audio/AudioManager.h"
#endif
