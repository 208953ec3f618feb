/*
 * Loads a regular file into a string or a byte vector: both public functions instantiate one
 * template, which sizes the buffer from the open file's status and fills it with a single read.
 */
#include "engine/core/FileRead.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <sys/stat.h>

namespace engine {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

template <class Buffer>
Result<Buffer> ReadInto(const std::filesystem::path& file) {
    // Takes the reason from errno, so it has to be called straight after the call that failed.
    auto fail = [&](const char* what) { return Error{file.generic_string() + ": " + what + ": " + std::strerror(errno)}; };
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(file.c_str(), "rb"));
    if (!f) return fail("cannot be opened");
    struct stat info {};
    if (fstat(fileno(f.get()), &info) != 0) return fail("cannot be read");
    // Opening a directory for reading can succeed, so the type is checked too; errno holds no
    // reason here.
    if (!S_ISREG(info.st_mode)) return Error{file.generic_string() + ": not a regular file"};
    Buffer bytes;
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t read = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), f.get());
    if (read != bytes.size()) {
        if (std::ferror(f.get())) return fail("cannot be read");
        bytes.resize(read);  // shrank while being read
    }
    return bytes;
}

}  // namespace

Result<std::string> ReadWholeFile(const std::filesystem::path& file) { return ReadInto<std::string>(file); }

Result<std::vector<std::uint8_t>> ReadWholeFileBytes(const std::filesystem::path& file) {
    return ReadInto<std::vector<std::uint8_t>>(file);
}

}  // namespace engine
