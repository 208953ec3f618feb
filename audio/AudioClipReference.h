#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/TypeRegistry.h"

namespace PellAudio {

// A clip with the factor its playback volume is multiplied by; authored inside the sound list as
// { "audioClip": "Sounds/Win", "volume": 0.9 }.
// A sound that is named but does not load is a designer's fault, not a failed file: the entry
// keeps no clip (playing it does nothing) and the error, which the sound list reports.
struct AudioClipReference {
    AudioClipReference() = default;
    AudioClipReference(std::shared_ptr<engine::AudioClip> clip, float volumeFactor = 1.f)
        : audioClip(std::move(clip)), volume(volumeFactor) {}

    std::shared_ptr<engine::AudioClip> audioClip;  // may be none: playing it does nothing
    float volume = 1.f;
    std::string loadError;  // why the authored clip did not load; empty when it did or none was named
};

}  // namespace PellAudio

template <>
struct engine::FieldTraits<PellAudio::AudioClipReference> {
    static std::string Read(const Json& j, PellAudio::AudioClipReference& v, LoadContext& ctx);
    // A clip that did not load is written as none: only its error is kept.
    static void Write(const PellAudio::AudioClipReference& v, Json& out);
    static void Copy(const PellAudio::AudioClipReference& s, PellAudio::AudioClipReference& d, CopyContext&) { d = s; }
};
