// The save-data readers on arbitrary text: the bucket envelope (JSON, Base64, gzip, JSON), the
// table reader, and the typed list and dictionary reads. None may crash or hit undefined
// behaviour, and whatever they accept from valid UTF-8 must come back the same after a write and
// a read. (The writer replaces bytes that are not UTF-8, so two keys that differ only there
// become one: such inputs are read, but not held to the round trip.)

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/savedata/BucketBase.h"
#include "core/savedata/CoreBuckets.h"
#include "core/savedata/JsonSerializer.h"
#include "core/savedata/SaveDataManager.h"
#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/Utf8.h"

namespace {

using namespace PellCore;

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

SaveDataManager& Manager() {
    static SaveDataManager* manager = [] {
        engine::Preferences::Use(std::make_shared<engine::MemoryPreferenceStore>());
        auto* m = new SaveDataManager();
        m->Initialise(nullptr);
        return m;
    }();
    return *manager;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    const bool utf8 = engine::IsValidUtf8(text);
    auto table = BucketBase::DecodeEnvelope(text);
    if (table && utf8) {
        auto again = BucketBase::DecodeEnvelope(BucketBase::EncodeEnvelope(table.Value()));
        Require(again.Ok());
        Require(JsonSerializer::JsonEncode(again.Value()) == JsonSerializer::JsonEncode(table.Value()));
    }

    auto value = JsonSerializer::JsonDecode(text);
    if (value && utf8) {
        const std::string written = JsonSerializer::JsonEncode(value.Value());
        auto reread = JsonSerializer::JsonDecode(written);
        Require(reread.Ok());
        Require(JsonSerializer::JsonEncode(reread.Value()) == written);
    }

    SaveDataManager& manager = Manager();
    manager.SetString(BucketDevice::VENDOR_ID, "_fuzz", text);
    (void)manager.GetList<int>(BucketDevice::VENDOR_ID, "_fuzz");
    (void)manager.GetList<std::int64_t>(BucketDevice::VENDOR_ID, "_fuzz");
    (void)manager.GetList<float>(BucketDevice::VENDOR_ID, "_fuzz");
    (void)manager.GetList<std::vector<unsigned>>(BucketDevice::VENDOR_ID, "_fuzz");
    (void)manager.GetDictionary<std::string, int>(BucketDevice::VENDOR_ID, "_fuzz");
    (void)manager.GetDictionary<int, float>(BucketDevice::VENDOR_ID, "_fuzz");
    (void)manager.GetLong(BucketDevice::VENDOR_ID, "_fuzz", 0);
    (void)manager.GetFloat(BucketDevice::VENDOR_ID, "_fuzz", 0);
    return 0;
}
