#pragma once
// The audio mixer: an authored data asset of groups and snapshots.
//
//   { "type": "AudioMixer",
//     "m_groups":    [ { "m_name": "Master", "m_volume": 1.0 }, { "m_name": "Music" }, ... ],
//     "m_snapshots": [ { "m_name": "All", "m_volumes": [1, 1, ...] }, ... ] }
//
// The first group is the master; every other group feeds it. A source routed to group g plays at
// its own volume x g's volume x the master's volume. A snapshot holds one volume per group, in
// the groups' order. Volumes are linear gains, 0..1.
//
// Fields elsewhere name a group or a snapshot by the mixer's asset path and the part's name:
// "Audio/Mixer#Music". The mixer's current volumes are state of the loaded asset, shared by
// everything that uses it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AssetDatabase.h"

namespace engine {

class AudioMixer;

class AudioMixerGroup {
public:
    static void Describe(FieldBuilder<AudioMixerGroup>& f);
    const std::string& GetName() const { return m_name; }
    int GetIndex() const { return m_index; }
    AudioMixer& GetMixer() const { return *m_mixer; }

    std::string m_name;
    float m_volume = 1.f;  // the volume the mixer starts with

private:
    friend class AudioMixer;
    int m_index = 0;
    AudioMixer* m_mixer = nullptr;
};

class AudioMixerSnapshot {
public:
    static void Describe(FieldBuilder<AudioMixerSnapshot>& f);
    const std::string& GetName() const { return m_name; }
    AudioMixer& GetMixer() const { return *m_mixer; }
    // Moves the mixer's group volumes linearly to this snapshot's over the given seconds of
    // unscaled time (0: at once). A new transition starts from wherever the previous one was.
    void TransitionTo(float seconds) const;

    std::string m_name;
    std::vector<float> m_volumes;  // one per group, in the mixer's order

private:
    friend class AudioMixer;
    AudioMixer* m_mixer = nullptr;
};

class AudioMixer : public DataAsset, public std::enable_shared_from_this<AudioMixer> {
public:
    static void Describe(FieldBuilder<AudioMixer>& f);
    std::string Validate() override;

    // Groups whose name begins with the text, in the mixer's order; the empty text matches all.
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view name);
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name);
    std::shared_ptr<AudioMixerSnapshot> FindSnapshot(std::string_view name);
    int GetGroupCount() const { return static_cast<int>(m_groups.size()); }

    void TransitionToSnapshot(const AudioMixerSnapshot& snapshot, float seconds);
    // The group's current volume (mid-transition values included).
    float GetGroupVolume(int index) const;
    // What a source routed to the group is multiplied by: the group's volume x the master's.
    float GetGroupGain(int index) const;

    std::vector<AudioMixerGroup> m_groups;
    std::vector<AudioMixerSnapshot> m_snapshots;

private:
    void Settle() const;
    // The transition in progress; m_to is empty when the volumes are settled in m_current.
    mutable std::vector<float> m_current, m_from, m_to;
    mutable double m_transitionStart = 0.0;
    float m_transitionSeconds = 0.f;
};

namespace detail {
// Reads "Audio/Mixer#Name" and finds the named part of that mixer.
std::string ReadMixerPart(const Json& j, LoadContext& ctx, std::shared_ptr<AudioMixer>& mixer, std::string& part);
}  // namespace detail

// Read and Write are defined in AudioMixer.cpp for groups and snapshots.
template <class Part>
struct MixerPartFieldTraits {
    static std::string Read(const Json& j, std::shared_ptr<Part>& v, LoadContext& ctx);
    // "<mixer path>#<name>", or null.
    static void Write(const std::shared_ptr<Part>& v, Json& out);
    static void Copy(const std::shared_ptr<Part>& s, std::shared_ptr<Part>& d, CopyContext&) { d = s; }
};
template <>
struct FieldTraits<std::shared_ptr<AudioMixerGroup>> : MixerPartFieldTraits<AudioMixerGroup> {};
template <>
struct FieldTraits<std::shared_ptr<AudioMixerSnapshot>> : MixerPartFieldTraits<AudioMixerSnapshot> {};

}  // namespace engine
