#pragma once
// The authored list of the game's sounds (a data asset, "Audio/SoundList"). Game code plays its
// entries by role and never handles clips itself.

#include <vector>

#include "audio/AudioClipReference.h"
#include "engine/core/AssetDatabase.h"

namespace PellAudio {

class AudioSoundList : public engine::DataAsset {
public:
    static void Describe(engine::FieldBuilder<AudioSoundList>& f) {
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

    // A named sound that does not load leaves its entry silent; reported once when the list loads.
    void ReportFaults(engine::ValidationReport& report) const override;

    AudioClipReference CannonExplosion;
    AudioClipReference EnterBarrell;
    std::vector<AudioClipReference> Grunts;
    std::vector<AudioClipReference> Impacts;
    std::vector<AudioClipReference> OffEdge;
    AudioClipReference Win;
    AudioClipReference Pop;
    std::vector<AudioClipReference> Death;
    AudioClipReference ButtonPositive;
    AudioClipReference ButtonNegative;
    AudioClipReference AutoButton;
    AudioClipReference Talk;
    AudioClipReference NewRecord;
    AudioClipReference MusicMain;
    AudioClipReference MusicMenu;
};

}  // namespace PellAudio
