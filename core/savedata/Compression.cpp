/*
 * Turns text into Base64 of its gzip form and back. CompressStringGZip deflates the whole input in
 * one call and encodes the result; DecompressStringGZip decodes first, then inflates chunk by
 * chunk, because the final size is not known beforehand. Failures in decoding come back as an
 * engine::Error with a reason, never as partial output.
 */
#include "core/savedata/Compression.h"

#include <zlib.h>

#include <array>

namespace PellCore {

namespace {

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int GZIP_WINDOW = 15 + 16;  // zlib's window bits plus 16 select the gzip wrapper

constexpr std::array<int, 256> DecodeTable() {
    std::array<int, 256> table{};
    // -1 marks characters outside the alphabet. '=' is among them, so Base64Decode has to deal
    // with padding before its lookup counts.
    for (int& entry : table) entry = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(ALPHABET[i])] = i;
    return table;
}
constexpr std::array<int, 256> DECODE = DecodeTable();

// zlib's next_in is not const in its default declaration, hence the cast; deflate and inflate only
// read through it.
Bytef* Bytes(std::string_view text) { return reinterpret_cast<Bytef*>(const_cast<char*>(text.data())); }

}  // namespace

std::string Compression::Base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t at = 0;
    // Going through unsigned char keeps bytes from 0x80 up from being sign-extended, which would
    // spill ones into the neighbouring bytes of v.
    auto byte = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[i])); };
    for (; at + 3 <= bytes.size(); at += 3) {
        unsigned v = (byte(at) << 16) | (byte(at + 1) << 8) | byte(at + 2);
        out += ALPHABET[(v >> 18) & 63];
        out += ALPHABET[(v >> 12) & 63];
        out += ALPHABET[(v >> 6) & 63];
        out += ALPHABET[v & 63];
    }
    // One or two bytes remain and are padded to a full group: "Ma" gives v = 0x4D6100 and so
    // "TWE=", while "M" alone gives "TQ==".
    std::size_t left = bytes.size() - at;
    if (left > 0) {
        unsigned v = byte(at) << 16;
        if (left == 2) v |= byte(at + 1) << 8;
        out += ALPHABET[(v >> 18) & 63];
        out += ALPHABET[(v >> 12) & 63];
        out += left == 2 ? ALPHABET[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

engine::Result<std::string> Compression::Base64Decode(std::string_view text) {
    // Empty text passes this check and decodes to an empty string; DecompressStringGZip rejects
    // that itself.
    if (text.size() % 4 != 0) return engine::Error{"Base64 text length is not a multiple of 4"};
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t at = 0; at < text.size(); at += 4) {
        bool last = at + 4 == text.size();
        int padding = 0;
        unsigned v = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            char c = text[at + i];
            // Padding counts only in the last two places of the final group. Anywhere else '='
            // falls through to the table, gets -1 and is an error.
            if (c == '=' && last && i >= 2) {
                ++padding;
                v <<= 6;
                continue;
            }
            int digit = DECODE[static_cast<unsigned char>(c)];
            // The padding test rejects a digit after '=': "TW=E" fails at offset 3.
            if (digit < 0 || padding > 0)
                return engine::Error{"invalid Base64 character at offset " + std::to_string(at + i)};
            v = (v << 6) | static_cast<unsigned>(digit);
        }
        // v holds 24 bits, and each '=' drops one byte from the end: "TWE=" has padding 1 and
        // yields the two bytes 0x4D and 0x61.
        out += static_cast<char>((v >> 16) & 0xFF);
        if (padding < 2) out += static_cast<char>((v >> 8) & 0xFF);
        if (padding < 1) out += static_cast<char>(v & 0xFF);
    }
    return out;
}

std::string Compression::CompressStringGZip(std::string_view inputString) {
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, GZIP_WINDOW, 8, Z_DEFAULT_STRATEGY);
    std::string compressed(deflateBound(&stream, static_cast<uLong>(inputString.size())) + 32, '\0');
    stream.next_in = Bytes(inputString);
    stream.avail_in = static_cast<uInt>(inputString.size());
    stream.next_out = reinterpret_cast<Bytef*>(compressed.data());
    stream.avail_out = static_cast<uInt>(compressed.size());
    deflate(&stream, Z_FINISH);  // the buffer holds deflateBound bytes, so one call finishes
    compressed.resize(stream.total_out);
    deflateEnd(&stream);
    return Base64Encode(compressed);
}

engine::Result<std::string> Compression::DecompressStringGZip(std::string_view compressedString) {
    engine::Result<std::string> bytes = Base64Decode(compressedString);
    if (!bytes) return engine::Error{bytes.ErrorText()};
    std::string_view input = bytes.Value();
    if (input.empty()) return engine::Error{"gzip stream is empty"};

    z_stream stream{};
    if (inflateInit2(&stream, GZIP_WINDOW) != Z_OK) return engine::Error{"gzip decoder could not start"};
    stream.next_in = Bytes(input);
    stream.avail_in = static_cast<uInt>(input.size());
    std::string out;
    std::array<char, 16384> chunk;
    std::string error;
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = static_cast<uInt>(chunk.size());
        int status = inflate(&stream, Z_NO_FLUSH);
        // Appended before the status is examined, since the call that reports the end of the
        // stream can also deliver its last bytes.
        out.append(chunk.data(), chunk.size() - stream.avail_out);
        // Checked after each chunk, so out passes the limit by at most one chunk before the loop
        // stops, however far the input would expand.
        if (out.size() > MAX_DECOMPRESSED_BYTES) {
            error = "decompressed text exceeds " + std::to_string(MAX_DECOMPRESSED_BYTES) + " bytes";
            break;
        }
        if (status == Z_STREAM_END) {
            if (stream.avail_in == 0) break;
            // The reset leaves next_in and avail_in alone, so decoding goes on at the next member
            // and its text is joined to out.
            inflateReset(&stream);  // a further gzip member follows
            continue;
        }
        // Used-up input alone does not prove truncation: with a full chunk, zlib may still hold
        // output, so the loop goes round once more.
        bool starved = stream.avail_in == 0 && stream.avail_out != 0;
        if ((status == Z_OK || status == Z_BUF_ERROR) && starved) {
            error = "gzip stream is truncated";
            break;
        }
        if (status != Z_OK) {
            error = std::string("gzip data is damaged") + (stream.msg ? std::string(": ") + stream.msg : "");
            break;
        }
    }
    // Each break out of the loop arrives here, so the decoder's memory is freed on failure as well
    // as on success.
    inflateEnd(&stream);
    if (!error.empty()) return engine::Error{error};
    return out;
}

}  // namespace PellCore
