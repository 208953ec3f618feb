#pragma once
// Decoded sound: 16-bit samples kept in memory, loaded by asset path from WAV or Ogg Vorbis
// ("Sounds/CannonExplosion" is "<root>/Sounds/CannonExplosion.wav" or ".ogg").

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Result.h"

namespace engine {

class AudioClip : public DataAsset {
public:
    // samples: interleaved frames, channels values each (1 or 2 channels).
    AudioClip(std::vector<std::int16_t> samples, int sampleRate, int channels);

    int GetSampleRate() const { return m_sampleRate; }
    int GetChannels() const { return m_channels; }
    // Frames (one value per channel each).
    std::int64_t GetFrameCount() const;
    // Seconds at pitch 1.
    float GetLength() const;
    const std::vector<std::int16_t>& GetSamples() const { return m_samples; }

    // Decoders; errors name the file and what is wrong with it.
    static Result<std::shared_ptr<AudioClip>> DecodeWav(const std::vector<std::uint8_t>& bytes, std::string_view name);
    static Result<std::shared_ptr<AudioClip>> DecodeOgg(const std::vector<std::uint8_t>& bytes, std::string_view name);
    static Result<std::shared_ptr<AudioClip>> LoadFile(const std::filesystem::path& file, std::string_view name);
    // Makes every database's Load<AudioClip> read ".wav" and ".ogg" files.
    static void RegisterDefaultLoader();

private:
    std::vector<std::int16_t> m_samples;
    int m_sampleRate;
    int m_channels;
};

}  // namespace engine
