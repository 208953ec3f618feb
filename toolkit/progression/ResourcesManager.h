#pragma once
// Named counters (gems, keys, ...), each kept in the preference store as decimal text under
// "Resource_" + id. A resource exists once it is registered, which reads its stored value.
// Writes store first, then update the value, then raise ResourceValueChanged.
//
// Registering an id twice, or reading, adding to, spending or testing an id that was never
// registered, logs an error naming the id and changes nothing.

#include <cstdint>
#include <map>
#include <string>

#include "core/Events.h"
#include "core/MonoSingleton.h"

namespace PellGameplay {

class ResourcesManager : public PellCore::MonoSingleton<ResourcesManager> {
public:
    static constexpr const char* PREFS_RESOURCE = "Resource_";

    using StringLongDelegate = PellCore::Delegate<const std::string&, std::int64_t>;
    // The resource id and its new value.
    static inline PellCore::Event<const std::string&, std::int64_t> ResourceValueChanged;

    void RegisterResource(const std::string& resourceId);
    // 0 for an unregistered id.
    std::int64_t GetResource(const std::string& resourceId) const;
    // A negative amount lowers the value, with no lower limit.
    void Add(const std::string& resourceId, std::int64_t value);
    // Also registers an unknown id, with the new value and without reading the stored one.
    void OverrideValue(const std::string& resourceId, std::int64_t newValue);
    // Deducts the cost when the value covers it; false (changing nothing) when it does not.
    bool Purchase(const std::string& resourceId, std::int64_t cost);
    bool CanAfford(const std::string& resourceId, std::int64_t cost) const;

    static void SendResourceValueChanged(const std::string& resource, std::int64_t newValue) {
        ResourceValueChanged.Send(resource, newValue);
    }

protected:
    void Init() override {}

private:
    // The registered value, or none after logging that the id is unknown to the named operation.
    const std::int64_t* Find(const std::string& resourceId, const char* operation) const;
    void Store(const std::string& resourceId, std::int64_t value);

    std::map<std::string, std::int64_t, std::less<>> m_resourcesValues;
};

}  // namespace PellGameplay
