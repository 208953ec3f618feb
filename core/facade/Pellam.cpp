#include "core/facade/Pellam.h"

#include "engine/core/Log.h"

namespace PellCore::Pellam {

Keystone::CoreAccess* detail::CoreFor(std::string_view function) {
    Keystone::CoreAccess* core = Keystone::Instance().Core();
    if (!core) engine::Log::Error(std::string(function) + " was called before start-up set up the core façade");
    return core;
}

void Save() {
    if (auto* core = detail::CoreFor("Pellam.Save")) core->SaveBucketData();
}

int GetInt(std::string_view bucketKey, int defaultValue, std::string_view subKey) {
    auto* core = detail::CoreFor("Pellam.GetInt");
    return core ? core->GetInt(bucketKey, defaultValue, subKey) : defaultValue;
}
float GetFloat(std::string_view bucketKey, float defaultValue, std::string_view subKey) {
    auto* core = detail::CoreFor("Pellam.GetFloat");
    return core ? core->GetFloat(bucketKey, defaultValue, subKey) : defaultValue;
}
bool GetBool(std::string_view bucketKey, bool defaultValue, std::string_view subKey) {
    auto* core = detail::CoreFor("Pellam.GetBool");
    return core ? core->GetBool(bucketKey, defaultValue, subKey) : defaultValue;
}
std::int64_t GetLong(std::string_view bucketKey, std::int64_t defaultValue, std::string_view subKey) {
    auto* core = detail::CoreFor("Pellam.GetLong");
    return core ? core->GetLong(bucketKey, defaultValue, subKey) : defaultValue;
}
std::string GetString(std::string_view bucketKey, std::string_view defaultValue, std::string_view subKey) {
    auto* core = detail::CoreFor("Pellam.GetString");
    return core ? core->GetString(bucketKey, defaultValue, subKey) : std::string(defaultValue);
}

void SetInt(std::string_view bucketKey, int value, std::string_view subKey) {
    if (auto* core = detail::CoreFor("Pellam.SetInt")) core->SetInt(bucketKey, value, subKey);
}
void SetFloat(std::string_view bucketKey, float value, std::string_view subKey) {
    if (auto* core = detail::CoreFor("Pellam.SetFloat")) core->SetFloat(bucketKey, value, subKey);
}
void SetBool(std::string_view bucketKey, bool value, std::string_view subKey) {
    if (auto* core = detail::CoreFor("Pellam.SetBool")) core->SetBool(bucketKey, value, subKey);
}
void SetLong(std::string_view bucketKey, std::int64_t value, std::string_view subKey) {
    if (auto* core = detail::CoreFor("Pellam.SetLong")) core->SetLong(bucketKey, value, subKey);
}
void SetString(std::string_view bucketKey, std::string_view value, std::string_view subKey) {
    if (auto* core = detail::CoreFor("Pellam.SetString")) core->SetString(bucketKey, value, subKey);
}

}  // namespace PellCore::Pellam
