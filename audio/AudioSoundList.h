#pragma once
// The authored list of the game's sounds (a data asset, "Audio/SoundList"). Game code plays its
// entries by role and never handles clips itself.

#include <vector>

#include "audio/AudioClipReference.h"
#include "engine/core/AssetDatabase.h"

namespace PellAudio {

class AudioSoundList : public engine::DataAsset {
public:
    static void Describe(engine::FieldBuilder<AudioSoundList>& f);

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
