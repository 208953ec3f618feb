/*
 * Drives one audio source for a numbered channel. Play sets the source up and starts a timer
 * routine for the callback, while Pause and Unpause act at once or start a fade routine that moves
 * the source's volume frame by frame. The routines and the public methods share the source and its
 * volume, so the source is checked before use and one fade replaces another.
 */
#include "audio/AudioChannel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace PellAudio {

namespace {
bool Approximately(float a, float b) { return std::fabs(a - b) < 1e-5f; }
}  // namespace

void AudioChannel::Init(std::shared_ptr<engine::AudioMixerGroup> mixerGroup) {
    m_audioMixerGroup = std::move(mixerGroup);
    auto* source = GetObject().AddComponent<engine::AudioSource>();
    source->m_playOnAwake = false;
    source->m_outputAudioMixerGroup = m_audioMixerGroup;
    m_audioSource = source->GetRef<engine::AudioSource>();
}

void AudioChannel::Play(const AudioClipReference& clip, std::uint64_t delay, bool force, bool looping,
                        std::function<void()> callback, float pitch) {
    engine::AudioSource* source = GetAudioSource();
    // A call dropped here or by the next check leaves the current sound and the held callback
    // untouched.
    if (!clip.audioClip || !source) return;
    if (source->IsPlaying() && !force) return;
    source->m_clip = clip.audioClip;
    source->m_pitch = pitch;
    m_callback = std::move(callback);
    // A base of 0.5 and a clip volume of 0.8 give 0.4. SetVolume only stores the base, so a sound
    // already playing does not change with it.
    source->m_volume = m_baseVolume * clip.volume;
    source->m_loop = looping;
    StartRoutine(EndOfClip(clip.audioClip->GetLength()));
    source->Play(delay);
}

engine::Routine AudioChannel::EndOfClip(double seconds) {
    co_await engine::WaitSeconds(seconds);
    if (m_callback) m_callback();
}

void AudioChannel::PlayOneShot(const AudioClipReference& clip, float volume, float pitch) {
    engine::AudioSource* source = GetAudioSource();
    if (!clip.audioClip || !source) return;
    source->PlayOneShot(clip.audioClip, clip.volume * volume);
    // The pitch is written to the shared source, not handed to the one shot, and stays there until
    // something writes it again.
    source->m_pitch = pitch;
}

void AudioChannel::Stop() {
    if (engine::AudioSource* source = GetAudioSource()) source->Stop();
}

void AudioChannel::SetLooping(bool looping) {
    if (engine::AudioSource* source = GetAudioSource()) source->m_loop = looping;
}

void AudioChannel::Pause(float time) {
    // The flag changes at the call, before a fade has finished, and even when there is no source.
    m_channelPaused = true;
    engine::AudioSource* source = GetAudioSource();
    if (!source) return;
    if (time <= 0.f || Approximately(time, 0.f))
        source->Pause();
    else
        StartFade(0.f, time);
}

void AudioChannel::Unpause(float time) {
    m_channelPaused = false;
    engine::AudioSource* source = GetAudioSource();
    if (!source) return;
    if (time <= 0.f || Approximately(time, 0.f))
        source->UnPause();
    else
        StartFade(m_baseVolume, time);
}

void AudioChannel::StartFade(float target, float time) {
    // Two fades running together would both write the source's volume, so the earlier one is
    // stopped first.
    if (m_pauseFn) StopRoutine(m_pauseFn);
    m_pauseFn = StartRoutine(Fade(target, time));
}

engine::Routine AudioChannel::Fade(float target, float time) {
    engine::AudioSource* source = GetAudioSource();
    if (!source) co_return;
    const float start = source->m_volume;
    // A channel paused at once keeps its volume, so being paused also calls for the un-pause.
    if (target > 0.f && (start <= 0.f || source->IsPaused())) source->UnPause();
    // Volume per second: from 0.8 to 0 in 2 seconds is 0.4. The callers handle a time of zero
    // themselves, so this does not divide by it.
    const float step = std::fabs(target - start) / time;
    for (;;) {
        // Fetched again on each pass, because the source may have gone during the wait for the
        // next frame.
        source = GetAudioSource();
        if (!source) co_return;
        if (Approximately(source->m_volume, target)) {
            source->m_volume = target;
            // Pausing only once the volume has reached 0 keeps the sound audible while it falls.
            if (target <= 0.f) source->Pause();
            co_return;
        }
        const float delta = step * engine::Time::DeltaTime();
        // The clamp stops a long frame from overshooting: at volume 0.02 with a delta of 0.04, a
        // fade to 0 lands on 0, not -0.02.
        source->m_volume = source->m_volume < target ? std::min(target, source->m_volume + delta)
                                                     : std::max(target, source->m_volume - delta);
        co_await engine::NextFrame();
    }
}

}  // namespace PellAudio
