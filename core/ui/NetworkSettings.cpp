/*
 * Judges connectivity from the device's own interface list. Nothing is sent, so an interface that
 * is up with an address counts as online even if it leads nowhere.
 */
#include "core/ui/NetworkSettings.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace PellCore::Network {

bool NetworkSettings::IsAirplaneMode() {
    ifaddrs* interfaces = nullptr;
    // A failed listing counts as offline, and there is no list to free.
    if (getifaddrs(&interfaces) != 0) return true;
    bool reachable = false;
    for (ifaddrs* i = interfaces; i && !reachable; i = i->ifa_next) {
        // An entry may have no address, so the pointer is tested before its family is read.
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP)) continue;
        const int family = i->ifa_addr->sa_family;
        reachable = family == AF_INET || family == AF_INET6;
    }
    // The loop moved only its own pointer, so the head still frees the whole list after an early
    // stop.
    freeifaddrs(interfaces);
    return !reachable;
}

void NetworkSettingsManager::Initialise(UI::CoreUI::IDelegate* del) {
    Initialise(del, std::make_unique<NetworkSettings>());
}

void NetworkSettingsManager::Initialise(UI::CoreUI::IDelegate* del, std::unique_ptr<NetworkSettings> settings) {
    m_delegate = del;
    m_settings = std::move(settings);
}

bool NetworkSettingsManager::IsInAirplaneMode() const { return m_settings && m_settings->IsAirplaneMode(); }

bool NetworkSettingsManager::CheckCanPlay(const std::function<void()>&) {
    if (m_settings && m_settings->IsAirplaneMode() && m_delegate) {
        const bool hasTemplate = m_delegate->GetForceConnectionPopUp() != nullptr;
        (void)hasTemplate;  // what to show here is not decided yet
    }
    return true;
}

}  // namespace PellCore::Network
