// The authored sound list against the clips the synthesizer wrote at build time: every entry
// loads, and each sound has the length, level and character of what it stands for.

#include <cmath>

#include <gtest/gtest.h>

#include "audio/AudioSoundList.h"
#include "audio/AudioTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/testing/WorldFixture.h"

namespace PellAudio {
namespace {

struct Measure {
    double seconds, peak, rms, lowShare, edge;
};

// lowShare: the part of the loudness below about 200 Hz (two one-pole low-pass stages); edge:
// the larger of the first and last sample, near 0 unless the sound starts or stops with a click.
Measure MeasureClip(const engine::AudioClip& clip) {
    const auto& s = clip.GetSamples();
    double peak = 0, sum = 0, lowSum = 0, low1 = 0, low2 = 0;
    const double a = 1.0 - std::exp(-2.0 * 3.14159265 * 200.0 / clip.GetSampleRate());
    for (std::int16_t v : s) {
        double x = v / 32768.0;
        peak = std::max(peak, std::fabs(x));
        sum += x * x;
        low1 += a * (x - low1);
        low2 += a * (low1 - low2);
        lowSum += low2 * low2;
    }
    double edge = std::max(std::fabs(s.front() / 32768.0), std::fabs(s.back() / 32768.0));
    return {clip.GetLength(), peak, std::sqrt(sum / s.size()), std::sqrt(lowSum / sum), edge};
}

class SoundAssetsTest : public ::testing::Test {
protected:
    SoundAssetsTest() {
        engine::RegisterAudioTypes();
        RegisterAudioTypes();
    }
    std::shared_ptr<AudioSoundList> LoadList() {
        auto list = f.assets.Load<AudioSoundList>("Audio/SoundList");
        EXPECT_TRUE(list.Ok()) << list.ErrorText();
        return list.Ok() ? list.Value() : nullptr;
    }
    engine::testing::WorldFixture f;
};

TEST_F(SoundAssetsTest, EverySoundOfTheListIsThereAndSoundsLikeItsRole) {
    auto list = LoadList();
    ASSERT_TRUE(list);
    const AudioSoundList& l = *list;
    EXPECT_EQ(l.Grunts.size(), 3u);
    EXPECT_EQ(l.Impacts.size(), 3u);
    EXPECT_EQ(l.OffEdge.size(), 2u);
    EXPECT_EQ(l.Death.size(), 2u);

    struct Role {
        const char* name;
        const AudioClipReference& ref;
        double minSeconds, maxSeconds;
        double minLowShare, maxLowShare;  // how much of it is rumble rather than voice or tone
    };
    std::vector<Role> roles = {
        {"CannonExplosion", l.CannonExplosion, 1.0, 2.5, 0.6, 1.0},
        {"EnterBarrell", l.EnterBarrell, 0.2, 0.8, 0.3, 0.8},
        {"Win", l.Win, 1.0, 3.0, 0.0, 0.2},
        {"Pop", l.Pop, 0.05, 0.3, 0.0, 0.3},
        {"ButtonPositive", l.ButtonPositive, 0.05, 0.4, 0.0, 0.2},
        {"ButtonNegative", l.ButtonNegative, 0.05, 0.4, 0.0, 0.45},
        {"AutoButton", l.AutoButton, 0.01, 0.1, 0.0, 0.1},
        {"Talk", l.Talk, 0.02, 0.15, 0.0, 0.3},
        {"NewRecord", l.NewRecord, 1.0, 3.0, 0.0, 0.3},
        {"MusicMain", l.MusicMain, 16.0, 60.0, 0.3, 0.9},
        {"MusicMenu", l.MusicMenu, 8.0, 60.0, 0.3, 0.9},
    };
    for (auto& g : l.Grunts) roles.push_back({"Grunts", g, 0.15, 0.6, 0.1, 0.4});
    for (auto& g : l.Impacts) roles.push_back({"Impacts", g, 0.1, 0.6, 0.6, 1.0});
    for (auto& g : l.OffEdge) roles.push_back({"OffEdge", g, 0.3, 1.2, 0.0, 0.3});
    for (auto& g : l.Death) roles.push_back({"Death", g, 0.6, 2.0, 0.0, 0.3});

    for (const Role& r : roles) {
        ASSERT_TRUE(r.ref.audioClip) << r.name;
        EXPECT_GT(r.ref.volume, 0.f) << r.name;
        Measure m = MeasureClip(*r.ref.audioClip);
        EXPECT_GE(m.seconds, r.minSeconds) << r.name;
        EXPECT_LE(m.seconds, r.maxSeconds) << r.name;
        EXPECT_GT(m.peak, 0.5) << r.name;    // loud enough (above -6 dBFS) ...
        EXPECT_LT(m.peak, 0.999) << r.name;  // ... and not clipped
        EXPECT_GT(m.rms, 0.05) << r.name;
        EXPECT_GE(m.lowShare, r.minLowShare) << r.name;
        EXPECT_LE(m.lowShare, r.maxLowShare) << r.name;
        EXPECT_LT(m.edge, 0.02) << r.name;
    }
}

TEST_F(SoundAssetsTest, MusicLoopsJoinWithoutAJump) {
    auto list = LoadList();
    ASSERT_TRUE(list);
    for (const AudioClipReference* music : {&list->MusicMain, &list->MusicMenu}) {
        const auto& s = music->audioClip->GetSamples();
        // The step from the last sample to the first is no bigger than steps inside the music.
        double largestStep = 0;
        for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::fabs(double(s[i]) - s[i - 1]));
        EXPECT_LE(std::fabs(double(s.front()) - s.back()), largestStep * 0.5);
    }
}

}  // namespace
}  // namespace PellAudio
