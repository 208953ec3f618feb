/*
 * Keeps a bucket's values in memory and moves them to and from the preference store as one text
 * entry. Changes go into m_data and set m_needsSaveToDisk; SaveToDisk then encodes the table into
 * an envelope, and LoadFromDisk decodes it again. A text that fails to decode is handed to
 * KeepDamagedText before anything can overwrite it. Loading does not set the changed flag, so a
 * bucket that was only read is not written back.
 */
#include "core/savedata/BucketBase.h"

#include "core/EmbededVersion.h"
#include "core/savedata/Compression.h"
#include "core/savedata/JsonSerializer.h"
#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"

namespace PellCore {

void BucketBase::AddKeys(KeyBucketDict&) {}

void BucketBase::AddKey(KeyBucketDict& keyBucketDict, std::string_view key) {
    // try_emplace leaves an existing entry alone, so the first owner stays; the same bucket adding
    // its key twice passes without an error.
    auto [it, added] = keyBucketDict.try_emplace(std::string(key), this);
    if (!added && it->second != this)
        engine::Log::Error("Save data key \"" + std::string(key) + "\" is registered by bucket \"" +
                           it->second->GetBucketKey() + "\" and again by bucket \"" + GetBucketKey() +
                           "\"; it stays with the first");
}

void BucketBase::SetValue(std::string_view key, SaveValue value) {
    m_data.insert_or_assign(std::string(key), std::move(value));
    m_needsSaveToDisk = true;
}

// The pointer leads into m_data, so do not hold it across DeleteKey, DeleteAll or a load.
const SaveValue* BucketBase::GetValue(std::string_view key) const {
    auto it = m_data.find(key);
    return it == m_data.end() ? nullptr : &it->second;
}

SaveValue BucketBase::GetValue(std::string_view key, const SaveValue& defaultValue, bool& hasKey) const {
    const SaveValue* value = GetValue(key);
    // Lets the caller tell a stored value that equals the default from a missing one.
    hasKey = value != nullptr;
    return hasKey ? *value : defaultValue;
}

bool BucketBase::DeleteKey(std::string_view key) {
    auto it = m_data.find(key);
    if (it == m_data.end()) return false;
    m_data.erase(it);
    m_needsSaveToDisk = true;
    return true;
}

void BucketBase::DeleteAll() {
    m_data.clear();
    engine::Preferences::DeleteKey(GetBucketKey());
    m_needsSaveToDisk = true;
}

std::string BucketBase::EncodeEnvelope(const SaveTable& table) {
    SaveTable envelope;
    // DecodeEnvelope does not look at the version, so it has no say in how the text is read.
    envelope.emplace(KEY_VERSION, std::string(EmbededVersion::Version));
    envelope.emplace(KEY_COMPRESSED, true);
    envelope.emplace(KEY_DATA, Compression::CompressStringGZip(JsonSerializer::JsonEncode(table)));
    return JsonSerializer::JsonEncode(envelope);
}

engine::Result<SaveTable> BucketBase::DecodeEnvelope(std::string_view text) {
    engine::Result<SaveValue> decoded = JsonSerializer::JsonDecode(text);
    if (!decoded) return engine::Error{"envelope: " + decoded.ErrorText()};
    SaveTable* envelope = decoded.Value().As<SaveTable>();
    if (!envelope) return engine::Error{"envelope is not a JSON object"};

    auto compressed = envelope->find(KEY_COMPRESSED);
    // Without the flag the decoded object is the table itself, and it is moved out of the local
    // result instead of copied.
    if (compressed == envelope->end()) return std::move(*envelope);
    const bool* isCompressed = compressed->second.As<bool>();
    if (!isCompressed) return engine::Error{"envelope member \"compressed\" is not a boolean"};
    if (!*isCompressed) return std::move(*envelope);

    auto data = envelope->find(KEY_DATA);
    // A missing member and one that is not text both end as null here and give the same error.
    const std::string* payload = data == envelope->end() ? nullptr : data->second.As<std::string>();
    if (!payload) return engine::Error{"envelope has no \"data\" text"};
    engine::Result<std::string> json = Compression::DecompressStringGZip(*payload);
    if (!json) return engine::Error{"\"data\": " + json.ErrorText()};
    engine::Result<SaveValue> table = JsonSerializer::JsonDecode(json.Value());
    if (!table) return engine::Error{"\"data\": " + table.ErrorText()};
    if (!table.Value().Is<SaveTable>()) return engine::Error{"\"data\" is not a JSON object"};
    return std::move(*table.Value().As<SaveTable>());
}

void BucketBase::SaveToDisk() {
    if (m_needsSaveToDisk) engine::Preferences::SetString(GetBucketKey(), EncodeEnvelope(m_data));
    m_needsSaveToDisk = false;
}

void BucketBase::LoadFromDisk() {
    // Must come before the load: if this load fails too, KeepDamagedText may write to the same
    // backup key and replace the older copy.
    MoveOldDamagedCopyOut();
    std::string text = engine::Preferences::GetString(GetBucketKey());
    // An empty text does not count as damage: nothing is logged and m_data stays as it is.
    if (!text.empty()) {
        engine::Result<SaveTable> table = DecodeEnvelope(text);
        if (table) {
            m_data = std::move(table.Value());
        } else {
            m_data.clear();
            engine::Log::Error("Save data bucket \"" + GetBucketKey() + "\" could not be loaded (" + table.ErrorText() +
                               "); it starts empty and " + KeepDamagedText(text));
        }
    }
    // Also runs after a failed or empty load, so overrides must cope with an empty table.
    ProcessDataFromDisk();
}

std::string BucketBase::KeepDamagedText(const std::string& text) {
    // In a place of its own, so that the store does not carry a second copy through every save;
    // the bucket's entry then goes, as the empty bucket it now is.
    engine::Result<std::string> kept = engine::Preferences::Get().KeepDamagedValue(GetBucketKey(), text);
    // The entry is deleted only once the text is known to be kept elsewhere; the other order could
    // lose it.
    if (kept) {
        engine::Preferences::DeleteKey(GetBucketKey());
        return "its stored text is kept in " + kept.Value();
    }
    // Inside the store, then, where the next save writes it with everything else.
    std::string backupKey = GetBucketKey() + std::string(DAMAGED_SUFFIX);
    // On this path the bucket's own entry stays, so the next start can fail on the same text
    // again; the comparison avoids rewriting an identical copy.
    if (engine::Preferences::GetString(backupKey) != text) engine::Preferences::SetString(backupKey, text);
    return "its stored text could not be kept beside the store (" + kept.ErrorText() + "), so it is kept under \"" +
           backupKey + "\"";
}

void BucketBase::MoveOldDamagedCopyOut() {
    std::string backupKey = GetBucketKey() + std::string(DAMAGED_SUFFIX);
    if (!engine::Preferences::HasKey(backupKey)) return;
    // If the copy cannot be moved it stays under its key, and the next load tries again.
    if (engine::Preferences::Get().KeepDamagedValue(backupKey, engine::Preferences::GetString(backupKey)))
        engine::Preferences::DeleteKey(backupKey);
}

}  // namespace PellCore
