/*
 * Owns the save-data buckets and routes each typed read, write and delete to the bucket that
 * registered the key. Initialise has to run first: it creates the buckets, lets them register
 * their keys and loads them. An entry's name is the key joined with the sub-key, but the bucket is
 * found by the key alone. Reads fall back to a default when an entry is missing or has the wrong
 * type, and Save passes over all buckets before it saves the preference store.
 */
#include "core/savedata/SaveDataManager.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/savedata/CoreBuckets.h"
#include "core/savedata/FloatChars.h"
#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"

namespace PellCore {

namespace {

const char* KindName(const SaveValue& value) {
    // The names follow the order of the value's variant alternatives, as the index picks one; a
    // new alternative needs a name at the same position.
    constexpr const char* NAMES[] = {"none", "a bool", "an int", "a 64-bit int", "a float", "a string", "a list", "a table"};
    return NAMES[value.value.index()];
}

void ReportUnregistered(std::string_view operation, std::string_view key) {
    engine::Log::Error("Save data " + std::string(operation) + " of key \"" + std::string(key) +
                       "\", which no bucket registered: ignored");
}

// The three words are the strings the JSON writer uses for floats that are not finite. Other text
// has to be a number to its last character, so "1.5x" is refused.
bool ParseFloatText(const std::string& text, float& out) {
    if (text == "NaN") out = std::numeric_limits<float>::quiet_NaN();
    else if (text == "Infinity") out = std::numeric_limits<float>::infinity();
    else if (text == "-Infinity") out = -std::numeric_limits<float>::infinity();
    else {
        auto [end, ec] = FloatChars::FromChars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && end == text.data() + text.size() && !text.empty();
    }
    return true;
}

}  // namespace

// ============================================================================================
// Building and loading
// ============================================================================================

void SaveDataManager::Initialise(IDelegate* del) {
    m_delegate = del;
    // Both dictionaries hold plain pointers to the buckets, so they are emptied before the buckets
    // are destroyed. This also lets Initialise be called again.
    m_keyBucketDict.clear();
    m_storageKeyBucketDict.clear();
    m_buckets.clear();
    CreateBuckets();
    m_delegate = nullptr;  // a project's interface is a scene component: keep no pointer to it
    // Separate loops keep the phases apart: all keys are registered before loading starts, and all
    // buckets are loaded before one moves keys to another. Old keys are removed only after the
    // transfers, which may still need them.
    for (auto& bucket : m_buckets) bucket->AddKeys(m_keyBucketDict);
    for (auto& bucket : m_buckets) bucket->LoadFromDisk();
    for (auto& bucket : m_buckets) bucket->TransferAnyKeysToAnotherBucket();
    for (auto& bucket : m_buckets) bucket->RemoveAnyOldKeys();
    TransferAnyDataBetweenBuckets();
}

// The core buckets come first, so a project bucket with the same storage name is the one that is
// ignored.
void SaveDataManager::CreateBuckets() {
    AddBucket(std::make_unique<BucketDevice>(), false);
    AddBucket(std::make_unique<BucketUseStats>(), false);
    AddBucket(std::make_unique<BucketAudio>(), false);
    AddBucket(std::make_unique<BucketHaptic>(), false);
    if (!m_delegate) return;
    std::vector<std::unique_ptr<BucketBase>> projectBuckets;
    m_delegate->CreateProjectBuckets(projectBuckets);
    // Empty pointers are skipped, because AddBucket asks the bucket for its name at once.
    for (auto& bucket : projectBuckets)
        if (bucket) AddBucket(std::move(bucket), false);
}

void SaveDataManager::AddBucket(std::unique_ptr<BucketBase> bucket, bool allowReplaceBucket) {
    std::string storageKey = bucket->GetBucketKey();
    auto existing = m_storageKeyBucketDict.find(storageKey);
    if (existing == m_storageKeyBucketDict.end()) {
        // The plain pointer is taken before the move; it stays valid because moving a unique_ptr
        // does not move the bucket itself.
        m_storageKeyBucketDict.emplace(storageKey, bucket.get());
        m_buckets.push_back(std::move(bucket));
        return;
    }
    // On this path the rejected bucket is destroyed on return, as the parameter still owns it.
    if (!allowReplaceBucket) {
        engine::Log::Error("Save data bucket \"" + storageKey + "\" was added twice; the second one is ignored");
        return;
    }
    // The old bucket is erased while the dictionary still points to it, since that pointer is what
    // identifies it; only then is the entry redirected.
    std::erase_if(m_buckets, [&](const auto& b) { return b.get() == existing->second; });
    existing->second = bucket.get();
    m_buckets.push_back(std::move(bucket));
}

BucketBase* SaveDataManager::FindBucket(std::string_view key) const {
    // A null result means that no bucket registered the key.
    auto it = m_keyBucketDict.find(key);
    return it == m_keyBucketDict.end() ? nullptr : it->second;
}

BucketBase* SaveDataManager::FindBucketByStorageKey(std::string_view storageKey) const {
    auto it = m_storageKeyBucketDict.find(storageKey);
    return it == m_storageKeyBucketDict.end() ? nullptr : it->second;
}

// ============================================================================================
// Reads
// ============================================================================================

std::string SaveDataManager::EntryKey(std::string_view key, std::string_view subKey) {
    // The parts are joined without a separator: "level" and "12" name the entry "level12". An
    // empty sub-key leaves the key as it is.
    return std::string(key) + std::string(subKey);
}

// Two results tell two cases apart: a null bucket means an unregistered key, and a null entry with
// a bucket means that nothing is stored yet. The getters with a preference fallback use it only in
// the second case.
const SaveValue* SaveDataManager::FindEntry(std::string_view key, std::string_view subKey, BucketBase*& bucket) const {
    bucket = FindBucket(key);
    return bucket ? bucket->GetValue(EntryKey(key, subKey)) : nullptr;
}

void SaveDataManager::ReportReadError(std::string_view key, std::string_view subKey, std::string_view problem) {
    engine::Log::Error("Save data entry \"" + EntryKey(key, subKey) + "\" " + std::string(problem) +
                       "; the default is used");
}

int SaveDataManager::GetInt(std::string_view key, std::string_view subKey, int defaultValue) {
    BucketBase* bucket = nullptr;
    const SaveValue* entry = FindEntry(key, subKey, bucket);
    if (!bucket) return defaultValue;
    // A value stored directly in the preferences, under the key without the sub-key, stands in for
    // a missing entry.
    if (!entry) return engine::Preferences::HasKey(key) ? engine::Preferences::GetInt(key, defaultValue) : defaultValue;
    if (const std::int32_t* value = entry->As<std::int32_t>()) return *value;
    // The reader gives -2147483648 as a 64-bit int (its text has 11 characters).
    const std::int64_t* wide = entry->As<std::int64_t>();
    // Both limits are checked before the cast, so a wider number is reported instead of being cut.
    if (wide && *wide >= std::numeric_limits<std::int32_t>::min() && *wide <= std::numeric_limits<std::int32_t>::max())
        return static_cast<int>(*wide);
    ReportReadError(key, subKey, std::string("holds ") + KindName(*entry) + ", not an int");
    return defaultValue;
}

bool SaveDataManager::GetBool(std::string_view key, std::string_view subKey, bool defaultValue) {
    // Only 1 counts as true; another int, such as 2, reads as false. A stored JSON bool is not an
    // int, so it is reported and gives the default.
    return GetInt(key, subKey, defaultValue ? 1 : 0) == 1;
}

float SaveDataManager::GetFloat(std::string_view key, std::string_view subKey, float defaultValue) {
    BucketBase* bucket = nullptr;
    const SaveValue* entry = FindEntry(key, subKey, bucket);
    if (!bucket) return defaultValue;
    if (!entry)
        return engine::Preferences::HasKey(key) ? engine::Preferences::GetFloat(key, defaultValue) : defaultValue;
    if (const float* value = entry->As<float>()) return *value;
    // A float without a fraction is written without a point, so 3.0 comes back as a 32-bit int,
    // and 1E+10 as a 64-bit int.
    if (const std::int32_t* value = entry->As<std::int32_t>()) return static_cast<float>(*value);
    if (const std::int64_t* value = entry->As<std::int64_t>()) return static_cast<float>(*value);
    if (const bool* value = entry->As<bool>()) return *value ? 1.f : 0.f;
    float parsed = 0;
    // Text is accepted because NaN and the infinities are saved as strings.
    if (const std::string* text = entry->As<std::string>()) {
        if (ParseFloatText(*text, parsed)) return parsed;
        ReportReadError(key, subKey, "holds the text \"" + *text + "\", not a number");
        return defaultValue;
    }
    ReportReadError(key, subKey, std::string("holds ") + KindName(*entry) + ", not a number");
    return defaultValue;
}

std::string SaveDataManager::GetString(std::string_view key, std::string_view subKey, std::string_view defaultValue) {
    BucketBase* bucket = nullptr;
    const SaveValue* entry = FindEntry(key, subKey, bucket);
    if (!bucket) return std::string(defaultValue);
    if (!entry)
        return engine::Preferences::HasKey(key) ? engine::Preferences::GetString(key, defaultValue)
                                                : std::string(defaultValue);
    // Numbers are not converted to text: an entry of another type is reported and gives the
    // default.
    if (const std::string* value = entry->As<std::string>()) return *value;
    ReportReadError(key, subKey, std::string("holds ") + KindName(*entry) + ", not a string");
    return std::string(defaultValue);
}

std::int64_t SaveDataManager::GetLong(std::string_view key, std::string_view subKey, std::int64_t defaultValue) {
    BucketBase* bucket = nullptr;
    const SaveValue* entry = FindEntry(key, subKey, bucket);
    // This covers an unregistered key as well, because FindEntry then returns no entry. There is
    // no fallback to the preferences here.
    if (!entry) return defaultValue;
    // A long is kept as decimal text, the form SetLong writes, so a JSON number is refused even if
    // it is whole.
    const std::string* text = entry->As<std::string>();
    if (!text) {
        ReportReadError(key, subKey, std::string("holds ") + KindName(*entry) + ", not the text of a long");
        return defaultValue;
    }
    std::string_view digits = *text;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The end is checked too, so this report is for text that is a number throughout but too
    // large.
    if (ec == std::errc::result_out_of_range && end == digits.data() + digits.size()) {
        // Digits that do not fit are a damaged value, not one to cut.
        engine::Log::Error("Save data entry \"" + EntryKey(key, subKey) + "\" holds \"" + *text +
                           "\", which does not fit a 64-bit int; 0 is used");
        return 0;
    }
    // Text that is empty or not fully a number gives 0, not the default, and is not reported.
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) return 0;
    return value;
}

// ============================================================================================
// Writes and deletes
// ============================================================================================

void SaveDataManager::Write(std::string_view key, std::string_view subKey, SaveValue value) {
    // A write to an unregistered key is logged and dropped, since there is no bucket to hold it.
    BucketBase* bucket = FindBucket(key);
    if (!bucket) {
        ReportUnregistered("write", key);
        return;
    }
    bucket->SetValue(EntryKey(key, subKey), std::move(value));
}

void SaveDataManager::SetInt(std::string_view key, std::string_view subKey, int value) {
    Write(key, subKey, SaveValue(std::int32_t{value}));
}
void SaveDataManager::SetBool(std::string_view key, std::string_view subKey, bool value) {
    // Stored as an int because GetBool reads through GetInt.
    Write(key, subKey, SaveValue(std::int32_t{value ? 1 : 0}));
}
void SaveDataManager::SetFloat(std::string_view key, std::string_view subKey, float value) {
    Write(key, subKey, SaveValue(value));
}
void SaveDataManager::SetString(std::string_view key, std::string_view subKey, std::string_view value) {
    Write(key, subKey, SaveValue(std::string(value)));
}
void SaveDataManager::SetLong(std::string_view key, std::string_view subKey, std::int64_t value) {
    // As text the value keeps all its digits and stays clear of the reader's typing of numbers by
    // length.
    Write(key, subKey, SaveValue(std::to_string(value)));
}

void SaveDataManager::DeleteKey(std::string_view key, std::string_view subKey) {
    BucketBase* bucket = FindBucket(key);
    if (!bucket) {
        ReportUnregistered("delete", key);
        return;
    }
    // The bucket is found by the key alone, but just the one entry for this sub-key is deleted.
    bucket->DeleteKey(EntryKey(key, subKey));
}

void SaveDataManager::DeleteAll() {
    // The buckets themselves stay registered, so writes keep working afterwards.
    for (auto& bucket : m_buckets) bucket->DeleteAll();
}

// ============================================================================================
// Saving
// ============================================================================================

bool SaveDataManager::Save() {
    // The buckets go first so that the store's save comes after their output. The result returned
    // is that of the store alone.
    for (auto& bucket : m_buckets) bucket->SaveToDisk();
    return engine::Preferences::Save();
}

void SaveDataManager::DoOnApplicationPause(bool pause) {
    // Resuming saves nothing; only entering the pause does.
    if (pause) Save();
}

// The result is dropped, as this method has no way to return it.
void SaveDataManager::DoOnApplicationQuit() { Save(); }

}  // namespace PellCore
