// One start and quit of the store with a 100 MB bucket on disk, as the game does it: the
// preference file is read, the buckets load, the level manager's start-up save runs, the
// usage statistics change a small bucket, and the quit path saves. "Damaged" cuts the end off
// the big bucket's text, so it cannot be loaded and must be kept somewhere.
//
// Peak memory is the process's high-water mark from the first start on (the making of the file
// is left out); run one case per process:
//   build/bench/core/savedata/savedata_big_bucket_bench --benchmark_filter=Damaged
//   build/bench/core/savedata/savedata_big_bucket_bench --benchmark_filter=Readable

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "core/savedata/CoreBuckets.h"
#include "core/savedata/SaveDataManager.h"
#include "engine/core/PreferenceStore.h"

namespace {

using namespace PellCore;
namespace fs = std::filesystem;

// Base64 makes 100 MB of the damaged one; the readable one stays below the 64 MiB that a
// bucket's decompressed text may hold, so its stored text is about 80 MB.
constexpr std::size_t DAMAGED_PAYLOAD_BYTES = 85u << 20;
constexpr std::size_t READABLE_PAYLOAD_BYTES = 60u << 20;

// A preference file whose device bucket holds one incompressible string.
fs::path MakeStoreFile(bool damaged) {
    fs::path dir = fs::temp_directory_path() / ("pell_big_bucket_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path file = dir / (damaged ? "damaged.json" : "readable.json");
    if (fs::exists(file)) return file;
    engine::Preferences::Use(std::make_shared<engine::MemoryPreferenceStore>());
    std::string payload(damaged ? DAMAGED_PAYLOAD_BYTES : READABLE_PAYLOAD_BYTES, ' ');
    std::mt19937 random(7);
    for (char& c : payload) c = static_cast<char>('!' + random() % 90);
    {
        SaveDataManager manager;
        manager.Initialise(nullptr);
        manager.SetString(BucketDevice::VENDOR_ID, "", payload);
        manager.Save();
    }
    std::string envelope = engine::Preferences::GetString(BucketDevice::BUCKET_KEY);
    if (damaged) envelope.resize(envelope.size() - 1000);
    engine::FilePreferenceStore store(file);
    store.SetString(BucketDevice::BUCKET_KEY, envelope);
    store.SetInt("CurrentLevel", 12);
    store.Save();
    engine::Preferences::Use(nullptr);
    return file;
}

// Linux's peak resident set size of this process, which writing 5 to clear_refs resets.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }
double PeakMemoryMB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) {
            std::istringstream fields(line.substr(6));
            double kilobytes = 0;
            fields >> kilobytes;
            return kilobytes / 1024.0;
        }
    return 0;
}

void StartAndQuit(benchmark::State& state, bool damaged) {
    const fs::path original = MakeStoreFile(damaged);
    const fs::path dir = original.parent_path() / "run";
    ResetPeakMemory();
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy_file(original, dir / "preferences.json");
        state.ResumeTiming();

        engine::Preferences::Use(std::make_shared<engine::FilePreferenceStore>(dir / "preferences.json"));
        {
            SaveDataManager manager;
            manager.Initialise(nullptr);
            manager.SetInt(BucketUseStats::BOOT_COUNT, "", manager.GetInt(BucketUseStats::BOOT_COUNT, "", 0) + 1);
            engine::Preferences::Save();  // the level manager's start-up save
            manager.DoOnApplicationQuit();
            engine::Preferences::Save();  // the host's save after the quit calls
        }
        engine::Preferences::Use(nullptr);
    }
    // Everything the store keeps on disk after the quit: its file and whatever it set aside.
    std::uintmax_t storedBytes = 0;
    for (const auto& entry : fs::directory_iterator(dir)) storedBytes += entry.file_size();
    const double beforeBytes = static_cast<double>(fs::file_size(original));
    fs::remove_all(original.parent_path());
    state.counters["peak_rss_MB"] = PeakMemoryMB();
    state.counters["before_MB"] = beforeBytes / 1e6;
    state.counters["after_MB"] = static_cast<double>(storedBytes) / 1e6;
}

void BM_StartAndQuitDamaged(benchmark::State& state) { StartAndQuit(state, true); }
void BM_StartAndQuitReadable(benchmark::State& state) { StartAndQuit(state, false); }
BENCHMARK(BM_StartAndQuitDamaged)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StartAndQuitReadable)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
