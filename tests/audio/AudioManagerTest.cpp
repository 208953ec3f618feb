/*
 * Drives an AudioManager over the authored mixer and checks both the state of its channel sources
 * and the sound that comes out of the loopback output. A test first calls Initialise, which builds
 * the channels from the audio interface, then plays, pauses or switches something, and lets time
 * pass with Step, Simulate or Run; Run also returns the mix that was heard. Switch values must be
 * in the recording store before Initialise, because that is when the manager picks its first
 * snapshot. Channel numbers outside the mixer's groups are tested too: plays go to a temporary
 * source, other operations log an error.
 */
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "audio/ProjectAudioChannels.h"
#include "tests/audio/AudioModuleFixture.h"

namespace PellAudio {
namespace {

using engine::testing::BLOCK;
using engine::testing::MakeTone;
using engine::testing::Mix;

using AudioManagerTest = AudioModuleFixture;

TEST_F(AudioManagerTest, MakesOneChannelPerMixerGroupThatSurvivesSceneLoads) {
    manager.Initialise(interface);
    ASSERT_EQ(manager.GetChannelCount(), 9);
    const char* names[] = {"Master Channel (0)", "Music Channel (1)", "SFX Channel (2)",     "Barrel Channel (3)",
                           "Grunts Channel (4)", "Impacts Channel (5)", "Effects Channel (6)", "Jingles Channel (7)",
                           "Cries Channel (8)"};
    // The channel number is also the index of its mixer group. The fixture's MusicVolume and
    // SfxVolume depend on this, as they ask the mixer for a group by channel number.
    for (int i = 0; i < 9; ++i) {
        AudioChannel* channel = manager.GetChannel(i);
        ASSERT_NE(channel, nullptr);
        EXPECT_EQ(channel->GetObject().GetName(), names[i]);
        EXPECT_EQ(channel->GetAudioMixerGroup()->GetIndex(), i);
        EXPECT_EQ(manager.GetAudioSourceForChannel(i)->m_outputAudioMixerGroup, channel->GetAudioMixerGroup());
    }
    // The new scene has no objects, so whatever Find still returns after the load must have
    // outlived the old scene.
    std::filesystem::create_directories(TempDir() / "Scenes");
    std::ofstream(TempDir() / "Scenes/Empty.json") << R"({ "objects": [] })";
    assets.AddRoot(TempDir());
    ASSERT_TRUE(world.LoadScene("Scenes/Empty"));
    Step(2);
    EXPECT_NE(world.Find("Cries Channel (8)"), nullptr);
    // Startup carried the AudioInterface, so the fixture's interface pointer must not be used from
    // here on. The channels have to keep working without it.
    EXPECT_EQ(world.Find("Startup"), nullptr);
    EXPECT_NE(manager.GetChannel(ProjectAudioChannels::CHANNEL_SFX_7), nullptr);
}

TEST_F(AudioManagerTest, StoredSwitchesPickTheSnapshotAndChangesAreStored) {
    // The effects key is left out on purpose. The store then hands back the default it was asked
    // with, so effects come out enabled.
    store.values[AudioManager::MUSIC_ENABLED_KEY] = false;
    manager.Initialise(interface);
    EXPECT_FALSE(manager.MusicEnabled());
    EXPECT_TRUE(manager.SFXEnabled());
    EXPECT_EQ(MusicVolume(), 0.f);
    EXPECT_EQ(SfxVolume(), 1.f);
    // Reading the switches at start must not write them back.
    EXPECT_EQ(store.writes, 0);

    manager.SetMusicEnabled(true);  // the all-on snapshot, at once
    EXPECT_FLOAT_EQ(MusicVolume(), 0.7f);
    EXPECT_EQ(store.values[AudioManager::MUSIC_ENABLED_KEY], true);
    EXPECT_EQ(store.values[AudioManager::SFX_ENABLED_KEY], true);
    // A single change stores both switches, hence two writes and an effects key that was absent
    // before.
    EXPECT_EQ(store.writes, 2);

    // The four switch combinations with the group volumes expected for them. A group is at 0 while
    // its switch is off and back at its authored level, 0.7 for music and 1 for effects, when it
    // is on, whatever the other switch says.
    const struct {
        bool music, sfx;
        float musicVolume, sfxVolume;
    } cases[] = {{true, false, 0.7f, 0.f}, {false, false, 0.f, 0.f}, {false, true, 0.f, 1.f}, {true, true, 0.7f, 1.f}};
    for (auto& c : cases) {
        manager.SetMusicEnable(c.music);
        manager.SetSFXEnabled(c.sfx);
        EXPECT_FLOAT_EQ(MusicVolume(), c.musicVolume) << c.music << c.sfx;
        EXPECT_FLOAT_EQ(SfxVolume(), c.sfxVolume) << c.music << c.sfx;
        EXPECT_EQ(store.values[AudioManager::MUSIC_ENABLED_KEY], c.music);
        EXPECT_EQ(store.values[AudioManager::SFX_ENABLED_KEY], c.sfx);
    }
}

TEST_F(AudioManagerTest, WithMusicOffTheMusicChannelIsSilentAndEffectsAreHeard) {
    store.values[AudioManager::MUSIC_ENABLED_KEY] = false;
    manager.Initialise(interface);
    ASSERT_FALSE(manager.MusicEnabled());
    manager.Play(tone, AudioManager::CHANNEL_MUSIC);
    Mix music = Run(0.2);
    // Music that is switched off still plays: the silence comes from the mixer group's volume, so
    // the source is running while the mix is exactly 0.
    EXPECT_TRUE(manager.GetAudioSourceForChannel(AudioManager::CHANNEL_MUSIC)->IsPlaying());
    EXPECT_EQ(music.Rms(), 0.0);
    manager.Play(tone, AudioManager::CHANNEL_SFX);
    Mix effects = Run(0.2);
    EXPECT_GT(effects.Rms(), 0.1);
}

TEST_F(AudioManagerTest, DelayInSamplesPostponesTheStart) {
    manager.Initialise(interface);
    Run(0.05);
    // 15000 samples at 44100 Hz are about 0.34 s. With the 0.3 s tone the sound ends near 0.64 s,
    // inside the 0.8 s that are recorded.
    manager.Play(tone, ProjectAudioChannels::CHANNEL_SFX_3, 15000);
    Mix mix = Run(0.8);
    EXPECT_NEAR(double(mix.Onset()), 15000.0, BLOCK);
    // The delay must move the tone without cutting it: about 13230 samples remain between first
    // and last sound, give or take one block.
    EXPECT_NEAR(double(mix.End() - mix.Onset()), 0.3 * 44100, BLOCK);
}

TEST_F(AudioManagerTest, ForceDecidesWhetherAPlayingChannelIsReplaced) {
    manager.Initialise(interface);
    AudioClipReference other{MakeTone(0.3, 880.f), 0.5f};
    manager.Play(tone, AudioManager::CHANNEL_SFX);
    Step();
    engine::AudioSource* source = manager.GetAudioSourceForChannel(AudioManager::CHANNEL_SFX);
    // Without force a busy channel keeps both its clip and its volume. Taking over just the new
    // volume of 0.5 would change the sound already playing.
    manager.Play(other, AudioManager::CHANNEL_SFX, 0, false);
    EXPECT_EQ(source->m_clip, tone.audioClip);
    EXPECT_FLOAT_EQ(source->m_volume, 1.f);
    manager.Play(other, AudioManager::CHANNEL_SFX, 0, true);
    EXPECT_EQ(source->m_clip, other.audioClip);
    EXPECT_FLOAT_EQ(source->m_volume, 0.5f);
    // 0.4 s outlasts the 0.3 s clip, so the channel is idle for the next play.
    Run(0.4);
    EXPECT_FALSE(source->IsPlaying());
    manager.Play(tone, AudioManager::CHANNEL_SFX, 0, false);  // nothing plays: force false still starts it
    EXPECT_EQ(source->m_clip, tone.audioClip);

    manager.Play(AudioClipReference{}, AudioManager::CHANNEL_SFX);  // no clip: ignored
    EXPECT_EQ(source->m_clip, tone.audioClip);
}

TEST_F(AudioManagerTest, CallbackRunsOnceAClipLengthAfterEachPlay) {
    manager.Initialise(interface);
    int looping = 0;
    manager.Play(tone, AudioManager::CHANNEL_MUSIC, 0, true, true, [&] { ++looping; });
    // The clip lasts 0.3 s, so the callback is still due at 0.28 s and has run by 0.32 s.
    Simulate(0.28);
    EXPECT_EQ(looping, 0);
    Simulate(0.04);
    EXPECT_EQ(looping, 1);
    // One more second takes the looping clip through several rounds. The callback belongs to the
    // play, not to the round, so the count stays at 1.
    Simulate(1.0);
    EXPECT_EQ(looping, 1);
    EXPECT_TRUE(manager.GetAudioSourceForChannel(AudioManager::CHANNEL_MUSIC)->IsPlaying());

    // Two plays in quick succession: each wait calls the callback held at its end, the second's.
    int first = 0, second = 0;
    manager.Play(tone, AudioManager::CHANNEL_SFX, 0, true, false, [&] { ++first; });
    Simulate(0.1);
    manager.Play(tone, AudioManager::CHANNEL_SFX, 0, true, false, [&] { ++second; });
    // Now 0.35 s after the first play and 0.25 s after the second. The first play's wait has run
    // out at 0.3 s, but the channel already holds the second callback, so that one is called and
    // the first is lost.
    Simulate(0.25);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // At 0.45 s the second play's own wait, due at 0.4 s, has ended as well and calls the same
    // callback again.
    Simulate(0.1);
    EXPECT_EQ(second, 2);

    // Game time: a time scale of 0 holds the callback.
    int held = 0;
    manager.Play(tone, AudioManager::CHANNEL_SFX, 0, true, false, [&] { ++held; });
    engine::Time::SetTimeScale(0.f);
    // Longer than the clip, so a wait that ran on unscaled time would have fired by now.
    Simulate(0.5);
    EXPECT_EQ(held, 0);
    engine::Time::SetTimeScale(1.f);
    Simulate(0.35);
    EXPECT_EQ(held, 1);
}

TEST_F(AudioManagerTest, PauseAndUnpauseOverTimeFadeOutPauseResumeAndFadeBack) {
    manager.Initialise(interface);
    // Long enough to outlast the whole test, about 2.1 s, so silence can come from the pause and
    // not from the clip running out.
    AudioClipReference longTone{MakeTone(4.0), 1.f};
    manager.Play(longTone, AudioManager::CHANNEL_SFX);
    engine::AudioSource* source = manager.GetAudioSourceForChannel(AudioManager::CHANNEL_SFX);
    AudioChannel* channel = manager.GetChannel(AudioManager::CHANNEL_SFX);
    Mix before = Run(0.2);

    manager.PauseChannel(AudioManager::CHANNEL_SFX, 0.5f);
    // The channel counts as paused as soon as the fade begins, while its source plays on until the
    // volume has reached 0.
    EXPECT_TRUE(channel->GetChannelPaused());
    Mix firstHalf = Run(0.25);
    // Half of the 0.5 s fade has passed, so the volume is about half of 1.
    EXPECT_NEAR(source->m_volume, 0.5f, 0.05f);
    EXPECT_FALSE(source->IsPaused());
    // The run is about 11025 samples long. Comparing its start with its end shows that the fade is
    // audible in the mix and not just in the source's volume field.
    EXPECT_GT(firstHalf.Rms(0, 2000), firstHalf.Rms(9000, 11000));
    Mix fadeOut = Run(0.3);
    EXPECT_EQ(source->m_volume, 0.f);
    EXPECT_TRUE(source->IsPaused());
    // This stretch begins at about half volume, so its start must already be well below the level
    // before the pause.
    EXPECT_LT(fadeOut.Rms(0, 2000), before.Rms() * 0.6);
    EXPECT_EQ(Run(0.5).Rms(), 0.0);

    manager.UnpauseChannel(AudioManager::CHANNEL_SFX, 0.5f);
    // Un-pausing works the other way round: the source resumes at once and the volume then climbs,
    // otherwise there would be nothing to hear during the fade.
    EXPECT_FALSE(channel->GetChannelPaused());
    EXPECT_TRUE(source->IsPlaying());
    Mix fadeIn = Run(0.25);
    EXPECT_NEAR(source->m_volume, 0.5f, 0.05f);
    EXPECT_LT(fadeIn.Rms(0, 2000), fadeIn.Rms(8000, 11000));
    Run(0.3);
    // The fade ends at the channel's own volume, which is what makes the loudness match the level
    // before the pause again.
    EXPECT_FLOAT_EQ(source->m_volume, channel->GetVolume());
    EXPECT_NEAR(Run(0.2).Rms() / before.Rms(), 1.0, 0.02);

    // Paused at once, then un-paused over time: it resumes rather than staying held.
    manager.PauseChannel(AudioManager::CHANNEL_SFX);
    EXPECT_TRUE(source->IsPaused());
    manager.UnpauseChannel(AudioManager::CHANNEL_SFX, 0.5f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_GT(Run(0.1).Rms(), 0.1);
}

TEST_F(AudioManagerTest, OutOfRangeChannelsPlayOnceAtTheOriginAtFullVolume) {
    store.values[AudioManager::SFX_ENABLED_KEY] = false;  // the temporary source has no group
    manager.Initialise(interface);
    // A plain source with default settings gives the loudness that the temporary sources are
    // measured against.
    engine::AudioSource* reference = world.CreateObject("Reference")->AddComponent<engine::AudioSource>();
    reference->m_clip = tone.audioClip;
    reference->Play();
    Mix full = Run(0.4);

    int called = 0;
    AudioClipReference quiet{tone.audioClip, 0.2f};
    for (int channel : {9, AudioManager::CHANNEL_ONESHOT, -5}) {
        // Volume 0.2, the delay, looping, the callback and pitch 2 must all be without effect
        // here. The mix starts at once and is as loud as the reference, the object is gone after
        // 0.4 s, and the callback count stays at 0.
        manager.Play(quiet, channel, 15000, true, true, [&] { ++called; }, 2.f);
        engine::SceneObject* temporary = world.Find("One shot audio");
        ASSERT_NE(temporary, nullptr) << channel;
        EXPECT_EQ(temporary->GetTransform().GetPosition(), engine::Vec3(0.f));
        Mix mix = Run(0.4);
        EXPECT_LE(mix.Onset(), 2u) << channel;
        EXPECT_NEAR(mix.Rms() / full.Rms(), 1.0, 0.02) << channel;
        EXPECT_EQ(world.Find("One shot audio"), nullptr) << channel;
    }
    manager.PlayOneShot(quiet);  // CHANNEL_ONESHOT by default
    EXPECT_NE(world.Find("One shot audio"), nullptr);
    EXPECT_EQ(called, 0);
    manager.Stop(9);  // nothing to stop, no error
}

TEST_F(AudioManagerTest, OneShotsUseTheReferenceVolumeTimesTheGivenOneWithoutTheBaseVolume) {
    manager.Initialise(interface);
    AudioChannel* channel = manager.GetChannel(ProjectAudioChannels::CHANNEL_SFX_5);
    engine::AudioSource* source = channel->GetAudioSource();
    source->m_volume = 1.f;
    channel->SetVolume(0.1f);
    manager.PlayOneShot(tone, ProjectAudioChannels::CHANNEL_SFX_5);
    Mix full = Run(0.4);
    manager.PlayOneShot(AudioClipReference{tone.audioClip, 0.5f}, ProjectAudioChannels::CHANNEL_SFX_5, 0.5f, 1.5f);
    EXPECT_FLOAT_EQ(source->m_pitch, 1.5f);
    Mix quarter = Run(0.4);
    // The volumes multiply to 0.5 * 0.5 = 0.25. At 1.5x the tone fills 0.2 s of the 0.4 s window
    // instead of 0.3 s, which lowers the RMS by sqrt(1 / 1.5), about 0.82, so the expected ratio
    // is about 0.20.
    EXPECT_NEAR(quarter.Rms() / full.Rms(), 0.25 * std::sqrt(1.0 / 1.5), 0.02);  // shorter at 1.5x
}

TEST_F(AudioManagerTest, ChannelVolumeMovesLinearlyOverTime) {
    manager.Initialise(interface);
    engine::AudioSource* source = manager.GetAudioSourceForChannel(AudioManager::CHANNEL_MUSIC);
    // A duration of 0 sets the volume at once, without waiting for a step.
    manager.SetChannelVolumeInTime(AudioManager::CHANNEL_MUSIC, 0.2f, 0.f);
    EXPECT_FLOAT_EQ(source->m_volume, 0.2f);
    manager.SetChannelVolumeInTime(AudioManager::CHANNEL_MUSIC, 1.f, 1.f);
    Simulate(0.5);
    // Halfway from 0.2 to 1 is 0.6. The tolerance allows for the size of a time step.
    EXPECT_NEAR(source->m_volume, 0.6f, 0.02f);
    // 1.1 s in all, past the end of the 1 s move: the volume must stop exactly on the target and
    // not run beyond it.
    Simulate(0.6);
    EXPECT_FLOAT_EQ(source->m_volume, 1.f);
}

TEST_F(AudioManagerTest, ChannelOperationsOutOfRangeLogAnErrorAndDoNothing) {
    manager.Initialise(interface);
    engine::LogCapture log;
    manager.SetLooping(12, true);
    manager.PauseChannel(-1);
    manager.UnpauseChannel(9);
    EXPECT_EQ(manager.GetChannel(9), nullptr);
    EXPECT_EQ(manager.GetAudioSourceForChannel(-2), nullptr);
    manager.SetChannelVolumeInTime(30, 0.f, 1.f);
    // Six calls, six errors: an operation that looks up its channel must not have the lookup
    // report the same bad number a second time.
    EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 6);
    EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "AudioManager.SetLooping: channel 12 is out of range (there are 9 channels)"));
}

TEST_F(AudioManagerTest, WithoutADelegateThereAreNoChannelsAndPlaysGoToTheOrigin) {
    manager.Initialise(nullptr);
    EXPECT_EQ(manager.GetChannelCount(), 0);
    EXPECT_EQ(manager.GetAudioSoundList(), nullptr);
    // With no channels at all, even the effects channel's number is out of range, so the play
    // takes the temporary source path.
    manager.Play(tone, AudioManager::CHANNEL_SFX);
    EXPECT_NE(world.Find("One shot audio"), nullptr);

    interface->m_sfxSnapshot.reset();
    engine::LogCapture log;
    AudioManager other(&store);
    // Music off and effects on selects the effects-only snapshot, the one just removed. The switch
    // has to be stored before Initialise for the missing snapshot to be noticed there.
    store.values[AudioManager::MUSIC_ENABLED_KEY] = false;
    other.Initialise(interface);
    EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "no effects-only (m_sfxSnapshot) snapshot"));
}

TEST_F(AudioManagerTest, AuthoredInterfaceNamesTheMixerItsSnapshotsAndTheSoundList) {
    // The part after # names a snapshot inside the mixer asset. The results are compared with what
    // the fixture took from the same assets in code, so both ways must lead to the same objects.
    auto built = assets.BuildObjectsFromText(R"({ "objects": [ { "name": "Startup", "components": [
        { "type": "AudioInterface", "m_audioMixer": "Audio/Mixer", "m_allSnapshot": "Audio/Mixer#All",
          "m_noneSnapshot": "Audio/Mixer#None", "m_musicSnapshot": "Audio/Mixer#Music",
          "m_sfxSnapshot": "Audio/Mixer#SFX", "m_audioSoundList": "Audio/SoundList" } ] } ] })",
                                     "Startup.json");
    ASSERT_TRUE(built.Ok()) << built.ErrorText();
    auto* authored = built.Value().front()->GetComponent<AudioInterface>();
    ASSERT_NE(authored, nullptr);
    EXPECT_EQ(authored->GetAudioMixer(), interface->m_audioMixer);
    EXPECT_EQ(authored->GetAllSnapshot(), interface->m_allSnapshot);
    EXPECT_EQ(authored->GetNoneSnapshot(), interface->m_noneSnapshot);
    EXPECT_EQ(authored->GetMusicSnapshot(), interface->m_musicSnapshot);
    EXPECT_EQ(authored->GetSFXSnapshot(), interface->m_sfxSnapshot);
    EXPECT_EQ(authored->GetAudioSoundList(), interface->m_audioSoundList);
}

}  // namespace
}  // namespace PellAudio
