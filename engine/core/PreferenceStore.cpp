#include "engine/core/PreferenceStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace engine {

// ============================================================================================
// In memory
// ============================================================================================

int MemoryPreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return defaultValue;
}

float MemoryPreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return defaultValue;
}

std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return std::string(defaultValue);
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(defaultValue);
}

void MemoryPreferenceStore::SetInt(std::string_view key, int value) {
    m_values.insert_or_assign(std::string(key), Value(value));
    m_dirty = true;
}
void MemoryPreferenceStore::SetFloat(std::string_view key, float value) {
    m_values.insert_or_assign(std::string(key), Value(value));
    m_dirty = true;
}
void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
    m_values.insert_or_assign(std::string(key), Value(std::string(value)));
    m_dirty = true;
}
bool MemoryPreferenceStore::HasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }
void MemoryPreferenceStore::DeleteKey(std::string_view key) {
    auto it = m_values.find(key);
    if (it != m_values.end()) {
        m_values.erase(it);
        m_dirty = true;
    }
}
void MemoryPreferenceStore::DeleteAll() {
    m_values.clear();
    m_dirty = true;
}

// ============================================================================================
// On disk
// ============================================================================================

namespace {

using Json = nlohmann::json;

bool WriteAll(int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

FilePreferenceStore::FilePreferenceStore(std::filesystem::path file) : m_file(std::move(file)) { Load(); }

std::filesystem::path FilePreferenceStore::TempFile() const {
    auto tmp = m_file;
    tmp += ".saving";
    return tmp;
}

void FilePreferenceStore::Load() {
    std::error_code ec;
    if (!std::filesystem::exists(m_file, ec)) return;
    auto text = ReadWholeFile(m_file);
    std::string problem;
    std::map<std::string, Value, std::less<>> values;
    try {
        if (!text) throw std::runtime_error("cannot be read");
        Json doc = Json::parse(text.Value());
        if (!doc.is_object() || !doc.contains("entries") || !doc["entries"].is_object())
            throw std::runtime_error("no \"entries\" object");
        for (auto it = doc["entries"].begin(); it != doc["entries"].end(); ++it) {
            const Json& e = it.value();
            if (!e.is_object() || !e.contains("type") || !e.contains("value"))
                throw std::runtime_error("entry \"" + it.key() + "\" needs \"type\" and \"value\"");
            std::string type = e["type"].get<std::string>();
            if (type == "int" && e["value"].is_number_integer())
                values.emplace(it.key(), Value(e["value"].get<int>()));
            else if (type == "float" && e["value"].is_number())
                values.emplace(it.key(), Value(e["value"].get<float>()));
            else if (type == "string" && e["value"].is_string())
                values.emplace(it.key(), Value(e["value"].get<std::string>()));
            else
                throw std::runtime_error("entry \"" + it.key() + "\" has a bad type or value");
        }
    } catch (const std::exception& e) {
        problem = e.what();
    }
    if (problem.empty()) {
        m_values = std::move(values);
        return;
    }
    // Keep the damaged file for whoever wants to look at it; never overwrite an earlier one.
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch()).count();
    std::filesystem::path aside;
    for (int n = 0;; ++n) {
        aside = m_file;
        aside += ".damaged-" + std::to_string(stamp) + (n ? "-" + std::to_string(n) : "");
        if (!std::filesystem::exists(aside, ec)) break;
    }
    std::filesystem::rename(m_file, aside, ec);
    m_setAside = aside;
    Log::Error("preference store " + m_file.string() + " is damaged (" + problem + "); set aside as " +
               aside.filename().string() + ", starting empty");
}

bool FilePreferenceStore::Save() {
    ++m_saves;
    Json entries = Json::object();
    for (auto& [key, value] : m_values) {
        if (auto* i = std::get_if<int>(&value))
            entries[key] = {{"type", "int"}, {"value", *i}};
        else if (auto* f = std::get_if<float>(&value))
            entries[key] = {{"type", "float"}, {"value", *f}};
        else
            entries[key] = {{"type", "string"}, {"value", std::get<std::string>(value)}};
    }
    Json doc = {{"format", 1}, {"entries", entries}};
    std::string text = doc.dump(1);
    text += '\n';

    std::error_code ec;
    if (m_file.has_parent_path()) std::filesystem::create_directories(m_file.parent_path(), ec);
    std::filesystem::path tmp = TempFile();
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::Error("cannot save preferences to " + tmp.string() + ": " + std::strerror(errno));
        return false;
    }
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(tmp.c_str(), m_file.c_str()) != 0) {
        Log::Error("cannot save preferences to " + m_file.string() + ": " + std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    std::string dir = m_file.has_parent_path() ? m_file.parent_path().string() : std::string(".");
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    m_dirty = false;
    return true;
}

// ============================================================================================
// The game's store
// ============================================================================================

namespace {
std::shared_ptr<PreferenceStore>& Installed() {
    static std::shared_ptr<PreferenceStore> store = std::make_shared<MemoryPreferenceStore>();
    return store;
}
}  // namespace

PreferenceStore& Preferences::Get() { return *Installed(); }
void Preferences::Use(std::shared_ptr<PreferenceStore> store) {
    Installed() = store ? std::move(store) : std::make_shared<MemoryPreferenceStore>();
}

}  // namespace engine
