// The preference store's file reader on arbitrary bytes. It may not crash, and what it loads must
// be saved and loaded back unchanged (floats bit for bit, strings byte for byte).

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

class Probe : public engine::FilePreferenceStore {
public:
    using FilePreferenceStore::FilePreferenceStore;
    const auto& Values() const { return m_values; }
};

bool Same(const engine::MemoryPreferenceStore::Value& a, const engine::MemoryPreferenceStore::Value& b) {
    if (a.index() != b.index()) return false;
    if (auto* f = std::get_if<float>(&a)) return std::memcmp(f, &std::get<float>(b), sizeof(float)) == 0;
    return a == b;
}

const fs::path& Folder() {
    static const fs::path folder = fs::temp_directory_path() / ("pell_fuzz_preferences_" + std::to_string(::getpid()));
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Damaged inputs are set aside as new files: start each input in an empty folder.
    fs::remove_all(Folder());
    fs::create_directories(Folder());
    const fs::path file = Folder() / "preferences.json";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    Probe loaded(file);
    loaded.SetInt("fuzz_marker", 1);  // makes the save write
    Require(loaded.Save());
    Probe reloaded(file);
    Require(reloaded.GetSetAsideFile().empty());
    Require(reloaded.Values().size() == loaded.Values().size());
    for (const auto& [key, value] : loaded.Values()) {
        auto it = reloaded.Values().find(key);
        Require(it != reloaded.Values().end() && Same(value, it->second));
    }
    return 0;
}
