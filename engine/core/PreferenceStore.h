#pragma once
// The device's key-value preference store: int, float and string values by key.
// FilePreferenceStore keeps them in a JSON file of typed entries:
//   { "format": 1, "entries": { "CurrentLevel": { "type": "int", "value": 3 }, ... } }
// Values JSON cannot hold are written so that a reader which knows only "type" and "value" still
// reads the file: a float that is not finite has "value" 0 (NaN) or the largest finite float of
// its sign and "nonFinite": "NaN", "Infinity" or "-Infinity"; a string that is not valid UTF-8
// has "value" with U+FFFD for the bad bytes and "bytes": the hex of its exact bytes. Keys must
// be valid UTF-8 (a write under any other key is refused with an error).
//
// A save writes a new file, flushes it and renames it over the old one, so a crash mid-save leaves
// either the old or the new content; a save with nothing changed writes nothing. A file that does
// not parse is set aside under a new name (never overwritten or deleted) and the store starts
// empty; a file with some unreadable entries (a wrong type, an int beyond 32 bits) loads the rest
// and is copied aside. Either way one error names the file, the entries and where the copy is; if
// no copy could be made, the error says so and the file is never overwritten by a save.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    // A read of a missing key, or of an entry of another type, gives the default.
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Writes pending changes to the device; false (after logging why) when it could not.
    virtual bool Save() = 0;
    // Keeps text that a user of the store could not read (a damaged bucket) outside the store, so
    // that rewriting the key loses nothing; the same text kept again is kept once. The result
    // says where it went, for the log, or why it could not be kept.
    virtual Result<std::string> KeepDamagedValue(std::string_view key, std::string_view text) = 0;
};

class MemoryPreferenceStore : public PreferenceStore {
public:
    using Value = std::variant<int, float, std::string>;

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    bool Save() override {
        ++m_saves;
        m_dirty = false;
        return true;
    }
    Result<std::string> KeepDamagedValue(std::string_view key, std::string_view text) override;
    int SaveCount() const { return m_saves; }
    bool HasUnsavedChanges() const { return m_dirty; }
    // What KeepDamagedValue kept, in order: key and text.
    const std::vector<std::pair<std::string, std::string>>& KeptDamagedValues() const { return m_keptDamaged; }

protected:
    // False (after logging why) for a key that is not valid UTF-8.
    static bool UsableKey(std::string_view key);

    std::map<std::string, Value, std::less<>> m_values;
    std::vector<std::pair<std::string, std::string>> m_keptDamaged;
    int m_saves = 0;
    bool m_dirty = false;
};

class FilePreferenceStore : public MemoryPreferenceStore {
public:
    // Loads the file if it exists.
    explicit FilePreferenceStore(std::filesystem::path file);
    bool Save() override;
    // Writes the text to a file of its own beside the store, named after the key and the text.
    Result<std::string> KeepDamagedValue(std::string_view key, std::string_view text) override;
    const std::filesystem::path& GetFile() const { return m_file; }
    // Where a save writes before it replaces the file.
    std::filesystem::path TempFile() const;
    // Where the damaged file found at start-up was set aside (empty when none was).
    const std::filesystem::path& GetSetAsideFile() const { return m_setAside; }
    // The file was damaged and could not be set aside: saves refuse to overwrite it.
    bool KeepsDamagedFileInPlace() const { return m_keepFileInPlace; }

private:
    void Load();
    // Renames (whole file unreadable) or copies (some entries unreadable) the file aside.
    void SetAside(const std::string& problem, bool copy);
    std::filesystem::path m_file;
    std::filesystem::path m_setAside;
    bool m_keepFileInPlace = false;
};

// The store the running game uses (an in-memory one until the host installs another).
class Preferences {
public:
    static PreferenceStore& Get();
    static void Use(std::shared_ptr<PreferenceStore> store);

    static int GetInt(std::string_view key, int defaultValue = 0) { return Get().GetInt(key, defaultValue); }
    static float GetFloat(std::string_view key, float defaultValue = 0.f) { return Get().GetFloat(key, defaultValue); }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Get().GetString(key, defaultValue);
    }
    static void SetInt(std::string_view key, int value) { Get().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Get().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Get().SetString(key, value); }
    static bool HasKey(std::string_view key) { return Get().HasKey(key); }
    static void DeleteKey(std::string_view key) { Get().DeleteKey(key); }
    static void DeleteAll() { Get().DeleteAll(); }
    static bool Save() { return Get().Save(); }
};

}  // namespace engine
