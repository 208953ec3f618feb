#include "core/startup/Analytics.h"

#include <string_view>

#include "core/Debugger.h"
#include "core/SharedSystems.h"
#include "core/startup/AnalyticsStandIns.h"
#include "engine/core/Application.h"

namespace PellGameplay {

namespace AnalyticsStandIns {
namespace {
bool s_socialInitialised = false;

void Write(std::string_view text) {
    using PellCore::Debugging::Debugger;
    // Before the logging service has its categories the message goes to the default one.
    const int system = Debugger::SystemCount() > SharedSystems::ANALYTICS ? SharedSystems::ANALYTICS
                                                                           : Debugger::DEFAULT_SYSTEM;
    Debugger::Log(text, system);
}
}  // namespace

void SocialNetwork::Init(const std::function<void()>& onInitialised) {
    Write("social network: initialise (stand-in, nothing sent)");
    // Set before the callback runs, because OnSocialNetworkInitialised checks this flag and would
    // otherwise skip the first activation.
    s_socialInitialised = true;
    if (onInitialised) onInitialised();
}

bool SocialNetwork::IsInitialized() { return s_socialInitialised; }

void SocialNetwork::ActivateApp() { Write("social network: app activated (stand-in, nothing sent)"); }

void GameAnalytics::Initialize() { Write("game analytics: initialise (stand-in, nothing sent)"); }

}  // namespace AnalyticsStandIns

void Analytics::OnCreate() {
    engine::Application::SetTargetFrameRate(TARGET_FRAME_RATE);
    // Capturing this is fine here because Init runs the callback before it returns and keeps no
    // copy.
    AnalyticsStandIns::SocialNetwork::Init([this] { OnSocialNetworkInitialised(); });
}

void Analytics::OnFirstFrame() { AnalyticsStandIns::GameAnalytics::Initialize(); }

void Analytics::OnApplicationPause(bool paused) {
    if (!paused && AnalyticsStandIns::SocialNetwork::IsInitialized()) AnalyticsStandIns::SocialNetwork::ActivateApp();
}

void Analytics::OnSocialNetworkInitialised() {
    if (AnalyticsStandIns::SocialNetwork::IsInitialized()) AnalyticsStandIns::SocialNetwork::ActivateApp();
}

}  // namespace PellGameplay
