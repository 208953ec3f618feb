#pragma once
// The device's key-value preference store: int, float and string values by key.
// FilePreferenceStore keeps them in a JSON file of typed entries:
//   { "format": 1, "entries": { "CurrentLevel": { "type": "int", "value": 3 }, ... } }
// A save writes a new file, flushes it and renames it over the old one, so a crash mid-save leaves
// either the old or the new content. A damaged file is set aside under a new name (never
// overwritten or deleted), one error is logged, and the store starts empty.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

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
        return true;
    }
    int SaveCount() const { return m_saves; }

protected:
    std::map<std::string, Value, std::less<>> m_values;
    int m_saves = 0;
    bool m_dirty = false;
};

class FilePreferenceStore : public MemoryPreferenceStore {
public:
    // Loads the file if it exists.
    explicit FilePreferenceStore(std::filesystem::path file);
    bool Save() override;
    const std::filesystem::path& GetFile() const { return m_file; }
    // Where a save writes before it replaces the file.
    std::filesystem::path TempFile() const;
    // Where the last damaged file was set aside (empty when none was).
    const std::filesystem::path& GetSetAsideFile() const { return m_setAside; }

private:
    void Load();
    std::filesystem::path m_file;
    std::filesystem::path m_setAside;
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
