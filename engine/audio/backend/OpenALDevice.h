#pragma once
// The OpenAL Soft back end of the audio system: the device, voices (OpenAL sources) and the
// buffers of the clips they play. Only the back end's sources include OpenAL.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class AudioClip;
}

namespace engine::detail {

enum class VoiceState { STOPPED, PLAYING, PAUSED };

struct VoiceParams {
    float gain = 1.f;
    float pitch = 1.f;
    bool spatial = false;          // false: plays at the listener, unattenuated
    Vec3 position{0.f};            // engine coordinates (x right, y up, z forward)
    float minDistance = 1.f;       // full volume up to here; then it falls off as 1/distance
    float maxDistance = 500.f;     // no further fall-off beyond here
};

class OpenALDevice {
public:
    // loopbackOnly: skip the default device. When the default device does not open, the
    // loopback device is used, rendering only when Render is called.
    static std::unique_ptr<OpenALDevice> Open(bool loopbackOnly);
    ~OpenALDevice();
    OpenALDevice(const OpenALDevice&) = delete;
    OpenALDevice& operator=(const OpenALDevice&) = delete;

    bool IsLoopback() const { return m_loopback; }
    const std::string& GetDescription() const { return m_description; }

    // A voice id, or 0 when the device has no more voices.
    std::uint32_t CreateVoice();
    void DestroyVoice(std::uint32_t voice);
    // Plays the clip from its start after delayFrames frames at SAMPLE_RATE (the delay is
    // silence put before the clip, so it is sample-exact whatever the frame rate).
    void Start(std::uint32_t voice, const std::shared_ptr<const AudioClip>& clip, std::uint64_t delayFrames, bool loop);
    void Pause(std::uint32_t voice);
    void Resume(std::uint32_t voice);
    void Stop(std::uint32_t voice);
    VoiceState GetState(std::uint32_t voice) const;
    void SetLooping(std::uint32_t voice, bool loop);
    void SetParams(std::uint32_t voice, const VoiceParams& params);
    void SetListener(const Vec3& position, const Vec3& forward, const Vec3& up);

    // Loopback only: mixes the next frames into out (interleaved stereo float, 2 x frames values).
    void Render(float* out, int frames);

    static constexpr int SAMPLE_RATE = 44100;

private:
    struct Impl;
    OpenALDevice() = default;
    void MakeCurrent() const;
    std::unique_ptr<Impl> m_impl;
    bool m_loopback = false;
    std::string m_description;
};

}  // namespace engine::detail
