#pragma once
// Reading a whole file at once: its size first, then one read of that many bytes (reading
// through stream iterators costs about eight times as much).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

// The file's bytes; the error names the file and what failed.
Result<std::string> ReadWholeFile(const std::filesystem::path& file);
Result<std::vector<std::uint8_t>> ReadWholeFileBytes(const std::filesystem::path& file);

}  // namespace engine
