/*
 * Stores typed preferences in memory and, for the file store, in a JSON file. The memory store
 * holds the values and marks changes in m_dirty; the file store fills the same map once at
 * construction and writes the whole map back in Save when something changed. Damaged files are set
 * aside before a save may replace them, and m_keepFileInPlace blocks saving when that was not
 * possible. Preferences holds the one store the game uses, a memory store until another is
 * installed.
 */
#include "engine/core/PreferenceStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

namespace engine {

// ============================================================================================
// In memory
// ============================================================================================

int MemoryPreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    // The stored type must match exactly: a key set with SetFloat gives the default here, with no
    // conversion.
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

// Keys become JSON object keys, where a writer that replaces bad bytes could turn two different
// keys into the same text. Checking on every write keeps such keys out of m_values.
bool MemoryPreferenceStore::UsableKey(std::string_view key) {
    if (IsValidUtf8(key)) return true;
    Log::Error("preference store: a key that is not valid UTF-8 cannot be stored; the write is ignored");
    return false;
}

void MemoryPreferenceStore::SetInt(std::string_view key, int value) {
    if (!UsableKey(key)) return;
    // Replaces an earlier value of any type, so setting a key as an int and then as a string
    // leaves only the string.
    m_values.insert_or_assign(std::string(key), Value(value));
    m_dirty = true;
}
void MemoryPreferenceStore::SetFloat(std::string_view key, float value) {
    if (!UsableKey(key)) return;
    m_values.insert_or_assign(std::string(key), Value(value));
    m_dirty = true;
}
void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (!UsableKey(key)) return;
    m_values.insert_or_assign(std::string(key), Value(std::string(value)));
    m_dirty = true;
}
bool MemoryPreferenceStore::HasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }
void MemoryPreferenceStore::DeleteKey(std::string_view key) {
    auto it = m_values.find(key);
    // Deleting a missing key changes nothing, so it does not cause a save.
    if (it != m_values.end()) {
        m_values.erase(it);
        m_dirty = true;
    }
}
void MemoryPreferenceStore::DeleteAll() {
    m_values.clear();
    m_dirty = true;
}

// Keeps each pair of key and text once, so reporting the same damage again does not grow the list.
// The caller gets the same description either way.
Result<std::string> MemoryPreferenceStore::KeepDamagedValue(std::string_view key, std::string_view text) {
    for (const auto& [keptKey, keptText] : m_keptDamaged)
        if (keptKey == key && keptText == text) return std::string("the memory store's damaged values");
    m_keptDamaged.emplace_back(std::string(key), std::string(text));
    return std::string("the memory store's damaged values");
}

// ============================================================================================
// On disk
// ============================================================================================

namespace {

using Json = nlohmann::json;

// write may take only part of the data: if 4 of 10 bytes go out, p moves on by 4 and the loop
// continues with 6. A call interrupted by a signal is repeated, and empty data succeeds without a
// call.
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

// Writes text to file through temp, flushed and renamed, so a crash leaves the old or the new
// content; the error names the file and the reason.
Result<void> WriteFileDurably(const std::filesystem::path& file, const std::filesystem::path& temp,
                              const std::string& text) {
    // Truncating clears what an interrupted save may have left in temp, and the mode lets only the
    // owner read and write a newly created file.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return Error{temp.string() + ": " + std::strerror(errno)};
    // The data is flushed before the rename; otherwise a crash could leave the new name in place
    // with its content not yet on disk.
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    int writeErrno = errno;
    // close stands first in the condition so that the descriptor is released even when writing
    // failed.
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(temp.c_str(), file.c_str()) != 0) {
        std::string reason = std::strerror(ok ? errno : writeErrno);
        ::unlink(temp.c_str());
        return Error{file.string() + ": " + reason};
    }
    // Make the rename itself durable.
    std::string dir = file.has_parent_path() ? file.parent_path().string() : std::string(".");
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new content is already in place by now, so a directory that cannot be opened does not
    // fail the write.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return {};
}

std::string ToHex(std::string_view bytes) {
    static const char DIGITS[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    // Bytes are read as unsigned so that the shift gives a table index of 0 to 15; byte 195
    // becomes "c3".
    for (unsigned char b : bytes) {
        hex += DIGITS[b >> 4];
        hex += DIGITS[b & 15];
    }
    return hex;
}

// Takes digits of either case and refuses an odd length. "c3" gives 12 * 16 + 3 = 195. After a
// failure bytes may hold a partly decoded text, so callers use it only on success.
bool FromHex(std::string_view hex, std::string& bytes) {
    auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (hex.size() % 2) return false;
    bytes.clear();
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int high = digit(hex[i]), low = digit(hex[i + 1]);
        if (high < 0 || low < 0) return false;
        bytes += static_cast<char>(high * 16 + low);
    }
    return true;
}

Json EncodeEntry(const MemoryPreferenceStore::Value& value) {
    if (auto* i = std::get_if<int>(&value)) return {{"type", "int"}, {"value", *i}};
    if (auto* f = std::get_if<float>(&value)) {
        if (std::isfinite(*f)) return {{"type", "float"}, {"value", *f}};
        const bool nan = std::isnan(*f);
        const float nearest = nan ? 0.f : std::copysign(FLT_MAX, *f);
        return {{"type", "float"}, {"value", nearest}, {"nonFinite", nan ? "NaN" : (*f > 0 ? "Infinity" : "-Infinity")}};
    }
    const std::string& text = std::get<std::string>(value);
    if (IsValidUtf8(text)) return {{"type", "string"}, {"value", text}};
    // The file's writer replaces the bad bytes of "value"; "bytes" keeps them all.
    return {{"type", "string"}, {"value", text}, {"bytes", ToHex(text)}};
}

// The entry's value, or the reason it cannot be read. A string value is moved out of e.
Result<MemoryPreferenceStore::Value> DecodeEntry(Json& e) {
    using Value = MemoryPreferenceStore::Value;
    // The order matters: the object and its keys are checked before the [] lookups, which would
    // otherwise insert missing keys or throw.
    if (!e.is_object() || !e.contains("type") || !e.contains("value") || !e["type"].is_string())
        return Error{"needs a \"type\" text and a \"value\""};
    const std::string& type = e["type"].get_ref<const std::string&>();
    Json& value = e["value"];
    if (type == "int") {
        // The parser stores non-negative integers as unsigned and negative ones as signed.
        // Unsigned is tested first because is_number_integer is true for both. 2147483647 is
        // accepted, 2147483648 is refused, and 3.0 counts as a float and so is not an integer.
        if (value.is_number_unsigned()) {
            if (value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                return Value(static_cast<int>(value.get<std::uint64_t>()));
        } else if (value.is_number_integer()) {
            const std::int64_t wide = value.get<std::int64_t>();
            if (wide >= std::numeric_limits<int>::min() && wide <= std::numeric_limits<int>::max())
                return Value(static_cast<int>(wide));
        } else {
            return Error{"is an int whose value is not an integer"};
        }
        return Error{"is an int whose value " + value.dump() + " does not fit 32 bits"};
    }
    if (type == "float") {
        // When present this decides alone, and the finite "value" beside it is ignored.
        if (e.contains("nonFinite")) {
            const Json& special = e["nonFinite"];
            if (special == "NaN") return Value(std::numeric_limits<float>::quiet_NaN());
            if (special == "Infinity") return Value(std::numeric_limits<float>::infinity());
            if (special == "-Infinity") return Value(-std::numeric_limits<float>::infinity());
            return Error{"has \"nonFinite\" " + special.dump() + ", not \"NaN\", \"Infinity\" or \"-Infinity\""};
        }
        if (!value.is_number()) return Error{"is a float whose value is not a number"};
        const double wide = value.get<double>();
        // Compared as a double before narrowing: 1e39 is a valid double but beyond a float. The
        // negated form would refuse NaN as well.
        if (!(std::fabs(wide) <= FLT_MAX)) return Error{"is a float whose value " + value.dump() + " does not fit 32 bits"};
        return Value(static_cast<float>(wide));
    }
    if (type == "string") {
        if (!value.is_string()) return Error{"is a string whose value is not text"};
        // Without "bytes" the text is exact. With it, "value" is only a readable version with
        // replaced bytes, and the hex digits are the true content.
        if (!e.contains("bytes")) return Value(std::move(value.get_ref<std::string&>()));
        std::string bytes;
        if (!e["bytes"].is_string() || !FromHex(e["bytes"].get_ref<const std::string&>(), bytes))
            return Error{"has \"bytes\" that are not hex digits"};
        return Value(std::move(bytes));
    }
    return Error{"has the unknown type \"" + type + "\""};
}

// Stable across runs, so the same damaged text is recognised again.
std::uint64_t Fnv1a(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    // The multiplication is meant to wrap at 64 bits. Bytes are taken as unsigned so that the
    // result does not depend on whether char is signed.
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// Makes a key usable inside a file name: "a/b" becomes "a_b", and a multi-byte character gives one
// underscore for each byte. Different keys can end up the same, so the result alone does not
// identify a key. The cut at 64 characters keeps the name short.
std::string FileNamePart(std::string_view key) {
    std::string part;
    for (char c : key) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        part += plain ? c : '_';
    }
    return part.substr(0, 64);
}

}  // namespace

FilePreferenceStore::FilePreferenceStore(std::filesystem::path file) : m_file(std::move(file)) { Load(); }

std::filesystem::path FilePreferenceStore::TempFile() const {
    auto tmp = m_file;
    // Appends to the whole name, so "prefs.json" gives "prefs.json.saving" in the same directory,
    // where a rename can replace the file in one step.
    tmp += ".saving";
    return tmp;
}

// Has three outcomes for a file that exists: one that cannot be read stays put and blocks saving,
// one that is damaged as a whole is moved away, and one with some bad entries is copied while its
// good entries are kept.
void FilePreferenceStore::Load() {
    std::error_code ec;
    // A missing file is no error: the store starts empty and unchanged.
    if (!std::filesystem::exists(m_file, ec)) return;
    Result<std::string> read = ReadWholeFile(m_file);
    if (!read) {
        // Not damaged, just unreadable now: keep it and refuse to overwrite what was not read.
        m_keepFileInPlace = true;
        Log::Error("preference store " + read.ErrorText() + "; starting empty, and saves will not replace it");
        return;
    }
    Json doc;
    try {
        doc = Json::parse(read.Value());
    } catch (const std::exception& e) {
        SetAside(e.what(), false);
        return;
    }
    std::string().swap(read.Value());  // a big store is held once, in the parsed document
    if (!doc.is_object() || !doc.contains("entries") || !doc["entries"].is_object()) {
        SetAside("no \"entries\" object", false);
        return;
    }
    std::string unreadable;
    for (auto& [key, entry] : doc["entries"].items()) {
        // Entries are decoded one by one, so a bad one costs only itself; the reasons are gathered
        // into a single report.
        Result<Value> value = DecodeEntry(entry);
        if (value) {
            m_values.emplace(key, std::move(value.Value()));
        } else {
            unreadable += (unreadable.empty() ? "" : "; ") + ("entry \"" + key + "\" " + value.ErrorText());
        }
    }
    if (!unreadable.empty()) SetAside(unreadable, true);
}

// Preserves the damaged file under a new name. With copy false it is renamed, as nothing in it was
// usable; with copy true the original stays until the next save replaces it. If either fails,
// m_keepFileInPlace makes Save refuse, so the only copy is not lost.
void FilePreferenceStore::SetAside(const std::string& problem, bool copy) {
    // Never overwrite an earlier copy.
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch()).count();
    std::error_code ec;
    std::filesystem::path aside;
    for (int n = 0;; ++n) {
        aside = m_file;
        // With stamp 100 the names tried end in ".damaged-100", then ".damaged-100-1",
        // ".damaged-100-2" and so on, so two faults within a second do not collide.
        aside += ".damaged-" + std::to_string(stamp) + (n ? "-" + std::to_string(n) : "");
        if (!std::filesystem::exists(aside, ec)) break;
    }
    if (copy) std::filesystem::copy_file(m_file, aside, std::filesystem::copy_options::none, ec);
    else std::filesystem::rename(m_file, aside, ec);
    const std::string what = "preference store " + m_file.string() + " is damaged (" + problem + "); ";
    const std::string rest = copy ? "the other entries are loaded" : "starting empty";
    if (ec) {
        m_keepFileInPlace = true;
        Log::Error(what + "it could not be " + (copy ? "copied" : "set aside") + " as " + aside.filename().string() +
                   " (" + ec.message() + "), so it stays where it is and saves will not replace it; " + rest);
        return;
    }
    m_setAside = aside;
    // The next save writes the file without the entries that were not read: they are in the copy.
    if (copy) m_dirty = true;
    Log::Error(what + (copy ? "copied" : "set aside") + " as " + aside.filename().string() + "; " + rest);
}

bool FilePreferenceStore::Save() {
    // Counts calls, including those that find nothing to write or fail.
    ++m_saves;
    // Tested before m_keepFileInPlace, so a store without changes reports success even when its
    // file may not be replaced.
    if (!m_dirty) return true;
    if (m_keepFileInPlace) {
        Log::Error("cannot save preferences to " + m_file.string() +
                   ": it was damaged or unreadable at start-up and could not be set aside, so it is not replaced");
        return false;
    }
    std::string text;
    try {
        Json entries = Json::object();
        for (auto& [key, value] : m_values) entries[key] = EncodeEntry(value);
        Json doc = {{"format", 1}, {"entries", std::move(entries)}};
        // The replace handler is needed because dump throws on invalid UTF-8 by default, and one
        // such string value would stop the whole save. EncodeEntry has already put the exact bytes
        // in "bytes".
        text = doc.dump(1, ' ', false, Json::error_handler_t::replace);
    } catch (const std::exception& e) {
        Log::Error("cannot save preferences to " + m_file.string() + ": " + e.what());
        return false;
    }
    text += '\n';

    std::error_code ec;
    // The error is not checked here: if the directory is still missing, opening the temporary file
    // fails and that is reported.
    if (m_file.has_parent_path()) std::filesystem::create_directories(m_file.parent_path(), ec);
    Result<void> written = WriteFileDurably(m_file, TempFile(), text);
    if (!written) {
        Log::Error("cannot save preferences to " + written.ErrorText());
        return false;
    }
    // Cleared only after a successful write, so a failed save is tried again by the next call.
    m_dirty = false;
    return true;
}

// Writes the text to a file of its own beside the store, named after the key and a hash of the
// text, and returns the file's name without its directory. The same damage met on a later run
// leads to the same name, so it is not stored twice.
Result<std::string> FilePreferenceStore::KeepDamagedValue(std::string_view key, std::string_view text) {
    // Sixteen hex digits and the terminating zero.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fnv1a(text)));
    std::error_code ec;
    std::filesystem::path file;
    for (int n = 0;; ++n) {
        file = m_file;
        file += "." + FileNamePart(key) + ".damaged-" + hash + (n ? "-" + std::to_string(n) : "");
        if (!std::filesystem::exists(file, ec)) break;
        // The size is compared first to avoid reading files that cannot match. A file with other
        // content or one that cannot be read is left alone, and the next number is tried.
        if (std::filesystem::file_size(file, ec) == text.size()) {
            Result<std::string> kept = ReadWholeFile(file);
            if (kept && kept.Value() == text) return file.filename().string();
        }
    }
    std::filesystem::path temp = file;
    temp += ".saving";
    Result<void> written = WriteFileDurably(file, temp, std::string(text));
    if (!written) return Error{written.ErrorText()};
    return file.filename().string();
}

// ============================================================================================
// The game's store
// ============================================================================================

namespace {
std::shared_ptr<PreferenceStore>& Installed() {
    // Created on first use, so Get has a store to return even before Use is called.
    static std::shared_ptr<PreferenceStore> store = std::make_shared<MemoryPreferenceStore>();
    return store;
}
}  // namespace

PreferenceStore& Preferences::Get() { return *Installed(); }
void Preferences::Use(std::shared_ptr<PreferenceStore> store) {
    // Null installs a fresh, empty memory store, which keeps Installed() from being null.
    // References from an earlier Get may dangle afterwards, unless someone else still owns the old
    // store.
    Installed() = store ? std::move(store) : std::make_shared<MemoryPreferenceStore>();
}

}  // namespace engine
