// Mutated, truncated and hostile inputs for the JSON reader and the gzip payload decoder: none may
// crash, hang or exhaust memory, and whatever the reader accepts must survive a write and a read.
// The counts keep each case to about a second in an optimised build.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/savedata/Compression.h"
#include "core/savedata/JsonSerializer.h"

namespace PellCore {
namespace {

// Fixed, so that a failing input can be produced again. The other tests add 1 and 2 to get
// sequences of their own.
constexpr std::uint32_t SEED = 20261222;

// Holds one of nearly every construct the reader knows, so a small edit lands close to many of its
// branches: exponents, a 64-bit integer, escapes, a surrogate pair, nesting, empty containers and
// literals.
std::string SeedTable() {
    return R"({"MUSIC_ENABLED":1, "f":0.100000001490116, "tiny":1E-05, "big":12345678901, "neg":-2147483648, )"
           R"("s":"caf\u00e9 \ud83d\ude00 \"q\" \\ \/ \n", "l":[1, [2, [3, {}]], null, true, false], )"
           R"("t":{"inner":{"x":-3.5E+20, "y":"", "z":-0.0}}, "e":2e3})";
}

// The edits depend only on the seed and the sequence of calls. One more or one fewer draw from
// Below changes all later inputs.
class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : m_random(seed) {}

    std::string Mutate(std::string text) {
        // Weighted towards characters with a meaning in JSON, including the letters of true, false
        // and null, plus control and non-ASCII bytes.
        static const std::string alphabet = "{}[]\",:\\u0123456789+-.eEtruefalsn \t\n\x01\x7f\xff\xc3\xa9";
        int edits = 1 + Below(4);
        for (int i = 0; i < edits; ++i) {
            // Taken anew for each edit, because the one before may have shortened or emptied the
            // text. The cases that overwrite or erase check for empty themselves.
            std::size_t at = text.empty() ? 0 : Below(static_cast<int>(text.size()));
            switch (Below(6)) {
                case 0: if (!text.empty()) text[at] = static_cast<char>(Below(256)); break;
                case 1: text.insert(at, 1, alphabet[Below(static_cast<int>(alphabet.size()))]); break;
                case 2: if (!text.empty()) text.erase(at, 1 + Below(4)); break;
                case 3: text.resize(at); break;
                // Copies up to 8 characters from elsewhere in the text. The start may equal the
                // size, which copies nothing: for "abc" it is 0 to 3, and 3 gives an empty piece.
                case 4: text.insert(at, text.substr(Below(static_cast<int>(text.size()) + 1) % (text.size() + 1), 8)); break;
                default: if (!text.empty()) text[at] = alphabet[Below(static_cast<int>(alphabet.size()))]; break;
            }
        }
        return text;
    }
    // The distribution includes both ends, hence n - 1: Below(6) gives 0 to 5. For n of 0 or less
    // it returns 0 without drawing a number.
    int Below(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(m_random); }

private:
    std::mt19937 m_random;
};

// Whatever the reader accepts writes a text that reads back to the same text.
void ExpectStableRoundTrip(const std::string& input) {
    auto first = JsonSerializer::JsonDecode(input);
    if (!first) return;
    std::string written = JsonSerializer::JsonEncode(first.Value());
    auto second = JsonSerializer::JsonDecode(written);
    ASSERT_TRUE(second.Ok()) << "input: " << input << "\nwritten: " << written << "\n" << second.ErrorText();
    // Texts are compared, not values, because a number may change its type on the way: 3.0 is read
    // as a float, written as "3" and read again as an integer, yet the text stays "3".
    ASSERT_EQ(JsonSerializer::JsonEncode(second.Value()), written) << "input: " << input;
}

TEST(SaveDataFuzz, MutatedJsonTexts) {
    Mutator mutator(SEED);
    const std::string seed = SeedTable();
    ASSERT_TRUE(JsonSerializer::JsonDecode(seed).Ok());
    std::string current = seed;
    int accepted = 0;
    for (int i = 0; i < 150000; ++i) {
        // Walk away from the seed for a while, then start again from it.
        current = mutator.Mutate(i % 16 == 0 ? seed : current);
        if (JsonSerializer::JsonDecode(current).Ok()) ++accepted;
        ExpectStableRoundTrip(current);
        // A failed ASSERT in the helper only leaves the helper, so the loop has to stop itself.
        if (::testing::Test::HasFatalFailure()) return;
    }
    // Refused texts pass the round-trip check untested, so with none accepted the test would prove
    // nothing.
    EXPECT_GT(accepted, 0) << "the mutations should leave some texts readable";
}

TEST(SaveDataFuzz, TruncationsNestingAndHugeNumbers) {
    const std::string seed = SeedTable();
    for (std::size_t length = 0; length <= seed.size(); ++length) {
        auto result = JsonSerializer::JsonDecode(seed.substr(0, length));
        // The outer object closes with the very last character, so only the full length can be
        // read.
        EXPECT_EQ(result.Ok(), length == seed.size()) << length;
    }
    // Nothing here is closed, so even the depth within the limit fails. The large depths check
    // that nesting cannot use up the stack.
    for (int depth : {JsonSerializer::MAX_DEPTH - 1, JsonSerializer::MAX_DEPTH + 1, 100000, 1000000}) {
        std::string arrays(static_cast<std::size_t>(depth), '[');
        std::string objects;
        for (int i = 0; i < depth; ++i) objects += "{\"a\":";
        EXPECT_FALSE(JsonSerializer::JsonDecode(arrays).Ok());
        EXPECT_FALSE(JsonSerializer::JsonDecode(objects).Ok());
    }
    Mutator mutator(SEED + 1);
    const std::string digits = "0123456789+-.eE";
    for (int i = 0; i < 100000; ++i) {
        std::string number(static_cast<std::size_t>(1 + mutator.Below(i % 100 == 0 ? 5000 : 40)), '0');
        // A quarter of the draws use all 15 characters, the rest only the 10 digits. About one
        // character in twelve is then a sign, point or exponent mark, which keeps many texts close
        // to real numbers.
        for (char& c : number) c = digits[mutator.Below(mutator.Below(4) == 0 ? 15 : 10)];
        // A value must start with a digit or '-', otherwise the text would be refused before its
        // number is looked at.
        if (number[0] != '-' && (number[0] < '0' || number[0] > '9')) number[0] = '1';
        ExpectStableRoundTrip("[" + number + "]");
        if (::testing::Test::HasFatalFailure()) return;
    }
    for (const std::string& huge : {"[" + std::string(100000, '9') + ".5]", std::string("[1e99999]"),
                                    "[" + std::string(100000, '9') + "]"})
        EXPECT_FALSE(JsonSerializer::JsonDecode(huge).Ok()) << huge.substr(0, 20);
    auto tiny = JsonSerializer::JsonDecode("[1e-99999]");
    EXPECT_FALSE(tiny.Ok()) << "beyond even a 64-bit float's range";
}

TEST(SaveDataFuzz, MutatedGzipPayloads) {
    Mutator mutator(SEED + 2);
    const std::string packed = Compression::CompressStringGZip(SeedTable());
    const std::string bytes = Compression::Base64Decode(packed).Value();
    int decoded = 0;
    for (int i = 0; i < 100000; ++i) {
        // Mostly damage the gzip bytes themselves: damaged Base64 is refused before zlib sees it.
        std::string input = i % 4 == 0 ? mutator.Mutate(packed) : Compression::Base64Encode(mutator.Mutate(bytes));
        auto result = Compression::DecompressStringGZip(input);
        if (!result) {
            EXPECT_FALSE(result.ErrorText().empty());
            continue;
        }
        ++decoded;
        EXPECT_LE(result.Value().size(), Compression::MAX_DECOMPRESSED_BYTES);
        // Unpacked content need not be JSON any more. It only has to be refused with a reason.
        auto table = JsonSerializer::JsonDecode(result.Value());
        if (!table) {
            EXPECT_FALSE(table.ErrorText().empty());
        }
    }
    // Damage past the CRC (in the length field or appended) can still decode.
    EXPECT_LT(decoded, 100000);
}

}  // namespace
}  // namespace PellCore
