#pragma once
// The save-data store: typed values under string keys, each key owned by one bucket, each bucket
// kept as one preference-store entry (see BucketBase). Values change in memory; Save() writes the
// changed buckets and flushes the preference store.
//
// Key routing: the bucket is found by the key alone; inside it the entry is key + subKey (plain
// concatenation) when subKey is not empty. A read of a key no bucket registered gives the default.
// Caller errors (a write or delete of an unregistered key, a typed read of an entry of another
// type, a stored list that does not parse) log one error naming the entry; reads then give the
// caller's default.
//
// Stored forms: int as a 32-bit int, bool as the int 1 or 0, float as a 32-bit float, long as its
// decimal text, string as itself, and lists and dictionaries as the JSON text of their holder.

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/savedata/BucketBase.h"

namespace PellCore {

class SaveDataManager {
public:
    // Supplies a project's own buckets.
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        // Appends the project's buckets; they are added after the core buckets, in list order.
        virtual void CreateProjectBuckets(std::vector<std::unique_ptr<BucketBase>>& bucketsToAdd) = 0;
    };

    template <class T>
    struct ListSaveHolder {
        std::vector<T> savedList;
    };
    // Keys and values matched by index.
    template <class K, class V>
    struct TemplateDictionary {
        std::vector<K> key;
        std::vector<V> value;
    };

    SaveDataManager() = default;
    virtual ~SaveDataManager() = default;
    SaveDataManager(const SaveDataManager&) = delete;
    SaveDataManager& operator=(const SaveDataManager&) = delete;

    // Creates the buckets, registers their keys and loads them. del may be none; it is used only
    // while this runs.
    void Initialise(IDelegate* del);

    // An absent int, float or string entry falls back to the preference store's value under the
    // plain key (values that earlier versions stored there directly).
    int GetInt(std::string_view key, std::string_view subKey, int defaultValue);
    // True exactly when the int read (with default 1 or 0) is 1.
    bool GetBool(std::string_view key, std::string_view subKey, bool defaultValue);
    // Converts any number, bool or number text to a 32-bit float.
    float GetFloat(std::string_view key, std::string_view subKey, float defaultValue);
    std::string GetString(std::string_view key, std::string_view subKey, std::string_view defaultValue);
    // The entry's decimal text, or 0 when that text does not parse; no preference-store fallback.
    std::int64_t GetLong(std::string_view key, std::string_view subKey, std::int64_t defaultValue);

    void SetInt(std::string_view key, std::string_view subKey, int value);
    void SetBool(std::string_view key, std::string_view subKey, bool value);
    void SetFloat(std::string_view key, std::string_view subKey, float value);
    void SetString(std::string_view key, std::string_view subKey, std::string_view value);
    void SetLong(std::string_view key, std::string_view subKey, std::int64_t value);

    // Element types are whatever nlohmann-json converts (to_json / from_json).
    template <class T>
    std::vector<T> GetList(std::string_view key, std::string_view subKey);
    template <class T>
    void SetList(std::string_view key, std::string_view subKey, const std::vector<T>& list);
    template <class K, class V>
    std::map<K, V> GetDictionary(std::string_view key, std::string_view subKey);
    template <class K, class V>
    void SetDictionary(std::string_view key, std::string_view subKey, const std::map<K, V>& dictionary);

    // A bucket changes only when the entry was present.
    void DeleteKey(std::string_view key, std::string_view subKey);
    // Empties every bucket and removes its stored entry; the next save writes empty buckets.
    void DeleteAll();

    // Writes every changed bucket, then flushes the preference store; false when the flush failed.
    bool Save();
    // Saves when the application goes to the background (pause true); nothing on return.
    void DoOnApplicationPause(bool pause);
    void DoOnApplicationQuit();

    // The bucket that registered key, or none.
    BucketBase* FindBucket(std::string_view key) const;
    BucketBase* FindBucketByStorageKey(std::string_view storageKey) const;
    // In creation order, which is the order of loading and saving.
    const std::vector<std::unique_ptr<BucketBase>>& GetBuckets() const { return m_buckets; }

protected:
    virtual void CreateBuckets();
    // Hook after every bucket has loaded and run its own transfer; does nothing here.
    virtual void TransferAnyDataBetweenBuckets() {}
    // A bucket whose storage key is taken replaces the old one when allowReplaceBucket is set and
    // is dropped (with an error) otherwise.
    void AddBucket(std::unique_ptr<BucketBase> bucket, bool allowReplaceBucket);

private:
    static std::string EntryKey(std::string_view key, std::string_view subKey);
    // The entry, or none; bucket is set when some bucket registered key.
    const SaveValue* FindEntry(std::string_view key, std::string_view subKey, BucketBase*& bucket) const;
    void Write(std::string_view key, std::string_view subKey, SaveValue value);
    static void ReportReadError(std::string_view key, std::string_view subKey, std::string_view problem);

    IDelegate* m_delegate = nullptr;
    BucketBase::KeyBucketDict m_keyBucketDict;
    std::map<std::string, BucketBase*, std::less<>> m_storageKeyBucketDict;
    std::vector<std::unique_ptr<BucketBase>> m_buckets;
};

// ============================================================================================
// Lists and dictionaries
// ============================================================================================

namespace detail {

template <class T>
struct ListElement {
    using Type = void;
};
template <class U, class A>
struct ListElement<std::vector<U, A>> {
    using Type = U;
};

// Whether every number in json fits T, through nested lists; the JSON library's own conversion
// would cut (or, from a float, be undefined). problem then names the element and the reason.
template <class T>
bool NumbersFit(const nlohmann::json& json, const std::string& where, std::string& problem) {
    using Element = typename ListElement<T>::Type;
    if constexpr (!std::is_void_v<Element>) {
        if (!json.is_array()) return true;  // the library reports a wrong kind itself
        for (std::size_t i = 0; i < json.size(); ++i)
            if (!NumbersFit<Element>(json[i], where + "[" + std::to_string(i) + "]", problem)) return false;
        return true;
    } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        if (!json.is_number()) return true;
        bool fits = false;
        if (json.is_number_unsigned()) {
            fits = json.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
        } else if (json.is_number_integer()) {
            const std::int64_t v = json.get<std::int64_t>();
            fits = std::is_signed_v<T> ? v >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                                             (v < 0 || static_cast<std::uint64_t>(v) <= static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                                       : v >= 0 && static_cast<std::uint64_t>(v) <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
        } else {
            const double v = json.get<double>();
            const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);  // 2^31 for a 32-bit int
            if (v != std::trunc(v)) {
                problem = where + " (" + json.dump() + ") is not a whole number";
                return false;
            }
            fits = v < limit && v >= (std::is_signed_v<T> ? -limit : 0.0);
        }
        if (!fits)
            problem = where + " (" + json.dump() + ") does not fit a " + std::to_string(sizeof(T) * 8) + "-bit " +
                      (std::is_signed_v<T> ? "signed" : "unsigned") + " integer";
        return fits;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!json.is_number_float() || std::fabs(json.get<double>()) <= std::numeric_limits<T>::max()) return true;
        problem = where + " (" + json.dump() + ") does not fit a " + std::to_string(sizeof(T) * 8) + "-bit float";
        return false;
    } else {
        return true;
    }
}

}  // namespace detail

template <class T>
std::vector<T> SaveDataManager::GetList(std::string_view key, std::string_view subKey) {
    std::string text = GetString(key, subKey, "");
    if (text.empty()) return {};
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("savedList")) {
        ReportReadError(key, subKey, "does not hold a stored list");
        return {};
    }
    std::string problem;
    if (!detail::NumbersFit<std::vector<T>>(json["savedList"], "element ", problem)) {
        ReportReadError(key, subKey, "holds a list whose " + problem);
        return {};
    }
    try {
        return json["savedList"].template get<std::vector<T>>();
    } catch (const nlohmann::json::exception& e) {
        ReportReadError(key, subKey, std::string("holds a list of another element type (") + e.what() + ")");
        return {};
    }
}

template <class T>
void SaveDataManager::SetList(std::string_view key, std::string_view subKey, const std::vector<T>& list) {
    ListSaveHolder<T> holder{list};
    SetString(key, subKey, nlohmann::json{{"savedList", holder.savedList}}.dump());
}

template <class K, class V>
std::map<K, V> SaveDataManager::GetDictionary(std::string_view key, std::string_view subKey) {
    std::map<K, V> dictionary;
    std::string text = GetString(key, subKey, "");
    if (text.empty()) return dictionary;
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("key") || !json.contains("value")) {
        ReportReadError(key, subKey, "does not hold a stored dictionary");
        return dictionary;
    }
    std::string problem;
    if (!detail::NumbersFit<std::vector<K>>(json["key"], "key ", problem) ||
        !detail::NumbersFit<std::vector<V>>(json["value"], "value ", problem)) {
        ReportReadError(key, subKey, "holds a dictionary whose " + problem);
        return dictionary;
    }
    TemplateDictionary<K, V> holder;
    try {
        holder.key = json["key"].template get<std::vector<K>>();
        holder.value = json["value"].template get<std::vector<V>>();
    } catch (const nlohmann::json::exception& e) {
        ReportReadError(key, subKey, std::string("holds a dictionary of other types (") + e.what() + ")");
        return dictionary;
    }
    if (holder.key.size() != holder.value.size())
        ReportReadError(key, subKey, "holds a dictionary whose key and value lists differ in length");
    for (std::size_t i = 0; i < holder.key.size() && i < holder.value.size(); ++i)
        dictionary.insert_or_assign(holder.key[i], holder.value[i]);
    return dictionary;
}

template <class K, class V>
void SaveDataManager::SetDictionary(std::string_view key, std::string_view subKey, const std::map<K, V>& dictionary) {
    TemplateDictionary<K, V> holder;
    for (const auto& [k, v] : dictionary) {
        holder.key.push_back(k);
        holder.value.push_back(v);
    }
    SetString(key, subKey, nlohmann::json{{"key", holder.key}, {"value", holder.value}}.dump());
}

}  // namespace PellCore
