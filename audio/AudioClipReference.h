#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/TypeRegistry.h"

namespace PellAudio {

// A clip with the factor its playback volume is multiplied by; authored inside the sound list.
struct AudioClipReference {
    static void Describe(engine::FieldBuilder<AudioClipReference>& f);
    std::shared_ptr<engine::AudioClip> audioClip;  // may be none: playing it does nothing
    float volume = 1.f;
};

}  // namespace PellAudio
