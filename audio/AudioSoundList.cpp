/*
 * Reads and writes the sound list's entries as JSON and reports the sounds that did not load.
 * Malformed data and a failed load take different paths: the first is returned as an error from
 * Read, the second is kept in the entry's loadError until ReportFaults turns it into a fault.
 */
#include "audio/AudioSoundList.h"

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Validation.h"
#include "engine/core/detail/FieldTraits.h"

// An empty string returned means success; anything else is the error text, prefixed with the
// field's name where one is at fault.
std::string engine::FieldTraits<PellAudio::AudioClipReference>::Read(const Json& j, PellAudio::AudioClipReference& v,
                                                                     LoadContext& ctx) {
    if (!j.is_object()) return "expected an object, found " + detail::JsonTypeName(j);
    // Filled in apart from v, so an error part-way leaves v as it was. Absent fields keep their
    // defaults: {} reads as no clip at volume 1.
    PellAudio::AudioClipReference read;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "volume") {
            std::string error = FieldTraits<float>::Read(it.value(), read.volume, ctx);
            if (!error.empty()) return "volume: " + error;
        } else if (it.key() == "audioClip") {
            const Json& clip = it.value();
            // An explicit null means no clip and is no error.
            if (clip.is_null()) continue;
            if (!clip.is_string()) return "audioClip: expected an asset path, found " + detail::JsonTypeName(clip);
            if (!ctx.assets) return "audioClip: no asset database to load \"" + clip.get<std::string>() + "\"";
            auto loaded = ctx.assets->Load<AudioClip>(clip.get<std::string>());
            if (loaded.Ok()) read.audioClip = loaded.Value();
            else read.loadError = loaded.ErrorText();
        } else {
            // Unknown keys are refused, so a misspelt "volum" is reported instead of quietly
            // leaving the volume at 1.
            return it.key() + ": no such field";
        }
    }
    v = std::move(read);
    return {};
}

void engine::FieldTraits<PellAudio::AudioClipReference>::Write(const PellAudio::AudioClipReference& v, Json& out) {
    out = Json::object();
    detail::WriteAssetPath(out["audioClip"], v.audioClip.get());
    FieldTraits<float>::Write(v.volume, out["volume"]);
}

namespace PellAudio {

namespace {
// For the entry Win the fault is filed under "Win.audioClip". An entry with no clip named has no
// loadError and is passed over.
void ReportEntry(engine::ValidationReport& report, const std::string& field, const AudioClipReference& entry) {
    if (!entry.loadError.empty())
        report.Fault(field + ".audioClip", entry.loadError + "; the entry plays nothing");
}
}  // namespace

void AudioSoundList::ReportFaults(engine::ValidationReport& report) const {
    // These tables are written by hand: a sound added to the class must be added here too, or its
    // failed load goes unreported.
    const std::pair<const char*, const AudioClipReference*> single[] = {
        {"CannonExplosion", &CannonExplosion}, {"EnterBarrell", &EnterBarrell},   {"Win", &Win},
        {"Pop", &Pop},                         {"ButtonPositive", &ButtonPositive}, {"ButtonNegative", &ButtonNegative},
        {"AutoButton", &AutoButton},           {"Talk", &Talk},                   {"NewRecord", &NewRecord},
        {"MusicMain", &MusicMain},             {"MusicMenu", &MusicMenu}};
    const std::pair<const char*, const std::vector<AudioClipReference>*> lists[] = {
        {"Grunts", &Grunts}, {"Impacts", &Impacts}, {"OffEdge", &OffEdge}, {"Death", &Death}};
    for (auto& [name, entry] : single) ReportEntry(report, name, *entry);
    // List entries carry their zero-based index, so the third grunt is reported as
    // "Grunts[2].audioClip".
    for (auto& [name, list] : lists)
        for (std::size_t i = 0; i < list->size(); ++i)
            ReportEntry(report, std::string(name) + "[" + std::to_string(i) + "]", (*list)[i]);
}

}  // namespace PellAudio
