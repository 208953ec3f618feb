#pragma once
// A loopback-audio world with the authored mixer and sound list on an audio interface, and an
// audio manager over them whose switches go to a recording store.

#include <map>
#include <string>

#include "audio/AudioInterface.h"
#include "audio/AudioManager.h"
#include "audio/AudioTypes.h"
#include "core/CoreTypes.h"
#include "tests/engine/audio/LoopbackAudio.h"

namespace PellAudio {

struct RecordingStore : AudioManager::ISwitchStore {
    bool GetBool(std::string_view key, bool defaultValue) override {
        auto it = values.find(std::string(key));
        return it == values.end() ? defaultValue : it->second;
    }
    void SetBool(std::string_view key, bool value) override {
        values[std::string(key)] = value;
        ++writes;
    }
    std::map<std::string, bool> values;
    int writes = 0;
};

// The authored mixer and sound list on an audio interface, and a manager over them.
class AudioModuleFixture : public engine::testing::LoopbackAudioFixture {
protected:
    AudioModuleFixture() {
        PellCore::RegisterCoreTypes();
        RegisterAudioTypes();
        auto mixer = assets.Load<engine::AudioMixer>("Audio/Mixer");
        auto sounds = assets.Load<AudioSoundList>("Audio/SoundList");
        EXPECT_TRUE(mixer.Ok()) << mixer.ErrorText();
        EXPECT_TRUE(sounds.Ok()) << sounds.ErrorText();
        if (!mixer.Ok() || !sounds.Ok()) return;
        m_mixer = mixer.Value();
        interface = world.CreateObject("Startup")->AddComponent<AudioInterface>();
        interface->m_audioMixer = m_mixer;
        interface->m_allSnapshot = m_mixer->FindSnapshot("All");
        interface->m_noneSnapshot = m_mixer->FindSnapshot("None");
        interface->m_musicSnapshot = m_mixer->FindSnapshot("Music");
        interface->m_sfxSnapshot = m_mixer->FindSnapshot("SFX");
        interface->m_audioSoundList = sounds.Value();
    }
    float MusicVolume() const { return m_mixer->GetGroupVolume(AudioManager::CHANNEL_MUSIC); }
    float SfxVolume() const { return m_mixer->GetGroupVolume(AudioManager::CHANNEL_SFX); }

    RecordingStore store;
    AudioManager manager{&store};
    AudioInterface* interface = nullptr;
    AudioClipReference tone{engine::testing::MakeTone(0.3), 1.f};

private:
    std::shared_ptr<engine::AudioMixer> m_mixer;
};

}  // namespace PellAudio
