// A bucket of 200 mixed values (ints, bools, floats, longs, strings, lists) written to and read
// from the preference store: JSON, gzip and Base64 each way. Times are per bucket.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/savedata/CoreBuckets.h"
#include "core/savedata/SaveDataManager.h"
#include "engine/core/PreferenceStore.h"

namespace {

using namespace PellCore;

// Installs a new memory store before the manager initialises, so each benchmark starts from its
// own store and leaves the player's preferences alone. The suffix _0 to _199 makes 200 distinct
// entries under one key.
std::unique_ptr<SaveDataManager> FilledStore() {
    engine::Preferences::Use(std::make_shared<engine::MemoryPreferenceStore>());
    auto manager = std::make_unique<SaveDataManager>();
    manager->Initialise(nullptr);
    const char* key = BucketDevice::VENDOR_ID;
    for (int i = 0; i < 200; ++i) {
        std::string sub = "_" + std::to_string(i);
        switch (i % 6) {
            case 0: manager->SetInt(key, sub, i * 7919); break;
            // Only odd i reach this case, so i % 2 would give a constant; i % 4 alternates
            // instead: 1 gives true, 7 false, 13 true.
            case 1: manager->SetBool(key, sub, i % 4 == 1); break;
            case 2: manager->SetFloat(key, sub, static_cast<float>(i) * 0.137f); break;
            case 3: manager->SetLong(key, sub, 1700000000000LL + i); break;
            // The two escaped bytes are a UTF-8 é, which puts non-ASCII text through the encoder.
            case 4: manager->SetString(key, sub, "player name " + std::to_string(i) + " caf\xc3\xa9"); break;
            default: manager->SetList<int>(key, sub, {i, i + 1, i + 2}); break;
        }
    }
    return manager;
}

void BM_EncodeCompressStore(benchmark::State& state) {
    auto manager = FilledStore();
    BucketBase& bucket = *manager->FindBucket(BucketDevice::VENDOR_ID);
    for (auto _ : state) {
        bucket.SetValue("vendor_id_0", SaveValue(std::int32_t{1}));  // marks the bucket changed
        bucket.SaveToDisk();
    }
    // Read once after the loop, so the lookup stays out of the timing.
    state.counters["bytes"] = static_cast<double>(engine::Preferences::GetString(BucketDevice::BUCKET_KEY).size());
}
BENCHMARK(BM_EncodeCompressStore)->Unit(benchmark::kMicrosecond);

void BM_LoadDecompressDecode(benchmark::State& state) {
    auto manager = FilledStore();
    BucketBase& bucket = *manager->FindBucket(BucketDevice::VENDOR_ID);
    // LoadFromDisk needs a stored bucket to read, so the filled one is written once, untimed.
    bucket.SaveToDisk();
    for (auto _ : state) {
        bucket.LoadFromDisk();
        benchmark::DoNotOptimize(bucket.GetData().size());
    }
    // A load that fails early would look fast; the entry count turns it into a reported error.
    if (bucket.GetData().size() != 200) state.SkipWithError("the bucket did not load");
}
BENCHMARK(BM_LoadDecompressDecode)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
