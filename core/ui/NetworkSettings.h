#pragma once
// Whether the device can reach a network at all, and the manager the façade asks.

#include <functional>
#include <memory>

#include "core/ui/CoreUI.h"

namespace PellCore::Network {

class NetworkSettings {
public:
    virtual ~NetworkSettings() = default;
    // True when no network interface besides loopback is up with an address (neither mobile
    // data nor a local network), whatever the aeroplane switch says.
    virtual bool IsAirplaneMode();
};

class NetworkSettingsManager {
public:
    // del: not owned, outlives the manager; may be none. The second form takes its settings
    // (a platform variant, or a test's).
    void Initialise(UI::CoreUI::IDelegate* del);
    void Initialise(UI::CoreUI::IDelegate* del, std::unique_ptr<NetworkSettings> settings);

    NetworkSettings* Settings() const { return m_settings.get(); }
    // Online (false) before Initialise.
    bool IsInAirplaneMode() const;
    // Returns true in every case and never calls closeCallback; offline, it only looks up the
    // force-connection pop-up's template (whether to show it there is still open).
    bool CheckCanPlay(const std::function<void()>& closeCallback = {});

private:
    std::unique_ptr<NetworkSettings> m_settings;
    UI::CoreUI::IDelegate* m_delegate = nullptr;
};

}  // namespace PellCore::Network
