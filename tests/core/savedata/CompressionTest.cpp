/*
 * Tests the layers of a saved text from the inside out: Base64, gzip carried in Base64, and the
 * JSON envelope whose "data" member carries the packed table. Encoding runs table, JSON, gzip,
 * Base64, envelope, and decoding runs the same way back. A decoding step reports failure through a
 * result with an error text, so the tests check Ok before they read Value.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/savedata/BucketBase.h"
#include "core/savedata/Compression.h"
#include "tests/core/savedata/SaveValuePrint.h"

namespace PellCore {
namespace {

TEST(CompressionBase64, StandardAlphabetWithPadding) {
    struct Case {
        const char* bytes;
        const char* text;
    };
    // One byte fills two characters and needs two '=', two bytes fill three and need one, three
    // bytes fill four exactly. The last case reaches both symbols of the alphabet: fb ff fe splits
    // into the 6-bit values 62, 63, 63, 62, which is "+//+". No case holds a zero byte, since the
    // bytes are passed as C strings.
    const Case cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
                          {"\xfb\xff\xfe", "+//+"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Compression::Base64Encode(c.bytes), c.text);
        auto decoded = Compression::Base64Decode(c.text);
        ASSERT_TRUE(decoded.Ok()) << c.text;
        EXPECT_EQ(decoded.Value(), c.bytes);
    }
    // Padding is required and may stand only at the very end. Line breaks and the URL-safe '-' are
    // refused rather than skipped.
    for (const char* bad : {"Zg=", "Zg", "Z===", "Zg=a", "Zm9v\n", "Zm9-", "Zg==Zg=="})
        EXPECT_FALSE(Compression::Base64Decode(bad).Ok()) << bad;
}

TEST(CompressionGZip, RoundTripAndGzipHeader) {
    std::string text = "{\"MUSIC_ENABLED\":1, \"name\":\"caf\xc3\xa9\"}";
    std::string packed = Compression::CompressStringGZip(text);
    auto bytes = Compression::Base64Decode(packed);
    ASSERT_TRUE(bytes.Ok());
    // A gzip member has at least a 10-byte header and an 8-byte trailer. The casts below matter
    // where char is signed: 0x8b would compare as a negative number.
    ASSERT_GE(bytes.Value().size(), 18u);
    EXPECT_EQ(static_cast<unsigned char>(bytes.Value()[0]), 0x1f);
    EXPECT_EQ(static_cast<unsigned char>(bytes.Value()[1]), 0x8b);
    auto unpacked = Compression::DecompressStringGZip(packed);
    ASSERT_TRUE(unpacked.Ok()) << unpacked.ErrorText();
    EXPECT_EQ(unpacked.Value(), text);

    // Packs to a tiny fraction of its size, so unpacking has to produce far more output than it
    // was given input.
    std::string big(300000, 'x');
    auto bigBack = Compression::DecompressStringGZip(Compression::CompressStringGZip(big));
    ASSERT_TRUE(bigBack.Ok());
    EXPECT_EQ(bigBack.Value(), big);
}

TEST(CompressionGZip, DamagedStreamsAreRefused) {
    // The damage is done to the raw gzip bytes, which are then encoded again, so the Base64 step
    // passes and gzip decoding has to refuse them.
    std::string bytes = Compression::Base64Decode(Compression::CompressStringGZip("some text to pack")).Value();
    // The trailer is 4 CRC bytes followed by 4 length bytes. Dropping 5 removes the length and the
    // last CRC byte; the flip below, at size - 6, hits the third CRC byte.
    std::string truncated = bytes.substr(0, bytes.size() - 5);
    std::string flipped = bytes;
    flipped[bytes.size() - 6] ^= 0x55;  // the stored CRC no longer matches
    std::string trailing = bytes + "junk";
    for (const std::string& damaged : {truncated, flipped, trailing, std::string("not gzip at all"), std::string()}) {
        auto result = Compression::DecompressStringGZip(Compression::Base64Encode(damaged));
        EXPECT_FALSE(result.Ok());
        EXPECT_FALSE(result.ErrorText().empty());
    }
    // Not encoded first: '@' is outside the alphabet, so this one fails in the Base64 step.
    EXPECT_FALSE(Compression::DecompressStringGZip("@@@@").Ok());
}

TEST(CompressionGZip, ConcatenatedMembersAreJoined) {
    std::string a = Compression::Base64Decode(Compression::CompressStringGZip("abc")).Value();
    std::string b = Compression::Base64Decode(Compression::CompressStringGZip("def")).Value();
    // The bytes are joined before encoding. Joining the two Base64 texts could leave padding in
    // the middle, which the decoder refuses.
    auto joined = Compression::DecompressStringGZip(Compression::Base64Encode(a + b));
    ASSERT_TRUE(joined.Ok()) << joined.ErrorText();
    EXPECT_EQ(joined.Value(), "abcdef");
}

TEST(CompressionGZip, ExpansionBeyondTheLimitIsRefused) {
    // One byte over the limit. Zeros pack very small, so the limit has to be applied to the output
    // and cannot be judged from the input's size.
    std::string bomb(Compression::MAX_DECOMPRESSED_BYTES + 1, '\0');
    auto result = Compression::DecompressStringGZip(Compression::CompressStringGZip(bomb));
    EXPECT_FALSE(result.Ok());
    EXPECT_NE(result.ErrorText().find("exceeds"), std::string::npos);
}

TEST(SaveDataEnvelope, CompressedLayout) {
    SaveTable table{{"MUSIC_ENABLED", SaveValue(std::int32_t{0})}, {"x", SaveValue(0.1f)}};
    std::string text = BucketBase::EncodeEnvelope(table);
    // rfind with position 0 tests only the start of the text. The spaces are part of the expected
    // layout.
    EXPECT_EQ(text.rfind(R"({"compressed":true, "data":")", 0), 0u) << text;
    EXPECT_NE(text.find(R"(", "version":"0.0.1.0"})"), std::string::npos) << text;
    auto read = BucketBase::DecodeEnvelope(text);
    ASSERT_TRUE(read.Ok()) << read.ErrorText();
    EXPECT_EQ(read.Value(), table);
}

TEST(SaveDataEnvelope, UncompressedLayoutsAreTheTableItself) {
    auto noMember = BucketBase::DecodeEnvelope(R"({"MUSIC_ENABLED":1, "SFX_ENABLED":0})");
    ASSERT_TRUE(noMember.Ok());
    EXPECT_EQ(noMember.Value().at("SFX_ENABLED"), SaveValue(std::int32_t{0}));
    auto off = BucketBase::DecodeEnvelope(R"({"compressed":false, "MUSIC_ENABLED":1})");
    ASSERT_TRUE(off.Ok());
    // The "compressed" flag stays in the table as an ordinary entry, hence 2.
    EXPECT_EQ(off.Value().size(), 2u);
    EXPECT_EQ(off.Value().at("MUSIC_ENABLED"), SaveValue(std::int32_t{1}));
}

TEST(SaveDataEnvelope, DamagedEnvelopesNameTheReason) {
    std::string goodData = Compression::CompressStringGZip("[1, 2]");
    struct Case {
        std::string text;
        const char* reason;
    };
    // The cases follow the order of decoding, and each gets past the steps before its own. "Zm9v",
    // for example, is valid Base64 for "foo" and so fails only as gzip, while goodData unpacks
    // properly but holds an array where a table is required.
    const Case cases[] = {
        {"{\"compressed\":true", "envelope"},
        {"[1]", "not a JSON object"},
        {R"({"compressed":1, "data":"x"})", "not a boolean"},
        {R"({"compressed":true})", "no \"data\""},
        {R"({"compressed":true, "data":"%%%%"})", "Base64"},
        {R"({"compressed":true, "data":"Zm9v"})", "gzip"},
        {R"({"compressed":true, "data":")" + goodData + "\"}", "not a JSON object"},
        {R"({"compressed":true, "data":")" + Compression::CompressStringGZip("{\"a\":1.2.3}") + "\"}", "does not parse"},
    };
    for (const Case& c : cases) {
        auto result = BucketBase::DecodeEnvelope(c.text);
        ASSERT_FALSE(result.Ok()) << c.text;
        EXPECT_NE(result.ErrorText().find(c.reason), std::string::npos) << c.text << " -> " << result.ErrorText();
    }
}

}  // namespace
}  // namespace PellCore
