#pragma once
// The payload encoding of stored buckets: gzip (zlib, default level) then standard Base64 with
// padding and no line breaks.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace PellCore {

class Compression {
public:
    // A decompressed text larger than this is refused: a tiny damaged or hostile entry could
    // otherwise expand to gigabytes.
    static constexpr std::size_t MAX_DECOMPRESSED_BYTES = 64u << 20;

    // The bytes of inputString (UTF-8 text), gzip-compressed, as Base64 text.
    static std::string CompressStringGZip(std::string_view inputString);
    // The inverse; the error says which step failed (Base64, gzip, size).
    static engine::Result<std::string> DecompressStringGZip(std::string_view compressedString);

    static std::string Base64Encode(std::string_view bytes);
    static engine::Result<std::string> Base64Decode(std::string_view text);
};

}  // namespace PellCore
