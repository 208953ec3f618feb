#include "audio/AudioTypes.h"

#include "audio/AudioAutoButton.h"
#include "audio/AudioChannel.h"
#include "audio/AudioInterface.h"
#include "audio/AudioSoundList.h"

namespace PellAudio {

void RegisterAudioTypes() {
    auto& registry = engine::TypeRegistry::Get();
    registry.Register<AudioChannel>("AudioChannel");
    registry.Register<AudioInterface>("AudioInterface");
    registry.Register<AudioAutoButton>("AudioAutoButton");
    registry.RegisterAsset<AudioSoundList>("AudioSoundList");
}

}  // namespace PellAudio
