#pragma once
// A world whose audio system renders through the loopback device, and helpers that measure what
// it mixed. Frames of 1/60 s render 735 stereo frames each.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/testing/WorldFixture.h"

namespace engine::testing {

constexpr int RATE = 44100;
constexpr int BLOCK = RATE / 60;  // frames rendered per step of 1/60 s

// A mono sine clip of the given length at the given peak (0..1).
inline std::shared_ptr<AudioClip> MakeTone(double seconds, float frequency = 440.f, float peak = 0.5f) {
    auto frames = static_cast<std::size_t>(seconds * RATE);
    std::vector<std::int16_t> samples(frames);
    for (std::size_t i = 0; i < frames; ++i)
        samples[i] = static_cast<std::int16_t>(std::lround(32767.0 * peak * std::sin(6.283185307179586 * frequency * i / RATE)));
    return std::make_shared<AudioClip>(std::move(samples), RATE, 1);
}

// What the loopback device mixed: interleaved stereo frames.
struct Mix {
    std::vector<float> samples;
    std::size_t Frames() const { return samples.size() / 2; }
    // Root mean square of the left channel over frames [from, to).
    double Rms(std::size_t from, std::size_t to) const {
        to = std::min(to, Frames());
        if (from >= to) return 0.0;
        double sum = 0.0;
        for (std::size_t i = from; i < to; ++i) sum += double(samples[2 * i]) * samples[2 * i];
        return std::sqrt(sum / double(to - from));
    }
    double Rms() const { return Rms(0, Frames()); }
    // The first frame louder than the threshold, or Frames() when there is none.
    std::size_t Onset(float threshold = 1e-3f, std::size_t from = 0) const {
        for (std::size_t i = from; i < Frames(); ++i)
            if (std::fabs(samples[2 * i]) > threshold || std::fabs(samples[2 * i + 1]) > threshold) return i;
        return Frames();
    }
    // The frame after the last one louder than the threshold.
    std::size_t End(float threshold = 1e-3f) const {
        for (std::size_t i = Frames(); i > 0; --i)
            if (std::fabs(samples[2 * (i - 1)]) > threshold) return i;
        return 0;
    }
};

class LoopbackAudioFixture : public ::testing::Test, public WorldFixture {
public:
    LoopbackAudioFixture() : audio((RegisterAudioTypes(), world.AddSystem<AudioSystem>(AudioSystem::Backend::LOOPBACK))) {
        audio.SetCapture(true);
    }
    // Steps frames for the given seconds and returns what they mixed.
    Mix Run(double seconds) {
        Simulate(seconds);
        return Mix{audio.TakeCaptured()};
    }
    Mix RunFrames(int frames) {
        Step(frames);
        return Mix{audio.TakeCaptured()};
    }

    AudioSystem& audio;
};

}  // namespace engine::testing
