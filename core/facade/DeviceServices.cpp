/*
 * Keeps boot counters, session counters and a device identifier in the save data, and answers
 * device questions from member state. Counters are updated by reading the stored value, with 0 as
 * default, and setting it again. Wall-clock time is used for stored stamps, while session length
 * comes from a steady clock that system time changes cannot disturb.
 */
#include "core/facade/DeviceServices.h"

#include <cstdio>
#include <random>

#include "core/Debugger.h"
#include "core/SharedSystems.h"
#include "core/savedata/CoreBuckets.h"
#include "core/savedata/SaveDataManager.h"

namespace PellCore {

std::int64_t EpochMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// ============================================================================================
// UseStatsManager
// ============================================================================================

UseStatsManager::UseStatsManager(SaveDataManager* saveData, std::string_view version)
    : m_saveData(saveData), m_sessionStart(std::chrono::steady_clock::now()) {
    if (!m_saveData) return;
    using B = BucketUseStats;
    SaveDataManager& s = *m_saveData;
    // Empty text means not stored yet, so later starts keep the first stamp.
    if (s.GetString(B::INSTALL_TIME, {}, "").empty()) s.SetString(B::INSTALL_TIME, {}, std::to_string(EpochMilliseconds()));
    s.SetInt(B::BOOT_COUNT, {}, s.GetInt(B::BOOT_COUNT, {}, 0) + 1);
    s.SetInt(B::BOOT_COUNT_THIS_VERSION, {}, s.GetInt(B::BOOT_COUNT_THIS_VERSION, {}, 0) + 1);
    // After the counting, so the first start of a version reads 0 boots of it.
    if (s.GetString(B::CURRENT_INSTALL_VERSION, {}, "") != version) {
        s.SetInt(B::SESSION_COUNT_THIS_VERSION, {}, 0);
        // The increment above is discarded here: a version's first start leaves 0, its second 1.
        // BOOT_COUNT carries on across versions.
        s.SetInt(B::BOOT_COUNT_THIS_VERSION, {}, 0);
        s.SetString(B::CURRENT_INSTALL_VERSION, {}, version);
    }
    // Written once, so a later version change leaves it alone.
    if (s.GetString(B::ORIGINAL_INSTALL_VERSION, {}, "").empty()) s.SetString(B::ORIGINAL_INSTALL_VERSION, {}, version);
}

void UseStatsManager::OnApplicationPause(bool pause) {
    if (!m_saveData) return;
    using B = BucketUseStats;
    SaveDataManager& s = *m_saveData;
    if (pause) {
        s.SetString(B::SESSION_FINISHED_TIME_STAMP, {}, std::to_string(EpochMilliseconds()));
        return;
    }
    // Sessions are counted on return only; construction starts the clock but adds no session.
    s.SetInt(B::SESSION_COUNT, {}, s.GetInt(B::SESSION_COUNT, {}, 0) + 1);
    s.SetInt(B::SESSION_COUNT_THIS_VERSION, {}, s.GetInt(B::SESSION_COUNT_THIS_VERSION, {}, 0) + 1);
    m_sessionStart = std::chrono::steady_clock::now();
}

double UseStatsManager::SessionSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_sessionStart).count();
}

// ============================================================================================
// Device identifier
// ============================================================================================

std::string GetOrCreateVendorId(SaveDataManager& saveData) {
    std::string id = saveData.GetString(BucketDevice::VENDOR_ID, {}, "");
    if (!id.empty()) return id;
    // A version 4 (random) UUID in its usual text form.
    std::random_device device;
    // Two 32-bit draws fill the seed's halves. The cast must come before the shift, since shifting
    // a 32-bit value by 32 is undefined.
    std::mt19937_64 generator((static_cast<std::uint64_t>(device()) << 32) ^ device() ^
                              static_cast<std::uint64_t>(EpochMilliseconds()));
    std::uint64_t high = generator(), low = generator();
    // Forces the third group to start with 4, the version, and the line below forces the fourth to
    // start with 8, 9, a or b, the variant.
    high = (high & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;
    low = (low & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
    // Holds 32 hex digits, 4 hyphens and the terminator.
    char text[37];
    // For example, a high half of 0x0123456789AB4DEF prints as 01234567-89ab-4def.
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                  static_cast<unsigned>((high >> 16) & 0xFFFF), static_cast<unsigned>(high & 0xFFFF),
                  static_cast<unsigned>(low >> 48), static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
    // Stored before returning, so the next call finds it and generates nothing.
    saveData.SetString(BucketDevice::VENDOR_ID, {}, text);
    return text;
}

// ============================================================================================
// AppDelegateLoudspeaker and DeviceSettingsManager
// ============================================================================================

void AppDelegateLoudspeaker::ReadyForMessages() {
    m_ready = true;
    Debugging::Debugger::Log("AppDelegateLoudspeaker is ready for messages", SharedSystems::OS_MESSAGES);
}

void DeviceSettingsManager::OnCreate() { detail::ReadSystemLocale(m_languageCode, m_region); }

// The name is ignored: one flag answers for every permission.
bool DeviceSettingsManager::HasUserAuthorizedPermission(std::string_view) const { return m_storagePermissionHeld; }

void DeviceSettingsManager::RequestUserPermission(std::string_view permission) {
    // Only counts and logs; the held flag stays as it was.
    ++m_permissionRequests;
    Debugging::Debugger::Log("Asked for " + std::string(permission), SharedSystems::OS_MESSAGES);
}

}  // namespace PellCore
