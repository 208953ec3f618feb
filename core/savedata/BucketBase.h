#pragma once
// A bucket: a table of save-data values kept as one entry of the engine's preference store.
//
// The entry, under GetBucketKey(), is the JSON envelope
//   {"compressed":true, "data":"<Base64 of the gzip of the table's JSON text>", "version":"0.0.1.0"}
// and an envelope without "compressed" (or with it false) is itself the table, as older versions
// stored it. A stored text that cannot be read leaves the bucket empty; one error names the bucket,
// the reason and where the text went: the preference store keeps it outside itself (a file beside
// the store), once, and the bucket's entry is removed. Only when that fails is the text copied
// under GetBucketKey() + DAMAGED_SUFFIX inside the store, so that nothing stored is lost; such a
// copy (also one left by earlier versions) moves out of the store at the next start that can.

#include <map>
#include <string>
#include <string_view>

#include "core/savedata/SaveValue.h"
#include "engine/core/Result.h"

namespace PellCore {

class BucketBase {
public:
    // Which bucket owns each registered key; the buckets are owned by the save-data manager.
    using KeyBucketDict = std::map<std::string, BucketBase*, std::less<>>;

    static constexpr std::string_view KEY_VERSION = "version";
    static constexpr std::string_view KEY_DATA = "data";
    static constexpr std::string_view KEY_COMPRESSED = "compressed";
    static constexpr std::string_view DAMAGED_SUFFIX = "_DAMAGED";

    BucketBase() = default;
    virtual ~BucketBase() = default;
    BucketBase(const BucketBase&) = delete;
    BucketBase& operator=(const BucketBase&) = delete;

    // Registers this bucket's keys (through AddKey); the base registers none.
    virtual void AddKeys(KeyBucketDict& keyBucketDict);
    // Start-up hooks, run after every bucket has loaded.
    virtual void RemoveAnyOldKeys() {}
    virtual void TransferAnyKeysToAnotherBucket() {}
    // The storage key, which is also the preference-store key.
    virtual std::string GetBucketKey() const = 0;

    SaveTable& GetData() { return m_data; }
    const SaveTable& GetData() const { return m_data; }
    // Replaces or adds the entry and marks the bucket changed, even when the value is the same.
    void SetValue(std::string_view key, SaveValue value);
    // The entry, or none when the table has no such key.
    const SaveValue* GetValue(std::string_view key) const;
    SaveValue GetValue(std::string_view key, const SaveValue& defaultValue, bool& hasKey) const;
    // Marks the bucket changed only when the entry was present; true then.
    bool DeleteKey(std::string_view key);
    // Empties the table and removes the stored entry; the next save writes an empty bucket.
    void DeleteAll();
    bool NeedsSaveToDisk() const { return m_needsSaveToDisk; }

    // Writes the envelope when the table has unsaved changes (the preference store keeps it in
    // memory until it is flushed).
    void SaveToDisk();
    void LoadFromDisk();

    static std::string EncodeEnvelope(const SaveTable& table);
    static engine::Result<SaveTable> DecodeEnvelope(std::string_view text);

protected:
    // Called after every load attempt.
    virtual void ProcessDataFromDisk() {}
    // Registers key -> this bucket. A key another bucket registered first stays with that bucket,
    // and the clash is logged as an error naming the key and both buckets.
    void AddKey(KeyBucketDict& keyBucketDict, std::string_view key);

private:
    // Where the text went, for the log.
    std::string KeepDamagedText(const std::string& text);
    void MoveOldDamagedCopyOut();

    SaveTable m_data;
    bool m_needsSaveToDisk = false;
};

}  // namespace PellCore
