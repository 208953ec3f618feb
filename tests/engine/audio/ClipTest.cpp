/*
 * Checks how WAV and Ogg Vorbis data becomes 16-bit samples, both from bytes in memory and through
 * the asset database. Wav assembles its input with Put and PutTag, so the expected samples, rate
 * and length follow from its arguments. The decoder tests hand such bytes straight to AudioClip
 * and compare the result or the error text. The loading tests call RegisterAudioTypes first, then
 * ask a database for a path without an extension.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioTypes.h"
#include "engine/testing/WorldFixture.h"

namespace engine {
namespace {

// Appends the low bytes of value, least significant first, as RIFF stores its numbers: Put(out,
// 300, 2) appends 44, then 1. Higher bytes are dropped, so a negative sample cast to unsigned
// keeps its two's-complement low bits.
void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// A PCM WAV file; an extra chunk before "fmt " checks that unknown chunks are skipped.
std::vector<std::uint8_t> Wav(int channels, int rate, int bits, const std::vector<int>& values) {
    std::vector<std::uint8_t> data;
    for (int v : values) Put(data, static_cast<std::uint32_t>(v), bits / 8);
    std::vector<std::uint8_t> out;
    PutTag(out, "RIFF");
    // The RIFF size counts what follows this field: 4 for the WAVE tag, 12 for the padded LIST
    // chunk, 24 for the fmt chunk, 8 for the data header, then the samples. Three 16-bit mono
    // samples give 48 + 6 = 54.
    Put(out, static_cast<std::uint32_t>(4 + 8 + 3 + 1 + 8 + 16 + 8 + data.size()), 4);
    PutTag(out, "WAVE");
    PutTag(out, "LIST");
    // The stored size leaves out the pad byte, so a reader has to round 3 up to 4 to land on the
    // fmt chunk.
    Put(out, 3, 4);
    out.insert(out.end(), {'a', 'b', 'c', 0});  // odd size: padded to even
    PutTag(out, "fmt ");
    Put(out, 16, 4);
    // Format code 1 means PCM.
    Put(out, 1, 2);
    Put(out, static_cast<std::uint32_t>(channels), 2);
    Put(out, static_cast<std::uint32_t>(rate), 4);
    // Bytes per second, then bytes per frame: 16-bit stereo at 22050 Hz gives 88200 and 4.
    Put(out, static_cast<std::uint32_t>(rate * channels * bits / 8), 4);
    Put(out, static_cast<std::uint32_t>(channels * bits / 8), 2);
    Put(out, static_cast<std::uint32_t>(bits), 2);
    PutTag(out, "data");
    Put(out, static_cast<std::uint32_t>(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

TEST(AudioClipTest, DecodesPcmWavOfEachLayout) {
    struct Case {
        int channels, rate, bits;
        std::vector<int> values;
        std::vector<std::int16_t> expected;
        float length;
    };
    // Eight-bit WAV samples are unsigned around 128, so 255 becomes (255 - 128) << 8 = 32512 and 0
    // becomes -32768. Length counts frames, not values: four stereo values make two frames.
    const Case cases[] = {
        {1, 44100, 16, {0, 1000, -1000 & 0xffff, 32767}, {0, 1000, -1000, 32767}, 4.f / 44100},
        {2, 22050, 16, {1, 2, 3, 4}, {1, 2, 3, 4}, 2.f / 22050},
        {1, 8000, 8, {128, 255, 0}, {0, 127 << 8, -32768}, 3.f / 8000},
    };
    for (const Case& c : cases) {
        auto clip = AudioClip::DecodeWav(Wav(c.channels, c.rate, c.bits, c.values), "t.wav");
        ASSERT_TRUE(clip.Ok()) << clip.ErrorText();
        EXPECT_EQ(clip.Value()->GetChannels(), c.channels);
        EXPECT_EQ(clip.Value()->GetSampleRate(), c.rate);
        EXPECT_EQ(clip.Value()->GetSamples(), c.expected);
        EXPECT_FLOAT_EQ(clip.Value()->GetLength(), c.length);
    }
}

TEST(AudioClipTest, RejectsDamagedFilesNamingThem) {
    auto good = Wav(1, 44100, 16, {1, 2, 3});
    auto truncated = good;
    // The samples fill the last 6 bytes, so 2 remain under a header that still says 6.
    truncated.resize(truncated.size() - 4);  // the data chunk claims more than the file holds
    auto wrongBits = Wav(1, 44100, 24, {1, 2, 3});
    auto threeChannels = Wav(3, 44100, 16, {1, 2, 3});
    // The second row has the RIFF tag but another form type, so checking the first tag alone would
    // not reject it.
    const std::pair<std::vector<std::uint8_t>, const char*> cases[] = {
        {{}, "not a RIFF WAVE file"},
        {{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a RIFF WAVE file"},
        {truncated, "runs past the end"},
        {wrongBits, "only 8- and 16-bit PCM"},
        {threeChannels, "only mono and stereo"},
    };
    for (auto& [bytes, message] : cases) {
        auto clip = AudioClip::DecodeWav(bytes, "Sounds/Bad.wav");
        ASSERT_FALSE(clip.Ok()) << message;
        EXPECT_NE(clip.ErrorText().find("Sounds/Bad.wav: "), std::string::npos) << clip.ErrorText();
        EXPECT_NE(clip.ErrorText().find(message), std::string::npos) << clip.ErrorText();
    }
    // The bytes start with the Ogg page marker, so a check of that marker alone would let them
    // through.
    auto ogg = AudioClip::DecodeOgg({'O', 'g', 'g', 'S', 1, 2, 3}, "Sounds/Bad.ogg");
    ASSERT_FALSE(ogg.Ok());
    EXPECT_NE(ogg.ErrorText().find("Sounds/Bad.ogg: not a readable Ogg Vorbis stream"), std::string::npos);
}

// Tone.ogg: 0.25 s of a 440 Hz sine at half scale, stereo at 22,050 Hz (made with
// "sox -n -r 22050 -c 2 Tone.ogg synth 0.25 sine 440 vol 0.5").
TEST(AudioClipTest, DecodesOggVorbis) {
    RegisterAudioTypes();
    AssetDatabase assets({TEST_ASSET_DIR});
    auto clip = assets.Load<AudioClip>("Sounds/Tone");
    ASSERT_TRUE(clip.Ok()) << clip.ErrorText();
    EXPECT_EQ(clip.Value()->GetChannels(), 2);
    EXPECT_EQ(clip.Value()->GetSampleRate(), 22050);
    EXPECT_NEAR(clip.Value()->GetLength(), 0.25f, 0.01f);
    int peak = 0;
    for (std::int16_t v : clip.Value()->GetSamples()) peak = std::max(peak, std::abs(int(v)));
    // Half scale is a peak near 16384 of 32768; the tolerance leaves room for lossy coding.
    EXPECT_NEAR(peak / 32768.0, 0.5, 0.05);
}

TEST(AudioClipTest, LoadsByPathWithoutExtensionThroughEveryDatabase) {
    RegisterAudioTypes();
    testing::WorldFixture f;
    std::filesystem::create_directories(f.TempDir() / "Sounds");
    auto bytes = Wav(1, 44100, 16, {5, 6, 7, 8});
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the load.
    std::ofstream(f.TempDir() / "Sounds/Beep.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    f.assets.AddRoot(f.TempDir());

    auto clip = f.assets.Load<AudioClip>("Sounds/Beep");
    ASSERT_TRUE(clip.Ok()) << clip.ErrorText();
    EXPECT_EQ(clip.Value()->GetFrameCount(), 4);
    // A second load must return the same clip object, not a fresh decode.
    EXPECT_EQ(f.assets.Load<AudioClip>("Sounds/Beep").Value(), clip.Value());

    auto missing = f.assets.Load<AudioClip>("Sounds/Nothing");
    ASSERT_FALSE(missing.Ok());
    // The error lists each path tried, in order, which pins both supported extensions.
    EXPECT_NE(missing.ErrorText().find("Sounds/Nothing.wav, Sounds/Nothing.ogg"), std::string::npos)
        << missing.ErrorText();
}

}  // namespace
}  // namespace engine
