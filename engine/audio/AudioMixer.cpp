/*
 * Holds each mixer group's current volume and moves the volumes over time when a snapshot is
 * applied. Validate has to succeed first: it links groups and snapshots to their mixer and fills
 * m_current. TransitionToSnapshot stores targets and a start time, and no per-frame update drives
 * the change: Settle works out the volumes whenever one is asked for. The field traits at the end
 * turn "path#name" texts into pointers to groups or snapshots, and back.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/core/detail/FieldTraits.h"

namespace engine {

void AudioMixerGroup::Describe(FieldBuilder<AudioMixerGroup>& f) {
    f.Field("m_name", &AudioMixerGroup::m_name).Field("m_volume", &AudioMixerGroup::m_volume);
}

void AudioMixerSnapshot::Describe(FieldBuilder<AudioMixerSnapshot>& f) {
    f.Field("m_name", &AudioMixerSnapshot::m_name).Field("m_volumes", &AudioMixerSnapshot::m_volumes);
}

void AudioMixer::Describe(FieldBuilder<AudioMixer>& f) {
    f.Field("m_groups", &AudioMixer::m_groups).Field("m_snapshots", &AudioMixer::m_snapshots);
}

namespace {
double Now() {
    World* world = World::Current();
    return world ? world->GetTime().unscaledTime : 0.0;
}
}  // namespace

void AudioMixerSnapshot::TransitionTo(float seconds) const { m_mixer->TransitionToSnapshot(*this, seconds); }

// Returns the first problem found, or an empty text. Until it has run, m_mixer is null in the
// groups and snapshots, so GetMixer and TransitionTo must not be called.
std::string AudioMixer::Validate() {
    if (m_groups.empty()) return "AudioMixer.m_groups: a mixer needs at least its master group";
    for (std::size_t i = 0; i < m_groups.size(); ++i) {
        AudioMixerGroup& g = m_groups[i];
        if (g.m_name.empty()) return "AudioMixer.m_groups[" + std::to_string(i) + "]: the group has no name";
        g.m_index = static_cast<int>(i);
        g.m_mixer = this;
    }
    for (std::size_t i = 0; i < m_snapshots.size(); ++i) {
        AudioMixerSnapshot& s = m_snapshots[i];
        std::string where = "AudioMixer.m_snapshots[" + std::to_string(i) + "] \"" + s.m_name + "\": ";
        // Equal lengths keep Settle's index, which runs over m_current, inside m_to as well.
        if (s.m_volumes.size() != m_groups.size())
            return where + "m_volumes has " + std::to_string(s.m_volumes.size()) + " volumes for " +
                   std::to_string(m_groups.size()) + " groups";
        s.m_mixer = this;
    }
    m_current.clear();
    for (auto& g : m_groups) m_current.push_back(std::clamp(g.m_volume, 0.f, 1.f));
    // A transition left from before would overwrite these starting volumes at the next Settle.
    m_to.clear();
    return {};
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view name) {
    std::vector<std::shared_ptr<AudioMixerGroup>> out;
    // The returned pointers share ownership of the mixer while pointing at a group inside it, so a
    // held group keeps its mixer alive. The mixer must itself be owned by a shared_ptr, or this
    // throws.
    auto self = shared_from_this();
    for (auto& g : m_groups)
        if (std::string_view(g.m_name).starts_with(name)) out.emplace_back(self, &g);
    return out;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) {
    for (auto& g : m_groups)
        if (g.m_name == name) return {shared_from_this(), &g};
    return nullptr;
}

std::shared_ptr<AudioMixerSnapshot> AudioMixer::FindSnapshot(std::string_view name) {
    for (auto& s : m_snapshots)
        if (s.m_name == name) return {shared_from_this(), &s};
    return nullptr;
}

void AudioMixer::TransitionToSnapshot(const AudioMixerSnapshot& snapshot, float seconds) {
    if (snapshot.m_mixer != this) return;
    Settle();
    m_from.clear();
    for (int i = 0; i < GetGroupCount(); ++i) m_from.push_back(GetGroupVolume(i));
    m_to.clear();
    for (float v : snapshot.m_volumes) m_to.push_back(std::clamp(v, 0.f, 1.f));
    m_transitionStart = Now();
    m_transitionSeconds = std::max(seconds, 0.f);
    // Applies a zero or negative duration at once; with a positive one m_to stays filled and later
    // reads interpolate.
    Settle();
}

void AudioMixer::Settle() const {
    if (m_to.empty()) return;
    double elapsed = Now() - m_transitionStart;
    // Elapsed time is negative when the clock is behind the start, as when no world is current and
    // Now gives 0; the volumes then jump to their targets.
    if (m_transitionSeconds <= 0.f || elapsed >= m_transitionSeconds || elapsed < 0.0) {
        m_current = m_to;
        m_to.clear();
        return;
    }
    // Going from 1.0 to 0.2 over 2 s, after 0.5 s t is 0.25 and the volume 1.0 - 0.8 * 0.25 = 0.8.
    float t = static_cast<float>(elapsed / m_transitionSeconds);
    for (std::size_t i = 0; i < m_current.size(); ++i) m_current[i] = m_from[i] + (m_to[i] - m_from[i]) * t;
}

float AudioMixer::GetGroupVolume(int index) const {
    if (index < 0 || index >= GetGroupCount()) return 0.f;
    Settle();
    return m_current[static_cast<std::size_t>(index)];
}

float AudioMixer::GetGroupGain(int index) const {
    // The master gets its own volume once; the product below would square it, turning 0.5 into
    // 0.25.
    if (index <= 0) return GetGroupVolume(0);
    return GetGroupVolume(index) * GetGroupVolume(0);
}

namespace detail {

std::string ReadMixerPart(const Json& j, LoadContext& ctx, std::shared_ptr<AudioMixer>& mixer, std::string& part) {
    if (!j.is_string()) return "expected \"<mixer path>#<name>\", found " + JsonTypeName(j);
    std::string text = j.get<std::string>();
    auto hash = text.find('#');
    // Both sides of the '#' must have text: "Audio/Mixer#Music" gives "Audio/Mixer" and "Music",
    // while "#Music" and "Audio/Mixer#" are errors.
    if (hash == std::string::npos || hash == 0 || hash + 1 == text.size())
        return "expected \"<mixer path>#<name>\", found \"" + text + "\"";
    if (!ctx.assets) return "no asset database to load \"" + text + "\"";
    auto loaded = ctx.assets->Load<AudioMixer>(text.substr(0, hash));
    if (!loaded.Ok()) return loaded.ErrorText();
    mixer = loaded.Value();
    part = text.substr(hash + 1);
    return {};
}

}  // namespace detail

template <class Part>
std::string MixerPartFieldTraits<Part>::Read(const Json& j, std::shared_ptr<Part>& v, LoadContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return {};
    }
    std::shared_ptr<AudioMixer> mixer;
    std::string name;
    std::string error = detail::ReadMixerPart(j, ctx, mixer, name);
    if (!error.empty()) return error;
    // The two finders return different pointer types, so only the matching branch may be compiled.
    if constexpr (std::is_same_v<Part, AudioMixerGroup>)
        v = mixer->FindGroup(name);
    else
        v = mixer->FindSnapshot(name);
    if (!v) return "the mixer \"" + mixer->GetAssetPath() + "\" has no part named \"" + name + "\"";
    return {};
}

template <class Part>
void MixerPartFieldTraits<Part>::Write(const std::shared_ptr<Part>& v, Json& out) {
    if (v)
        out = v->GetMixer().GetAssetPath() + "#" + v->GetName();
    else
        out = nullptr;
}

// The template bodies are in this file, so a further Part type needs its own line here to link.
template struct MixerPartFieldTraits<AudioMixerGroup>;
template struct MixerPartFieldTraits<AudioMixerSnapshot>;

}  // namespace engine
