#pragma once
// Beside the start-up component: fixes the frame rate and starts the two analytics services.
// Those services are not part of this build; their calls reach stand-ins (AnalyticsStandIns.h)
// that only write to the ANALYTICS log category and send nothing anywhere.

#include "engine/core/Component.h"

namespace PellGameplay {

class Analytics : public engine::Component {
public:
    static constexpr int TARGET_FRAME_RATE = 60;

    // Sets the target frame rate and starts the social-network service.
    void OnCreate() override;
    // Starts the game-analytics service.
    void OnFirstFrame() override;
    // Returning to the foreground reports an app activation to the social-network service.
    void OnApplicationPause(bool paused) override;

private:
    void OnSocialNetworkInitialised();
};

}  // namespace PellGameplay
