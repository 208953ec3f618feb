/*
 * Gives the engine string names for the audio module's types and their members. Each Describe
 * function pairs member names with member pointers through a chained builder, while
 * RegisterAudioTypes enters the types themselves in the engine's registry. It makes no direct call
 * to either Describe.
 */
#include "audio/AudioTypes.h"

#include "audio/AudioAutoButton.h"
#include "audio/AudioChannel.h"
#include "audio/AudioInterface.h"
#include "audio/AudioSoundList.h"
#include "engine/core/detail/FieldTraits.h"

namespace PellAudio {

// The compiler checks the member pointers but not the strings beside them, so renaming a member
// leaves its described name as it was until that is edited too.
void AudioInterface::Describe(engine::TypeBuilder<AudioInterface>& t) {
    t.Field("m_audioMixer", &AudioInterface::m_audioMixer)
        .Field("m_allSnapshot", &AudioInterface::m_allSnapshot)
        .Field("m_noneSnapshot", &AudioInterface::m_noneSnapshot)
        .Field("m_musicSnapshot", &AudioInterface::m_musicSnapshot)
        .Field("m_sfxSnapshot", &AudioInterface::m_sfxSnapshot)
        .Field("m_audioSoundList", &AudioInterface::m_audioSoundList);
}

void AudioSoundList::Describe(engine::FieldBuilder<AudioSoundList>& f) {
    f.Field("CannonExplosion", &AudioSoundList::CannonExplosion)
        .Field("EnterBarrell", &AudioSoundList::EnterBarrell)
        .Field("Grunts", &AudioSoundList::Grunts)
        .Field("Impacts", &AudioSoundList::Impacts)
        .Field("OffEdge", &AudioSoundList::OffEdge)
        .Field("Win", &AudioSoundList::Win)
        .Field("Pop", &AudioSoundList::Pop)
        .Field("Death", &AudioSoundList::Death)
        .Field("ButtonPositive", &AudioSoundList::ButtonPositive)
        .Field("ButtonNegative", &AudioSoundList::ButtonNegative)
        .Field("AutoButton", &AudioSoundList::AutoButton)
        .Field("Talk", &AudioSoundList::Talk)
        .Field("NewRecord", &AudioSoundList::NewRecord)
        .Field("MusicMain", &AudioSoundList::MusicMain)
        .Field("MusicMenu", &AudioSoundList::MusicMenu);
}

// The registry is bound by reference, so the entries land in the shared object that Get returns.
void RegisterAudioTypes() {
    auto& registry = engine::TypeRegistry::Get();
    registry.Register<AudioChannel>("AudioChannel");
    registry.Register<AudioInterface>("AudioInterface");
    registry.Register<AudioAutoButton>("AudioAutoButton");
    // The sound list is an asset, not a component, hence the separate call and the FieldBuilder in
    // its Describe.
    registry.RegisterAsset<AudioSoundList>("AudioSoundList");
}

}  // namespace PellAudio
