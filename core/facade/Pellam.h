#pragma once
// The static forwarders to the façade that game code calls: each reaches Keystone::Instance()
// and calls the access object's operation of the same name with the same arguments.
//
// A call made before start-up set up the core access is a programming error: it logs one error
// naming the function and acts as with no save data (the default, or nothing).
//
// The audio, haptics and pop-up modules add their functions to this namespace in their own
// headers (PlaySFX, PlayMusic, PlayOneShotSFX; TriggerHaptics; CheckCanPlay, IsInAirplaneMode,
// ShowPopUpInfo).

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/facade/Keystone.h"

namespace PellCore::Pellam {

namespace detail {
// The core access, or none after logging that function was called before start-up set it up.
Keystone::CoreAccess* CoreFor(std::string_view function);

// Every single stored value (int, std::int64_t, float, bool, std::string) is read and written
// through these two; the named functions below are what game code calls.
template <class T>
T Read(std::string_view function, std::string_view bucketKey, typename StoredValue<T>::Arg defaultValue,
       std::string_view subKey) {
    Keystone::CoreAccess* core = CoreFor(function);
    return core ? core->Get<T>(bucketKey, defaultValue, subKey) : T(defaultValue);
}
template <class T>
void Write(std::string_view function, std::string_view bucketKey, typename StoredValue<T>::Arg value,
           std::string_view subKey) {
    if (Keystone::CoreAccess* core = CoreFor(function)) core->Set<T>(bucketKey, value, subKey);
}
}  // namespace detail

void Save();

inline int GetInt(std::string_view bucketKey, int defaultValue, std::string_view subKey = {}) {
    return detail::Read<int>("Pellam.GetInt", bucketKey, defaultValue, subKey);
}
inline float GetFloat(std::string_view bucketKey, float defaultValue, std::string_view subKey = {}) {
    return detail::Read<float>("Pellam.GetFloat", bucketKey, defaultValue, subKey);
}
inline bool GetBool(std::string_view bucketKey, bool defaultValue, std::string_view subKey = {}) {
    return detail::Read<bool>("Pellam.GetBool", bucketKey, defaultValue, subKey);
}
inline std::int64_t GetLong(std::string_view bucketKey, std::int64_t defaultValue, std::string_view subKey = {}) {
    return detail::Read<std::int64_t>("Pellam.GetLong", bucketKey, defaultValue, subKey);
}
inline std::string GetString(std::string_view bucketKey, std::string_view defaultValue, std::string_view subKey = {}) {
    return detail::Read<std::string>("Pellam.GetString", bucketKey, defaultValue, subKey);
}

inline void SetInt(std::string_view bucketKey, int value, std::string_view subKey = {}) {
    detail::Write<int>("Pellam.SetInt", bucketKey, value, subKey);
}
inline void SetFloat(std::string_view bucketKey, float value, std::string_view subKey = {}) {
    detail::Write<float>("Pellam.SetFloat", bucketKey, value, subKey);
}
inline void SetBool(std::string_view bucketKey, bool value, std::string_view subKey = {}) {
    detail::Write<bool>("Pellam.SetBool", bucketKey, value, subKey);
}
inline void SetLong(std::string_view bucketKey, std::int64_t value, std::string_view subKey = {}) {
    detail::Write<std::int64_t>("Pellam.SetLong", bucketKey, value, subKey);
}
inline void SetString(std::string_view bucketKey, std::string_view value, std::string_view subKey = {}) {
    detail::Write<std::string>("Pellam.SetString", bucketKey, value, subKey);
}

template <class T>
std::vector<T> GetList(std::string_view bucketKey, std::string_view subKey = {}) {
    auto* core = detail::CoreFor("Pellam.GetList");
    return core ? core->GetList<T>(bucketKey, subKey) : std::vector<T>();
}
template <class K, class V>
std::map<K, V> GetDictionary(std::string_view bucketKey, std::string_view subKey = {}) {
    auto* core = detail::CoreFor("Pellam.GetDictionary");
    return core ? core->GetDictionary<K, V>(bucketKey, subKey) : std::map<K, V>();
}
template <class T>
void SetList(std::string_view bucketKey, const std::vector<T>& value, std::string_view subKey = {}) {
    if (auto* core = detail::CoreFor("Pellam.SetList")) core->SetList<T>(bucketKey, value, subKey);
}
template <class K, class V>
void SetDictionary(std::string_view bucketKey, const std::map<K, V>& value, std::string_view subKey = {}) {
    if (auto* core = detail::CoreFor("Pellam.SetDictionary")) core->SetDictionary<K, V>(bucketKey, value, subKey);
}

}  // namespace PellCore::Pellam
