/*
 * Checks mixers loaded from JSON: finding groups, combining their volumes, moving between
 * snapshots, and the error texts for bad data. The fixture writes files into a temporary asset
 * root, and most tests start from the four-group mixer that LoadMixer writes and loads. Group
 * indices follow the order in the file and also select the entry in a snapshot's volume list.
 * Transitions advance with simulated time, so those tests step the world between readings.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/testing/WorldFixture.h"

namespace engine {
namespace {

// Owns a world whose asset database also searches its temporary directory. The Audio folder is
// created up front because Write opens files without creating directories.
class MixerTest : public ::testing::Test {
protected:
    MixerTest() {
        RegisterAudioTypes();
        std::filesystem::create_directories(f.TempDir() / "Audio");
        f.assets.AddRoot(f.TempDir());
    }
    // Takes an asset path without its extension. The temporary stream closes at the end of the
    // statement, so a load right after this call sees the whole text.
    void Write(const std::string& path, const std::string& text) {
        std::ofstream(f.TempDir() / (path + ".json")) << text;
    }
    // Returns null after recording a failure, so callers assert on the result before using it.
    // EXPECT is used because gtest's ASSERT macros need a function that returns void.
    std::shared_ptr<AudioMixer> LoadMixer() {
        Write("Audio/Mix",
              R"({ "type": "AudioMixer",
                   "m_groups": [ { "m_name": "Master" }, { "m_name": "Music", "m_volume": 0.5 },
                                 { "m_name": "SFX 1" }, { "m_name": "SFX 2" } ],
                   "m_snapshots": [ { "m_name": "Quiet", "m_volumes": [0.5, 0, 1, 0.2] },
                                    { "m_name": "All", "m_volumes": [1, 1, 1, 1] } ] })");
        auto mixer = f.assets.Load<AudioMixer>("Audio/Mix");
        EXPECT_TRUE(mixer.Ok()) << mixer.ErrorText();
        return mixer.Ok() ? mixer.Value() : nullptr;
    }
    testing::WorldFixture f;
};

// FindMatchingGroups accepts part of a name, and an empty string matches all four groups.
// FindGroup needs the whole name, so "SFX" finds nothing.
TEST_F(MixerTest, FindsGroupsByNameInTheMixersOrder) {
    auto mixer = LoadMixer();
    ASSERT_TRUE(mixer);
    auto names = [](const std::vector<std::shared_ptr<AudioMixerGroup>>& groups) {
        std::vector<std::string> out;
        for (auto& g : groups) out.push_back(g->GetName());
        return out;
    };
    EXPECT_EQ(names(mixer->FindMatchingGroups("")), (std::vector<std::string>{"Master", "Music", "SFX 1", "SFX 2"}));
    EXPECT_EQ(names(mixer->FindMatchingGroups("SFX")), (std::vector<std::string>{"SFX 1", "SFX 2"}));
    EXPECT_TRUE(mixer->FindMatchingGroups("Voice").empty());
    EXPECT_EQ(mixer->FindGroup("SFX 2")->GetIndex(), 3);
    EXPECT_EQ(mixer->FindGroup("SFX"), nullptr);
}

TEST_F(MixerTest, GroupGainIsTheGroupsVolumeTimesTheMasters) {
    auto mixer = LoadMixer();
    ASSERT_TRUE(mixer);
    EXPECT_FLOAT_EQ(mixer->GetGroupGain(1), 0.5f);
    // A zero duration applies the snapshot at once, with no simulation step before the gains are
    // read.
    mixer->FindSnapshot("Quiet")->TransitionTo(0.f);
    // The master's own gain is its volume once, 0.5 and not 0.25. Group 3 below gets 0.2 * 0.5 =
    // 0.1.
    EXPECT_FLOAT_EQ(mixer->GetGroupGain(0), 0.5f);
    EXPECT_FLOAT_EQ(mixer->GetGroupGain(1), 0.f);
    EXPECT_FLOAT_EQ(mixer->GetGroupGain(2), 0.5f);
    EXPECT_FLOAT_EQ(mixer->GetGroupGain(3), 0.1f);
}

TEST_F(MixerTest, SnapshotTransitionsMoveLinearlyAndRestartFromWhereTheyAre) {
    auto mixer = LoadMixer();
    ASSERT_TRUE(mixer);
    mixer->FindSnapshot("Quiet")->TransitionTo(1.f);
    // Starting a transition changes nothing until time passes.
    EXPECT_FLOAT_EQ(mixer->GetGroupVolume(1), 0.5f);
    f.Simulate(0.5);
    // Halfway through, Music has gone from 0.5 towards 0 and Master from its default 1 towards
    // 0.5.
    EXPECT_NEAR(mixer->GetGroupVolume(1), 0.25f, 1e-3f);
    EXPECT_NEAR(mixer->GetGroupVolume(0), 0.75f, 1e-3f);
    // Back to all-on over 1 s, from the halfway values.
    mixer->FindSnapshot("All")->TransitionTo(1.f);
    f.Simulate(0.5);
    // Half of the way from 0.25 to 1 is 0.625; starting again from the file's 0.5 would give 0.75.
    EXPECT_NEAR(mixer->GetGroupVolume(1), 0.625f, 1e-3f);
    // Runs to 1.1 s in total, past the end of the transition, to check that volumes stop at the
    // target.
    f.Simulate(0.6);
    EXPECT_FLOAT_EQ(mixer->GetGroupVolume(1), 1.f);
    EXPECT_FLOAT_EQ(mixer->GetGroupVolume(0), 1.f);
}

TEST_F(MixerTest, BadMixersAndPartReferencesNameTheFileAndField) {
    Write("Audio/Empty", R"({ "type": "AudioMixer", "m_groups": [] })");
    Write("Audio/Short", R"({ "type": "AudioMixer", "m_groups": [ { "m_name": "Master" }, { "m_name": "Music" } ],
                              "m_snapshots": [ { "m_name": "Off", "m_volumes": [0] } ] })");
    auto empty = f.assets.Load<AudioMixer>("Audio/Empty");
    ASSERT_FALSE(empty.Ok());
    EXPECT_NE(empty.ErrorText().find("Empty.json: AudioMixer.m_groups"), std::string::npos) << empty.ErrorText();
    // The snapshot lists one volume for two groups; the error must give its index, its name and
    // both counts.
    auto shortOne = f.assets.Load<AudioMixer>("Audio/Short");
    ASSERT_FALSE(shortOne.Ok());
    EXPECT_NE(shortOne.ErrorText().find("m_snapshots[0] \"Off\": m_volumes has 1 volumes for 2 groups"),
              std::string::npos)
        << shortOne.ErrorText();

    // Loading the mixer here also writes Audio/Mix.json, which the references below point to.
    ASSERT_TRUE(LoadMixer());
    // The first member is raw JSON, quotes included, so a bare number can be tried too. A null
    // message marks the reference that must resolve.
    const std::pair<const char*, const char*> cases[] = {
        {R"("Audio/Mix#Music")", nullptr},
        {R"("Audio/Mix#Voices")", "has no part named \"Voices\""},
        {R"("Audio/Mix")", "expected \"<mixer path>#<name>\""},
        {R"(3)", "expected \"<mixer path>#<name>\""},
        {R"("Audio/Nothing#Music")", "Audio/Nothing"},
    };
    for (auto& [value, message] : cases) {
        std::string scene = std::string(R"({ "objects": [ { "name": "Speaker", "components": [
            { "type": "AudioSource", "m_playOnAwake": false, "m_outputAudioMixerGroup": )") + value + "} ] } ] }";
        // The reference is resolved while the scene is built, so a bad one fails the whole build
        // and not a later Play.
        auto built = f.assets.BuildObjectsFromText(scene, "Scene.json");
        if (!message) {
            ASSERT_TRUE(built.Ok()) << built.ErrorText();
            auto* source = built.Value().front()->GetComponent<AudioSource>();
            EXPECT_EQ(source->m_outputAudioMixerGroup->GetName(), "Music");
        } else {
            ASSERT_FALSE(built.Ok()) << value;
            EXPECT_NE(built.ErrorText().find("m_outputAudioMixerGroup"), std::string::npos) << built.ErrorText();
            EXPECT_NE(built.ErrorText().find(message), std::string::npos) << built.ErrorText();
        }
    }
}

}  // namespace
}  // namespace engine
