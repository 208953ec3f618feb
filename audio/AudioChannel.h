#pragma once
// One channel of the audio manager: a scene object with one audio source routed to one mixer
// group. The manager makes one per group; they live for the whole run.

#include <cstdint>
#include <functional>
#include <memory>

#include "audio/AudioClipReference.h"
#include "core/BaseBehaviour.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace PellAudio {

class AudioChannel : public PellCore::BaseBehaviour {
public:
    // Adds the channel's audio source to its own object and routes it to the group.
    void Init(std::shared_ptr<engine::AudioMixerGroup> mixerGroup);

    // Plays the reference's clip at the base volume x the reference's volume, starting after
    // delay samples at 44,100 per second. With force false a playing channel keeps its sound.
    // callback runs one clip length of game time after the call (see EndOfClip).
    void Play(const AudioClipReference& clip, std::uint64_t delay = 0, bool force = true, bool looping = false,
              std::function<void()> callback = {}, float pitch = 1.f);
    // Overlapping play at the reference's volume x volume; the base volume is not applied.
    void PlayOneShot(const AudioClipReference& clip, float volume = 1.f, float pitch = 1.f);
    void Stop();
    void SetLooping(bool looping);
    // With a time in seconds the volume fades to 0 first (Pause) or back to the base volume (Unpause).
    void Pause(float time = 0.f);
    void Unpause(float time = 0.f);
    void SetVolume(float volume = 1.f) { m_baseVolume = volume; }
    float GetVolume() const { return m_baseVolume; }
    bool GetChannelPaused() const { return m_channelPaused; }
    engine::AudioSource* GetAudioSource() const { return m_audioSource.Get(); }
    const std::shared_ptr<engine::AudioMixerGroup>& GetAudioMixerGroup() const { return m_audioMixerGroup; }

private:
    // Waits the seconds of game time, then calls the callback the channel holds at that moment.
    // Later plays and stops do not cancel it.
    engine::Routine EndOfClip(double seconds);
    engine::Routine Fade(float target, float time);
    void StartFade(float target, float time);

    float m_baseVolume = 1.f;
    engine::Ref<engine::AudioSource> m_audioSource;
    std::function<void()> m_callback;
    std::shared_ptr<engine::AudioMixerGroup> m_audioMixerGroup;
    bool m_channelPaused = false;
    engine::RoutineHandle m_pauseFn;
};

}  // namespace PellAudio
