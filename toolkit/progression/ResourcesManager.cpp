/*
 * Keeps an in-memory map of registered counters in step with their saved copies. Registration
 * fills a map entry from the preference store, and later reads are answered from the map alone.
 * Changes go through one private writer, so the saved copy, the map and the listeners get the same
 * number. Lookups share one helper that logs a miss, which is why an id has to be registered
 * before it is read, added to or spent.
 */
#include "toolkit/progression/ResourcesManager.h"

#include "engine/core/Log.h"
#include "toolkit/progression/PreferenceStoreExtension.h"
#include "toolkit/progression/detail/Wrapping.h"

namespace PellGameplay {

void ResourcesManager::RegisterResource(const std::string& resourceId) {
    if (m_resourcesValues.contains(resourceId)) {
        engine::Log::Error("ResourcesManager: the resource \"" + resourceId + "\" is already registered",
                           &GetObject());
        return;
    }
    // The default of 0 makes a resource that was never saved start at 0. The loaded value is
    // announced too, so listeners already subscribed learn it without asking.
    std::int64_t value = PreferenceStoreExtension::GetLong(PREFS_RESOURCE + resourceId, 0);
    m_resourcesValues.emplace(resourceId, value);
    SendResourceValueChanged(resourceId, value);
}

// The returned pointer looks into the map entry itself, so it shows the old value only until
// Store() overwrites that entry; callers compute the new value before that.
const std::int64_t* ResourcesManager::Find(const std::string& resourceId, const char* operation) const {
    auto it = m_resourcesValues.find(resourceId);
    if (it != m_resourcesValues.end()) return &it->second;
    engine::Log::Error(std::string("ResourcesManager.") + operation + ": the resource \"" + resourceId +
                           "\" is not registered",
                       &GetObject());
    return nullptr;
}

void ResourcesManager::Store(const std::string& resourceId, std::int64_t value) {
    PreferenceStoreExtension::SetLong(PREFS_RESOURCE + resourceId, value);
    m_resourcesValues[resourceId] = value;
    SendResourceValueChanged(resourceId, value);
}

std::int64_t ResourcesManager::GetResource(const std::string& resourceId) const {
    const std::int64_t* value = Find(resourceId, "GetResource");
    return value ? *value : 0;
}

void ResourcesManager::Add(const std::string& resourceId, std::int64_t value) {
    if (const std::int64_t* current = Find(resourceId, "Add")) Store(resourceId, detail::WrappingAdd(*current, value));
}

// Goes around Find(), so an unknown id is no error here: the map's operator[] in Store() creates
// the entry. A later RegisterResource() for that id then logs a duplicate.
void ResourcesManager::OverrideValue(const std::string& resourceId, std::int64_t newValue) {
    Store(resourceId, newValue);
}

bool ResourcesManager::Purchase(const std::string& resourceId, std::int64_t cost) {
    const std::int64_t* current = Find(resourceId, "Purchase");
    // A cost equal to the value is covered: 5 of 5 leaves 0.
    if (!current || *current < cost) return false;
    Store(resourceId, detail::WrappingSubtract(*current, cost));
    return true;
}

bool ResourcesManager::CanAfford(const std::string& resourceId, std::int64_t cost) const {
    const std::int64_t* current = Find(resourceId, "CanAfford");
    return current && *current >= cost;
}

}  // namespace PellGameplay
