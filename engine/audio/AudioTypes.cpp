/*
 * Registers the audio components and the mixer asset under the names used in data, and installs
 * the loader for sound files.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"

namespace engine {

void RegisterAudioTypes() {
    auto& registry = TypeRegistry::Get();
    registry.Register<AudioSource>("AudioSource");
    registry.Register<AudioListener>("AudioListener");
    registry.RegisterAsset<AudioMixer>("AudioMixer");
    AudioClip::RegisterDefaultLoader();
}

}  // namespace engine
