/*
 * Hands the authored mixer, snapshots and sound list to the audio manager through its delegate
 * interface, returning the stored pointers unchanged, null included. The manager asks for a
 * snapshot at each switch change and for the list at each request, so a replaced asset is picked
 * up the next time.
 */
#pragma once

#include <memory>

#include "audio/AudioManager.h"
#include "audio/AudioSoundList.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace PellAudio {

// The start-up object's supply of audio assets for the audio manager. Snapshots are authored as
// "<mixer path>#<snapshot name>".
class AudioInterface : public engine::Component, public AudioManager::IDelegate {
public:
    static void Describe(engine::TypeBuilder<AudioInterface>& t);

    std::shared_ptr<engine::AudioMixer> GetAudioMixer() override { return m_audioMixer; }
    std::shared_ptr<engine::AudioMixerSnapshot> GetAllSnapshot() override { return m_allSnapshot; }
    std::shared_ptr<engine::AudioMixerSnapshot> GetNoneSnapshot() override { return m_noneSnapshot; }
    std::shared_ptr<engine::AudioMixerSnapshot> GetMusicSnapshot() override { return m_musicSnapshot; }
    std::shared_ptr<engine::AudioMixerSnapshot> GetSFXSnapshot() override { return m_sfxSnapshot; }
    std::shared_ptr<AudioSoundList> GetAudioSoundList() override { return m_audioSoundList; }

    // The manager's error messages quote this name and those of the four snapshot fields, so
    // renaming one means changing the text there too.
    std::shared_ptr<engine::AudioMixer> m_audioMixer;
    std::shared_ptr<engine::AudioMixerSnapshot> m_allSnapshot;
    std::shared_ptr<engine::AudioMixerSnapshot> m_noneSnapshot;
    std::shared_ptr<engine::AudioMixerSnapshot> m_musicSnapshot;
    std::shared_ptr<engine::AudioMixerSnapshot> m_sfxSnapshot;
    std::shared_ptr<AudioSoundList> m_audioSoundList;
};

}  // namespace PellAudio
