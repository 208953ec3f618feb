#pragma once
// A world for the widget tests: the façade's save data with the gameplay bucket, helpers that
// build labels and widgets the way a loaded screen does (fields in place before creation), and
// frames of 0.05 s, so that a counter with its default delay of 0.03 s takes one step a frame.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/AudioAccess.h"
#include "audio/AudioInterface.h"
#include "audio/AudioManager.h"
#include "audio/AudioTypes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/testing/WorldFixture.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "tests/toolkit/progression/GameplaySaveData.h"
#include "toolkit/progression/ProgressionTypes.h"
#include "toolkit/widgets/WidgetTypes.h"

namespace widgets_test {

struct WidgetFixture : ::testing::Test {
    static constexpr float FRAME = 0.05f;

    engine::testing::WorldFixture f;
    progression_test::GameplaySaveData saveData;

    WidgetFixture() {
        engine::ui::RegisterUiTypes();
        PellGameplay::RegisterProgressionTypes();
        PellGameplay::RegisterWidgetTypes();
    }

    engine::ui::Text* AddText(const std::string& name, engine::SceneObject* parent = nullptr) {
        engine::SceneObject* o = f.world.CreateObject(name, parent);
        o->AddComponent<engine::ui::RectTransform>();
        return o->AddComponent<engine::ui::Text>();
    }
    engine::SceneObject* AddObject(const std::string& name, engine::SceneObject* parent = nullptr) {
        return f.world.CreateObject(name, parent);
    }

    // A widget whose fields setup fills in before it is created.
    template <class T>
    T* AddWidget(const std::string& name, const std::function<void(T&)>& setup = {}) {
        engine::SceneObject* o = f.world.CreateObject(name);
        o->SetActive(false);
        T* widget = o->AddComponent<T>();
        if (setup) setup(*widget);
        o->SetActive(true);
        return widget;
    }

    void Step(int frames = 1) { f.Step(frames, FRAME); }

    // The façade's audio part over the authored mixer and sound list, rendering to no device.
    // Its switches live in the save data.
    void StartAudio() {
        engine::RegisterAudioTypes();
        PellAudio::RegisterAudioTypes();
        f.world.AddSystem<engine::AudioSystem>(engine::AudioSystem::Backend::LOOPBACK);
        auto mixer = f.assets.Load<engine::AudioMixer>("Audio/Mixer");
        auto sounds = f.assets.Load<PellAudio::AudioSoundList>("Audio/SoundList");
        ASSERT_TRUE(mixer.Ok()) << mixer.ErrorText();
        ASSERT_TRUE(sounds.Ok()) << sounds.ErrorText();
        soundList = sounds.Value();
        audioInterface = AddObject("Startup")->AddComponent<PellAudio::AudioInterface>();
        audioInterface->m_audioMixer = mixer.Value();
        for (auto [field, name] : {std::pair{&PellAudio::AudioInterface::m_allSnapshot, "All"},
                                   {&PellAudio::AudioInterface::m_noneSnapshot, "None"},
                                   {&PellAudio::AudioInterface::m_musicSnapshot, "Music"},
                                   {&PellAudio::AudioInterface::m_sfxSnapshot, "SFX"}})
            audioInterface->*field = mixer.Value()->FindSnapshot(name);
        audioInterface->m_audioSoundList = soundList;
        audioManager.Initialise(audioInterface);
        PellCore::Keystone::Instance().InitialiseAudioKeystone(&audioManager);
    }
    // Whether the effects channel has played clip since the last call (which stops it).
    bool EffectPlayed(const PellAudio::AudioClipReference& clip) {
        engine::AudioSource* source = audioManager.GetAudioSourceForChannel(PellAudio::AudioManager::CHANNEL_SFX);
        if (!source) return false;
        const bool played = source->IsPlaying() && source->m_clip == clip.audioClip;
        source->Stop();
        return played;
    }

    PellAudio::AudioManager audioManager;
    PellAudio::AudioInterface* audioInterface = nullptr;
    std::shared_ptr<PellAudio::AudioSoundList> soundList;

    // The label's text after each of the next frames.
    std::vector<std::string> Record(const engine::ui::Text& label, int frames) {
        std::vector<std::string> shown;
        for (int i = 0; i < frames; ++i) {
            Step();
            shown.push_back(label.GetText());
        }
        return shown;
    }
};

// A list of texts from numbers, for comparing recorded labels.
inline std::vector<std::string> Texts(std::initializer_list<long long> numbers) {
    std::vector<std::string> out;
    for (long long n : numbers) out.push_back(std::to_string(n));
    return out;
}

}  // namespace widgets_test
