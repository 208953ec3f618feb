#pragma once
// Components that make and hear sound: the audio source and the audio listener.
//
// A source plays its clip on one voice of the world's audio system (found or created in its
// world when the source becomes live), plus any number of overlapping one-shots. Its loudness is
// m_volume x its output group's volume x the master group's volume (engine/audio/AudioMixer.h). Changes to
// the fields reach the device at the end of the frame (the audio system's update).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
public:
    // Delays are counted in frames at this rate, whatever the device's rate.
    static constexpr int DELAY_SAMPLE_RATE = 44100;

    static void Describe(TypeBuilder<AudioSource>& t);

    // Plays m_clip from its start, replacing what the source played (one-shots go on).
    void Play() { Play(0); }
    // The same, starting after delaySamples frames at DELAY_SAMPLE_RATE (15000 is about 0.34 s).
    // The source counts as playing from the call on.
    void Play(std::uint64_t delaySamples);
    // Plays a clip once at m_volume x volumeScale, overlapping whatever the source plays.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.f);
    // Pause and UnPause hold and resume the clip and the one-shots; Stop ends them all.
    void Pause();
    void UnPause();
    void Stop();
    // The clip is playing (or waiting out its delay); false while paused or stopped.
    bool IsPlaying() const;
    bool IsPaused() const { return m_paused; }

    // Plays the clip once on a new spatial source at the world point; the source's object goes
    // away when the clip has ended. Does nothing without a clip.
    static void PlayClipAtPoint(World& world, const std::shared_ptr<AudioClip>& clip, const Vec3& position,
                                float volume = 1.f);

    void OnEnable() override;
    void OnDisable() override;

    std::shared_ptr<AudioClip> m_clip;
    std::shared_ptr<AudioMixerGroup> m_outputAudioMixerGroup;  // none: straight to the output
    float m_volume = 1.f;   // 0..1
    float m_pitch = 1.f;    // playback speed factor
    bool m_loop = false;
    bool m_playOnAwake = true;  // plays m_clip when it becomes live
    bool m_spatial = false;     // true: positioned at its object and attenuated by distance
    float m_minDistance = 1.f;
    float m_maxDistance = 500.f;

private:
    friend class AudioSystem;
    struct OneShot {
        std::uint32_t voice = 0;
        float volumeScale = 1.f;
    };
    AudioSystem* System() const;
    std::uint32_t m_voice = 0;  // created on the first play, freed when the source goes away
    std::vector<OneShot> m_oneShots;
    bool m_paused = false;
    bool m_temporary = false;  // made by PlayClipAtPoint
};

// Where sound is heard from: the first live listener's object; the world origin, facing +z,
// when there is none.
class AudioListener : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
