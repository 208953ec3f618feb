#pragma once
// The world's audio system: the output device, and the update at the end of every frame that
// brings the sources' volumes, pitches and positions to the device.
//
// Back ends: the default OpenAL device; when none opens (no sound card) the loopback device,
// which the update renders and discards, so the game runs the same without sound. Tests ask for
// the loopback device and read what it mixed (stereo float at 44,100 frames per second).

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class AudioSource;
class AudioListener;
namespace detail {
class OpenALDevice;
}

class AudioSystem : public WorldSystem {
public:
    enum class Backend { DEFAULT_DEVICE, LOOPBACK };

    // Opens the wanted back end (logging which one it chose). DEFAULT_DEVICE falls back to the
    // loopback device; when nothing opens at all the system logs an error and stays silent.
    explicit AudioSystem(Backend wanted = Backend::DEFAULT_DEVICE);
    ~AudioSystem() override;

    // The world's audio system, added with the default back end when it has none.
    static AudioSystem& For(World& world);

    bool IsOpen() const { return m_device != nullptr; }
    bool IsLoopback() const;
    const std::string& GetDescription() const { return m_description; }

    // Loopback only: while capturing, the update keeps every frame it renders.
    void SetCapture(bool capture) { m_capture = capture; }
    // Interleaved stereo frames rendered since capture began (or since the last take).
    std::vector<float> TakeCaptured() { return std::exchange(m_captured, {}); }
    // Frames rendered since the system opened.
    std::uint64_t GetRenderedFrames() const { return m_renderedFrames; }

    void OnAudio(float unscaledDeltaTime) override;

    // --- For AudioSource and AudioListener ----------------------------------------------------
    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    void Add(AudioListener& listener);
    void Remove(AudioListener& listener);
    detail::OpenALDevice* GetDevice() const { return m_device.get(); }
    // A new voice of the device (0 when none is left; an error is logged once).
    std::uint32_t CreateVoice();
    // Brings one source's values (and its one-shots') to the device now.
    void Sync(AudioSource& source);

private:
    void SyncListener();
    std::unique_ptr<detail::OpenALDevice> m_device;
    std::string m_description;
    std::vector<AudioSource*> m_sources;        // live sources, in the order they became live
    std::vector<AudioListener*> m_listeners;
    std::vector<float> m_captured;
    std::vector<float> m_scratch;
    double m_pendingFrames = 0.0;
    std::uint64_t m_renderedFrames = 0;
    bool m_capture = false;
    bool m_reportedNoVoices = false;
};

}  // namespace engine
