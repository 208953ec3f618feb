// The audio part of the façade: the access object, the Pellam functions, the switches kept in
// the save data, and the automatic click on UI presses.

#include <gtest/gtest.h>

#include "audio/AudioAccess.h"
#include "audio/AudioAutoButton.h"
#include "core/facade/DeviceServices.h"
#include "core/facade/Pellam.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "tests/audio/AudioModuleFixture.h"

namespace PellAudio {
namespace {

using engine::testing::MakeTone;
using engine::testing::Mix;
using PellCore::Keystone;
namespace Pellam = PellCore::Pellam;

// Puts the façade on top of the audio fixture. Keystone is a single instance that outlives a test,
// so it is reset before and after each one, and the core part is set up with the save data that
// the switches go to.
class FacadeTest : public AudioModuleFixture {
protected:
    FacadeTest() {
        Keystone::ResetForTests();
        saveData->Initialise(nullptr);
        Keystone::Instance().InitialiseCoreKeystone(saveData, std::make_shared<PellCore::UseStatsManager>(), nullptr,
                                                    std::make_shared<PellCore::LocalPushNotification>(), nullptr,
                                                    nullptr);
    }
    // This body runs before the members are destroyed, so the façade lets go of facadeManager and
    // the save data while they still exist.
    ~FacadeTest() override { Keystone::ResetForTests(); }
    // A manager whose switches live in the save data, set up as the façade's audio part.
    AudioManager& StartAudio() {
        // Initialise reads the stored switches, so a test that wants other starting values must
        // write them before it calls StartAudio.
        facadeManager.Initialise(interface);
        Keystone::Instance().InitialiseAudioKeystone(&facadeManager);
        return facadeManager;
    }

    std::shared_ptr<PellCore::SaveDataManager> saveData = std::make_shared<PellCore::SaveDataManager>();
    // Separate from the inherited manager, whose switches go to the recording store instead of the
    // save data.
    AudioManager facadeManager;
};

TEST_F(FacadeTest, SwitchesAreReadFromAndWrittenToTheSaveData) {
    Pellam::SetBool(AudioManager::MUSIC_ENABLED_KEY, false);
    AudioManager& audio = StartAudio();
    EXPECT_FALSE(audio.MusicEnabled());
    EXPECT_TRUE(audio.SFXEnabled());

    Keystone::Instance().Audio()->SetSFXEnabled(false);
    EXPECT_FALSE(Keystone::Instance().Audio()->SFXEnabled());
    // The fallback given here is the opposite of the expected value, so a switch that never
    // reached the save data would fail the check. The music check below does the same.
    EXPECT_FALSE(saveData->GetBool(AudioManager::SFX_ENABLED_KEY, {}, true));
    Keystone::Instance().Audio()->SetMusicEnabled(true);
    EXPECT_TRUE(saveData->GetBool(AudioManager::MUSIC_ENABLED_KEY, {}, false));
    EXPECT_EQ(Keystone::Instance().Audio()->GetAudioSoundList(), interface->m_audioSoundList);
}

TEST_F(FacadeTest, PellamDefaultsPlayMusicOnceOnChannelOneAndEffectsAtOnceOnChannelTwo) {
    AudioManager& audio = StartAudio();
    engine::AudioSource* music = audio.GetAudioSourceForChannel(AudioManager::CHANNEL_MUSIC);
    engine::AudioSource* sfx = audio.GetAudioSourceForChannel(AudioManager::CHANNEL_SFX);
    AudioClipReference other{MakeTone(0.3, 660.f), 1.f};

    // Leaves the channel looping at half pitch, so the checks after PlayMusic show that its
    // defaults replace both settings and do not inherit them.
    audio.Play(tone, AudioManager::CHANNEL_MUSIC, 0, true, true, {}, 0.5f);
    Pellam::PlayMusic(other);
    EXPECT_EQ(music->m_clip, other.audioClip);
    EXPECT_FALSE(music->m_loop);
    EXPECT_FLOAT_EQ(music->m_pitch, 1.f);

    // The same for effects: the channel is busy at pitch 2, and PlaySFX must still take over at
    // once and at normal pitch.
    audio.Play(tone, AudioManager::CHANNEL_SFX, 0, true, false, {}, 2.f);
    Pellam::PlaySFX(other);
    EXPECT_EQ(sfx->m_clip, other.audioClip);
    EXPECT_FLOAT_EQ(sfx->m_pitch, 1.f);
    Mix mix = Run(0.5);
    EXPECT_LE(mix.Onset(), 2u);        // no delay
    EXPECT_FALSE(music->IsPlaying());  // played once
    EXPECT_FALSE(sfx->IsPlaying());

    Pellam::PlayOneShotSFX(tone);
    EXPECT_GT(Run(0.2).Rms(), 0.1);
    // 0.2 s of the 0.3 s tone have been heard. The next 0.05 s are discarded and the measured
    // stretch starts at 0.25 s, when the tone would still sound if Stop did not end one-shots too.
    Keystone::Instance().Audio()->Stop(AudioManager::CHANNEL_SFX);
    Run(0.05);
    EXPECT_EQ(Run(0.1).Rms(), 0.0);
}

TEST_F(FacadeTest, BeforeStartUpThePlayFunctionsLogAndDoNothing) {
    engine::LogCapture log;
    Pellam::PlaySFX(tone);
    Pellam::PlayMusic(tone);
    Pellam::PlayOneShotSFX(tone);
    EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "Pellam.PlayMusic: the audio part of the façade is not set up"));
    EXPECT_EQ(Run(0.2).Rms(), 0.0);

    // A later set-up replaces the access object; one over no manager is harmless.
    Keystone::Instance().InitialiseAudioKeystone(nullptr);
    Keystone::AudioAccess* empty = Keystone::Instance().Audio();
    ASSERT_NE(empty, nullptr);
    Pellam::PlaySFX(tone);
    // Without a manager behind it the access object reports music as enabled.
    EXPECT_TRUE(empty->MusicEnabled());
    StartAudio();
    EXPECT_NE(Keystone::Instance().Audio(), empty);
}

// Adds a canvas with one button and one plain image, and the component that clicks on presses.
// Tests tell a click from no click by the loudness after a tap.
class AutoButtonTest : public FacadeTest {
protected:
    AutoButtonTest() {
        engine::Screen::SetSize(540, 960);
        StartAudio();
        world.CreateObject("Startup Sounds")->AddComponent<AudioAutoButton>();
        canvas = world.CreateObject("Canvas")->AddComponent<engine::ui::Canvas>();
        button = AddImage("Start", {270.f, 200.f})->GetObject().AddComponent<engine::ui::Button>();
        AddImage("Picture", {270.f, 600.f});
    }
    engine::ui::Image* AddImage(const char* name, engine::Vec2 centre) {
        auto* o = world.CreateObject(name, &canvas->GetObject());
        // The button, centred on (270, 200), and the picture, centred on (270, 600), do not
        // overlap, and the point (20, 900) lies outside both.
        o->AddComponent<engine::ui::RectTransform>()->SetFixed({0.f, 0.f}, {200.f, 80.f}, centre);
        return o->AddComponent<engine::ui::Image>();
    }
    // Loudness of what a press at the point (and the release a frame later) made heard.
    double PressAt(engine::Vec2 point) {
        // Plays out what is left of an earlier click, so that it is not counted as sound made by
        // this press.
        Run(0.05);
        Tap(point);
        return Run(0.1).Rms();
    }
    engine::ui::Canvas* canvas = nullptr;
    engine::ui::Button* button = nullptr;
};

TEST_F(AutoButtonTest, ClicksOnPressesOfControlsUnlessTaggedOrEffectsAreOff) {
    EXPECT_GT(PressAt({270.f, 200.f}), 0.01);
    EXPECT_EQ(PressAt({270.f, 600.f}), 0.0);  // an image, no control
    EXPECT_EQ(PressAt({20.f, 900.f}), 0.0);   // nothing
    button->GetObject().SetTag(AudioAutoButton::DONT_TRIGGER_AUTO_SOUND_TAG);
    EXPECT_EQ(PressAt({270.f, 200.f}), 0.0);
    // Takes the tag off again so that the next silent press is due to the effects switch alone.
    // The last press then shows that the click returns with the switch.
    button->GetObject().SetTag("Untagged");
    Keystone::Instance().Audio()->SetSFXEnabled(false);
    EXPECT_EQ(PressAt({270.f, 200.f}), 0.0);
    Keystone::Instance().Audio()->SetSFXEnabled(true);
    EXPECT_GT(PressAt({270.f, 200.f}), 0.01);
}

}  // namespace
}  // namespace PellAudio
