// The game's sounds through the audio façade: which entry of the sound list plays on which
// channel when a cannon captures and fires, the goal is reached and the game starts.

#include <algorithm>

#include <gtest/gtest.h>

#include "audio/AudioAccess.h"
#include "audio/AudioInterface.h"
#include "audio/AudioManager.h"
#include "audio/AudioTypes.h"
#include "audio/ProjectAudioChannels.h"
#include "core/CoreTypes.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/Cannon.h"
#include "game/GameManager.h"
#include "game/GameTypes.h"
#include "game/LevelManager.h"
#include "game/TargetZone.h"
#include "screens/game/GameScreensTypes.h"
#include "tests/engine/audio/LoopbackAudio.h"
#include "toolkit/palette/PaletteTypes.h"

namespace GameTest {
namespace {

using PellAudio::AudioClipReference;
using PellAudio::ProjectAudioChannels;

// Reads hand back the caller's default and writes are dropped, so the audio switches keep their
// defaults and nothing carries over between tests.
struct NoStore : PellAudio::AudioManager::ISwitchStore {
    bool GetBool(std::string_view, bool defaultValue) override { return defaultValue; }
    void SetBool(std::string_view, bool) override {}
};

// Wires a real audio manager to the loopback device and publishes it through Keystone, where the
// game code finds it. Tests then act on a cannon, goal or game manager and look at the source
// behind each channel.
class GameSoundsTest : public engine::testing::LoopbackAudioFixture {
protected:
    GameSoundsTest() {
        // Types are registered before any asset is loaded, because the files name their components
        // and assets by type.
        PellCore::RegisterCoreTypes();
        PellAudio::RegisterAudioTypes();
        engine::RegisterRenderTypes();
        engine::RegisterPhysicsTypes();
        engine::RegisterAnimationTypes();
        engine::ui::RegisterUiTypes();
        RegisterGameScreenTypes();
        PellGameplay::RegisterPaletteTypes();
        RegisterGameTypes();
        assets.AddRoot(GAME_TEST_ASSET_DIR);
        auto mixer = assets.Load<engine::AudioMixer>("Audio/Mixer");
        auto sounds = assets.Load<PellAudio::AudioSoundList>("Audio/SoundList");
        EXPECT_TRUE(mixer.Ok() && sounds.Ok());
        // A constructor cannot use the ASSERT macros, so a failed load returns early and leaves
        // the list null. Each test therefore begins by asserting the list.
        if (!mixer.Ok() || !sounds.Ok()) return;
        auto* iface = world.CreateObject("Startup")->AddComponent<PellAudio::AudioInterface>();
        iface->m_audioMixer = mixer.Value();
        iface->m_allSnapshot = mixer.Value()->FindSnapshot("All");
        iface->m_noneSnapshot = mixer.Value()->FindSnapshot("None");
        iface->m_musicSnapshot = mixer.Value()->FindSnapshot("Music");
        iface->m_sfxSnapshot = mixer.Value()->FindSnapshot("SFX");
        iface->m_audioSoundList = sounds.Value();
        list = sounds.Value();
        // The interface is filled in completely before the manager is initialised from it.
        manager.Initialise(iface);
        // Clearing first removes any manager an earlier test registered, so the one set next is
        // the one in use.
        PellCore::Keystone::ResetForTests();
        PellCore::Keystone::Instance().InitialiseAudioKeystone(&manager);
    }
    // Keystone points at the manager member. This body runs before members are destroyed, so the
    // pointer is dropped while the manager still exists.
    ~GameSoundsTest() override { PellCore::Keystone::ResetForTests(); }

    engine::AudioSource* Channel(int c) const { return manager.GetAudioSourceForChannel(c); }
    // Both parts matter: a stopped source can still hold the right clip, and a playing one may
    // hold another.
    bool Plays(int channel, const AudioClipReference& clip) const {
        engine::AudioSource* s = Channel(channel);
        return s && s->m_clip == clip.audioClip && s->IsPlaying();
    }
    // For entries with several variants any one of them is accepted. It compares clips only and
    // does not tell whether the source is playing.
    static bool OneOf(const engine::AudioSource* s, const std::vector<AudioClipReference>& entries) {
        return s && std::any_of(entries.begin(), entries.end(), [s](const auto& e) { return e.audioClip == s->m_clip; });
    }
    // A cannon captures only while a level is active, so the level manager is set up and stepped
    // once before the cannon is made.
    Cannon* CannonInALevel() {
        auto* lm = world.CreateObject("LevelManager");
        lm->SetActive(false);
        auto* levels = lm->AddComponent<LevelManager>();
        auto level = assets.LoadTemplate("GameTest/Levels/Level1");
        levels->m_levels = {level.Value(), level.Value()};
        levels->m_levelRepeatBuffer = 1;
        lm->SetActive(true);
        Step();
        return world.CreateObject("Cannon")->AddComponent<Cannon>();
    }
    // The tag is what makes the cannon accept this collider; visitors with other tags are ignored.
    engine::Collider& Visitor() {
        auto* o = world.CreateObject("Visitor");
        o->SetTag("Player");
        return *o->AddComponent<engine::SphereCollider>();
    }

    // The store is declared before the manager that takes its address, so it is constructed first
    // and destroyed last.
    NoStore store;
    PellAudio::AudioManager manager{&store};
    std::shared_ptr<PellAudio::AudioSoundList> list;
};

TEST_F(GameSoundsTest, ACaptureSoundsOnceAndTheFireOnItsOwnChannel) {
    ASSERT_TRUE(list);
    Cannon* cannon = CannonInALevel();
    cannon->OnTriggerEntered(Visitor());
    EXPECT_TRUE(Plays(ProjectAudioChannels::CHANNEL_SFX_2, list->EnterBarrell));
    // Silencing the channel makes the next check meaningful, since otherwise the first capture's
    // sound could still be playing.
    manager.Stop(ProjectAudioChannels::CHANNEL_SFX_2);
    cannon->OnTriggerEntered(Visitor());  // full: ignored, silently
    EXPECT_FALSE(Channel(ProjectAudioChannels::CHANNEL_SFX_2)->IsPlaying());
    engine::LogCapture log;  // the bare cannon has no animator
    cannon->FireCannon();
    // The explosion is heard even though the missing animator keeps the barrel from firing, so the
    // sound does not depend on the animation.
    EXPECT_TRUE(Plays(ProjectAudioChannels::CHANNEL_SFX_1, list->CannonExplosion));
}

// The contact is handed straight to the goal, without simulating physics. The impact and the grunt
// use separate channels, so neither cuts the other off.
TEST_F(GameSoundsTest, TheGoalPlaysAnImpactAndAGruntOnTheirChannels) {
    ASSERT_TRUE(list);
    engine::LogCapture log;  // the game manager made on the fly has no canvas
    auto* zone = world.CreateObject("Goal")->AddComponent<TargetZone>();
    engine::Contact contact;
    contact.other = &Visitor();
    zone->OnContactEntered(contact);
    EXPECT_TRUE(OneOf(Channel(ProjectAudioChannels::CHANNEL_SFX_4), list->Impacts));
    EXPECT_TRUE(OneOf(Channel(ProjectAudioChannels::CHANNEL_SFX_3), list->Grunts));
    EXPECT_TRUE(Channel(ProjectAudioChannels::CHANNEL_SFX_3)->IsPlaying());  // waiting out its delay
}

// No sound is requested by the test itself: creating the manager and running one step must be
// enough to start the looping music.
TEST_F(GameSoundsTest, TheMainMusicLoopsOnTheMusicChannelFromTheGameManagersFirstFrame) {
    ASSERT_TRUE(list);
    engine::LogCapture log;  // no canvas and no levels here
    world.CreateObject("GameManager")->AddComponent<GameManager>();
    Step();
    engine::AudioSource* music = Channel(PellAudio::AudioManager::CHANNEL_MUSIC);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->m_clip, list->MusicMain.audioClip);
    EXPECT_TRUE(music->m_loop);
    EXPECT_TRUE(music->IsPlaying());
}

}  // namespace
}  // namespace GameTest
