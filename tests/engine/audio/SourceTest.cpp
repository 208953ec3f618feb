/*
 * Checks playback by measuring the sound the loopback device mixed. Each test makes a source,
 * changes its state and calls Run, which steps the world and returns the frames mixed during those
 * steps. Loudness is compared as a ratio to a reference run, so the tests do not depend on the
 * device's absolute output level. Timing is read from the first and last audible frames, often
 * with a tolerance of one or two blocks of 735 frames, since the world advances in such steps.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "tests/engine/audio/LoopbackAudio.h"

namespace engine {
namespace {

using testing::BLOCK;
using testing::MakeTone;
using testing::Mix;

class SourceTest : public testing::LoopbackAudioFixture {
protected:
    // The world owns the returned source, so the pointer is good only while its object exists. The
    // clip may be null for tests that use just one-shots.
    AudioSource* MakeSource(std::shared_ptr<AudioClip> clip, const char* name = "Speaker") {
        auto* source = world.CreateObject(name)->AddComponent<AudioSource>();
        source->m_clip = std::move(clip);
        return source;
    }
};

TEST_F(SourceTest, LoudnessIsVolumeTimesGroupTimesMaster) {
    auto mixer = std::make_shared<AudioMixer>();
    mixer->m_groups.resize(2);
    mixer->m_groups[0].m_name = "Master";
    mixer->m_groups[0].m_volume = 0.5f;
    mixer->m_groups[1].m_name = "Music";
    mixer->m_groups[1].m_volume = 0.5f;
    ASSERT_EQ(mixer->Validate(), "");

    auto tone = MakeTone(0.3);
    AudioSource* plain = MakeSource(tone, "Plain");
    plain->Play();
    // Both runs last longer than the 0.3 s tone and cover the same number of frames, so the silent
    // tail cancels out of the ratio.
    Mix reference = Run(0.4);
    plain->m_volume = 0.8f;
    plain->m_outputAudioMixerGroup = mixer->FindGroup("Music");
    plain->Play();
    Mix routed = Run(0.4);
    // Guards the division below: a silent reference would make the ratio meaningless.
    ASSERT_GT(reference.Rms(), 0.1);
    // Source 0.8, group 0.5 and master 0.5 multiply to 0.2 of the reference.
    EXPECT_NEAR(routed.Rms() / reference.Rms(), 0.8 * 0.5 * 0.5, 0.01);
}

TEST_F(SourceTest, DelayInSamplesStartsTheSoundThatMuchLater) {
    AudioSource* source = MakeSource(MakeTone(0.2));
    Run(0.1);
    source->Play();
    Mix undelayed = Run(0.3);
    // The sine starts at zero, so even an immediate start is first heard a frame later.
    EXPECT_LE(undelayed.Onset(), 2u);

    source->Play(15000);
    // A source waiting out its delay already counts as playing.
    EXPECT_TRUE(source->IsPlaying());
    // 0.7 s is 30870 frames, enough for the 15000 of delay and the 8820 of the clip.
    Mix delayed = Run(0.7);
    EXPECT_NEAR(double(delayed.Onset()), 15000.0, BLOCK);
    EXPECT_NEAR(double(delayed.End() - delayed.Onset()), 0.2 * 44100, BLOCK);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(SourceTest, DelayedLoopRepeatsTheClipWithoutTheDelay) {
    AudioSource* source = MakeSource(MakeTone(0.1));
    source->m_loop = true;
    source->Play(4410);
    Mix mix = Run(0.6);
    std::size_t onset = mix.Onset();
    EXPECT_NEAR(double(onset), 4410.0, BLOCK);
    // Checks windows of 10 ms, about four periods of the tone. A delay repeated on each loop would
    // leave 4410 silent frames, ten windows in a row. The bound keeps each window inside the mix.
    for (std::size_t at = onset + 100; at + 441 < mix.Frames(); at += 441)
        EXPECT_GT(mix.Rms(at, at + 441), 0.1) << "gap at frame " << at;
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    // Drops the first 0.05 s after Stop, so the exact zero below is asked only of later frames.
    Run(0.05);
    EXPECT_EQ(Run(0.2).Rms(), 0.0);
}

TEST_F(SourceTest, PauseHoldsTheClipAndUnPauseResumesIt) {
    AudioSource* source = MakeSource(MakeTone(0.5));
    source->Play();
    Mix before = Run(0.1);
    EXPECT_GT(before.Rms(), 0.1);
    source->Pause();
    EXPECT_TRUE(source->IsPaused());
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Run(0.3).Rms(), 0.0);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    Mix after = Run(0.6);
    EXPECT_LE(after.Onset(), 2u);
    // 0.1 s of the 0.5 s clip was heard before the pause, so 0.4 s must remain. A restart from the
    // beginning would end about 4410 frames later, outside the tolerance.
    EXPECT_NEAR(double(after.End()), 0.4 * 44100, 2 * BLOCK);
}

TEST_F(SourceTest, OneShotsOverlapAndStopEndsThemAll) {
    AudioSource* source = MakeSource(nullptr);
    auto tone = MakeTone(1.0, 440.f, 0.2f);
    source->PlayOneShot(tone);
    Mix one = Run(0.2);
    source->PlayOneShot(tone, 0.5f);  // a second copy, out of phase with the first
    source->PlayOneShot(tone, 0.5f);
    Mix three = Run(0.2);
    EXPECT_GT(one.Rms(), 0.05);
    EXPECT_GT(three.Rms(), 0.05);
    EXPECT_FALSE(source->IsPlaying());  // one-shots do not count as the source's clip
    // Three copies are still sounding here, each with more than half a second left, so the silence
    // below must come from Stop.
    source->Stop();
    Run(0.05);
    EXPECT_EQ(Run(0.2).Rms(), 0.0);

    source->m_volume = 0.5f;
    source->PlayOneShot(tone, 0.5f);
    Mix quiet = Run(0.2);
    // Source volume 0.5 times one-shot scale 0.5 gives a quarter of the first run. The first 100
    // frames of both are left out of the comparison.
    EXPECT_NEAR(quiet.Rms(100, quiet.Frames()) / one.Rms(100, one.Frames()), 0.25, 0.01);
}

TEST_F(SourceTest, ClipAtPointPlaysOnceOnATemporarySpatialSource) {
    auto tone = MakeTone(0.25);
    AudioSource* flat = MakeSource(tone);
    flat->Play();
    Mix reference = Run(0.4);
    // Removes the reference source, so later mixes hold just the temporary ones.
    world.Destroy(&flat->GetObject());

    AudioSource::PlayClipAtPoint(world, tone, Vec3(0.f));
    ASSERT_NE(world.Find("One shot audio"), nullptr);
    Mix atOrigin = Run(0.4);
    EXPECT_NEAR(atOrigin.Rms() / reference.Rms(), 1.0, 0.02);
    // The temporary object must be gone once its 0.25 s clip has ended within the 0.4 s run.
    EXPECT_EQ(world.Find("One shot audio"), nullptr);

    // Ten units away from the listener, with full volume up to one unit: a tenth as loud.
    AudioSource::PlayClipAtPoint(world, tone, Vec3(0.f, 0.f, 10.f));
    Mix far = Run(0.4);
    // Mix::Rms reads the left channel alone, so the right is summed by hand. Averaging the two
    // keeps the distance check from resting on one side.
    double left = far.Rms(), right = 0;
    for (std::size_t i = 0; i < far.Frames(); ++i) right += double(far.samples[2 * i + 1]) * far.samples[2 * i + 1];
    right = std::sqrt(right / double(far.Frames()));
    EXPECT_NEAR((left + right) / 2 / reference.Rms(), 0.1, 0.02);

    // A null clip must not leave a temporary object behind.
    AudioSource::PlayClipAtPoint(world, nullptr, Vec3(0.f));
    EXPECT_EQ(world.Find("One shot audio"), nullptr);
}

TEST_F(SourceTest, SpatialSourcesAreHeardFromTheListenersSide) {
    auto rms = [](const Mix& m, int channel) {
        double sum = 0;
        for (std::size_t i = 0; i < m.Frames(); ++i) sum += double(m.samples[2 * i + channel]) * m.samples[2 * i + channel];
        return std::sqrt(sum / double(m.Frames()));
    };
    // Two seconds outlast the 0.7 s of runs below, so changes in level come from the listener and
    // not from the clip ending.
    AudioSource* source = MakeSource(MakeTone(2.0));
    source->m_spatial = true;
    source->GetTransform().SetPosition(Vec3(3.f, 0.f, 0.f));  // to the right of a listener facing +z
    source->Play();
    // With no listener in the world, the source is heard as if from the origin, facing +z.
    Mix noListener = Run(0.2);
    EXPECT_GT(rms(noListener, 1), 2 * rms(noListener, 0));

    auto* listener = world.CreateObject("Ears")->AddComponent<AudioListener>();
    listener->GetTransform().SetEulerAngles(Vec3(0.f, 180.f, 0.f));  // now facing -z: the source is on the left
    // Drops the first 0.05 s after the turn, so the measured mix holds just the new placement.
    Run(0.05);
    Mix turned = Run(0.2);
    EXPECT_GT(rms(turned, 0), 2 * rms(turned, 1));

    listener->GetTransform().SetPosition(Vec3(3.f, 0.f, -30.f));  // 30 units behind it: a tenth as loud as at 3
    Run(0.05);
    Mix far = Run(0.2);
    // Adding both channels compares overall loudness, since the source has moved from one side to
    // directly behind. Distances 3 and 30 give a ratio of 0.1.
    EXPECT_NEAR((rms(far, 0) + rms(far, 1)) / (rms(noListener, 0) + rms(noListener, 1)), 3.0 / 30.0, 0.02);
}

TEST_F(SourceTest, InactiveSourceDoesNotPlay) {
    AudioSource* source = MakeSource(MakeTone(0.2));
    source->SetEnabled(false);
    // The capture must exist before Play, which logs the warning.
    LogCapture log;
    source->Play();
    EXPECT_TRUE(log.Contains(LogLevel::WARNING, "cannot play a source that is disabled"));
    EXPECT_EQ(Run(0.2).Rms(), 0.0);
    source->SetEnabled(true);  // plays on awake again
    // Sound here comes from enabling the source; Play is not called again.
    EXPECT_GT(Run(0.1).Rms(), 0.1);
}

}  // namespace
}  // namespace engine
