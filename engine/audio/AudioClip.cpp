/*
 * Decodes WAV and Ogg Vorbis data into clips of interleaved 16-bit samples. LoadFile reads the
 * whole file and picks the decoder by extension, and both decoders hand their samples to Checked,
 * which sets the limits on channels, rate and length before a clip is made. Failures travel back
 * as an Error whose text starts with the sound's name. The registered loader passes either outcome
 * on to the asset database.
 */
#include "engine/audio/AudioClip.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <string>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/core/FileRead.h"

namespace engine {

AudioClip::AudioClip(std::vector<std::int16_t> samples, int sampleRate, int channels)
    : m_samples(std::move(samples)), m_sampleRate(sampleRate), m_channels(channels) {}

// A frame is one sample for each channel, so 88200 stereo samples make 44100 frames, which last 1
// second at 44100 Hz. The channel count must not be 0; Checked ensures that for decoded clips.
std::int64_t AudioClip::GetFrameCount() const {
    return static_cast<std::int64_t>(m_samples.size()) / m_channels;
}

float AudioClip::GetLength() const { return static_cast<float>(static_cast<double>(GetFrameCount()) / m_sampleRate); }

namespace {

// Builds the value from the highest byte down, so the result doesn't depend on the machine's byte
// order: bytes 34 12 (hex) give 0x1234. At most 4 bytes fit.
std::uint32_t ReadLe(const std::uint8_t* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

Result<std::shared_ptr<AudioClip>> Fail(std::string_view name, std::string_view what) {
    return Error{std::string(name) + ": " + std::string(what)};
}

Result<std::shared_ptr<AudioClip>> Checked(std::vector<std::int16_t> samples, int rate, int channels,
                                           std::string_view name) {
    if (channels < 1 || channels > 2) return Fail(name, "only mono and stereo sounds are supported");
    if (rate < 1000 || rate > 192000) return Fail(name, "sample rate " + std::to_string(rate) + " is out of range");
    if (samples.empty()) return Fail(name, "the sound holds no samples");
    return std::make_shared<AudioClip>(std::move(samples), rate, channels);
}

}  // namespace

Result<std::shared_ptr<AudioClip>> AudioClip::DecodeWav(const std::vector<std::uint8_t>& bytes, std::string_view name) {
    const std::size_t size = bytes.size();
    const std::uint8_t* d = bytes.data();
    // The size test comes first so that the comparisons stay inside the buffer.
    if (size < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0)
        return Fail(name, "not a RIFF WAVE file");
    int channels = 0, rate = 0, bits = 0, format = 0;
    bool haveFormat = false;
    for (std::size_t at = 12; at + 8 <= size;) {
        std::uint32_t chunkSize = ReadLe(d + at + 4, 4);
        const std::uint8_t* body = d + at + 8;
        // The loop condition guarantees at + 8 <= size, so this subtraction can't wrap, and every
        // later read of the body can rely on chunkSize bytes being there.
        if (chunkSize > size - at - 8) return Fail(name, "a chunk runs past the end of the file");
        if (std::memcmp(d + at, "fmt ", 4) == 0) {
            if (chunkSize < 16) return Fail(name, "the format chunk is too short");
            format = static_cast<int>(ReadLe(body, 2));
            channels = static_cast<int>(ReadLe(body + 2, 2));
            rate = static_cast<int>(ReadLe(body + 4, 4));
            bits = static_cast<int>(ReadLe(body + 14, 2));
            // For 0xFFFE the format code is taken from offset 24, which needs 26 bytes. In a
            // shorter chunk the code stays 0xFFFE and the data chunk is refused below.
            if (format == 0xFFFE && chunkSize >= 26) format = static_cast<int>(ReadLe(body + 24, 2));
            haveFormat = true;
        } else if (std::memcmp(d + at, "data", 4) == 0) {
            if (!haveFormat) return Fail(name, "the data chunk comes before the format chunk");
            if (format != 1 || (bits != 16 && bits != 8))
                return Fail(name, "only 8- and 16-bit PCM is supported (format " + std::to_string(format) + ", " +
                                      std::to_string(bits) + " bits)");
            if (channels < 1) return Fail(name, "the format chunk names no channels");
            std::size_t values = bits == 16 ? chunkSize / 2 : chunkSize;
            // Drops an incomplete last frame: 7 values in stereo become 6. The channel check above
            // keeps this from dividing by zero.
            values -= values % static_cast<std::size_t>(channels);
            std::vector<std::int16_t> samples(values);
            // 8-bit WAV samples are unsigned with silence at 128, so they are centred and then
            // scaled: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
            if (bits == 16 && std::endian::native == std::endian::little)
                std::memcpy(samples.data(), body, values * 2);  // the file's layout already
            else
                for (std::size_t i = 0; i < values; ++i)
                    samples[i] = bits == 16 ? static_cast<std::int16_t>(ReadLe(body + 2 * i, 2))
                                            : static_cast<std::int16_t>((static_cast<int>(body[i]) - 128) << 8);
            return Checked(std::move(samples), rate, channels, name);
        }
        // Chunks start at even offsets, so an odd size is followed by a padding byte: a chunk of 5
        // bytes advances by 8 + 5 + 1 = 14.
        at += 8 + chunkSize + (chunkSize & 1);
    }
    return Fail(name, haveFormat ? "no data chunk" : "no format chunk");
}

Result<std::shared_ptr<AudioClip>> AudioClip::DecodeOgg(const std::vector<std::uint8_t>& bytes, std::string_view name) {
    int channels = 0, rate = 0;
    short* output = nullptr;
    int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &output);
    if (frames < 0 || !output) return Fail(name, "not a readable Ogg Vorbis stream");
    // The decoder counts frames per channel, so the buffer holds frames × channels values. They
    // are copied because the buffer comes from malloc and has to go back through free.
    std::vector<std::int16_t> samples(output, output + static_cast<std::size_t>(frames) * channels);
    std::free(output);
    return Checked(std::move(samples), rate, channels, name);
}

Result<std::shared_ptr<AudioClip>> AudioClip::LoadFile(const std::filesystem::path& file, std::string_view name) {
    auto bytes = ReadWholeFileBytes(file);
    if (!bytes) return Fail(name, "cannot be opened");
    // Any other extension goes to the WAV decoder, whose header check turns away data of another
    // format.
    if (file.extension() == ".ogg") return DecodeOgg(bytes.Value(), name);
    return DecodeWav(bytes.Value(), name);
}

void AudioClip::RegisterDefaultLoader() {
    AssetDatabase::RegisterDefaultLoader<AudioClip>(
        {".wav", ".ogg"},
        [](const std::filesystem::path& file, std::string_view, AssetDatabase& db) -> Result<std::shared_ptr<DataAsset>> {
            auto clip = LoadFile(file, db.DisplayName(file));
            // The two Result types differ, so the error is rebuilt from its text and the clip is
            // cast to its base, still sharing ownership.
            if (!clip.Ok()) return Error{clip.ErrorText()};
            return std::static_pointer_cast<DataAsset>(clip.Value());
        });
}

}  // namespace engine
