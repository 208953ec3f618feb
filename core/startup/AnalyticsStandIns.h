#pragma once
// Stand-ins for the social-network and game-analytics services: each call is written as a
// message of the ANALYTICS log category, and nothing is sent anywhere.

#include <functional>

namespace PellGameplay::AnalyticsStandIns {

struct SocialNetwork {
    // Reports itself initialised and runs onInitialised at once.
    static void Init(const std::function<void()>& onInitialised);
    static bool IsInitialized();
    static void ActivateApp();
};

struct GameAnalytics {
    static void Initialize();
};

}  // namespace PellGameplay::AnalyticsStandIns
