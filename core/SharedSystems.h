#pragma once
// The core layer's log categories. A project adds its own with an enumeration whose last value is
// a count; the logging service numbers them on from MAX_SYSTEMS.

#include <array>
#include <span>
#include <string_view>

struct SharedSystems {
    enum Systems : int {
        SERVER, OS_MESSAGES, HTTP_REQUEST, HTTP_RESPONSE, HTTP_PRETTY_RESPONSE, SERVER_OBJECT, SERVER_CACHE,
        ANALYTICS, UA_ANALYTICS, AUDIO, SCREEN_MANAGER, POPUP_MANAGER, DRAG_AND_DROP, QUEST, UIIMAGE_PICKER,
        CAMERA_FEED, CORE, WEB_IMAGE, FACEBOOK_HELPER, MARKET, ADS, GDPR, TEXT_MANAGER, UPGRADES_SERVER,
        APPS_FLYER, DEBUG_UTILS, MENU_MEDIATOR, NOTIFICATIONS, SAVE_DATA, EVERYPLAY, CROSS_PROMOTION,
        GAME_SETTINGS, MUTATION_HISTORY, SPECIAL_OFFER, XPSYSTEM, ECONOMY, THEME_MANAGER, NETWORK_MANAGER,
        SUBSCRIPTIONS, PLAYER, HAPTICS, FORCE_AB_TEST, MAX_SYSTEMS
    };

    // The names of Systems in value order, MAX_SYSTEMS included.
    static std::span<const std::string_view> Names() {
        static constexpr std::array<std::string_view, MAX_SYSTEMS + 1> NAMES = {
            "SERVER", "OS_MESSAGES", "HTTP_REQUEST", "HTTP_RESPONSE", "HTTP_PRETTY_RESPONSE", "SERVER_OBJECT",
            "SERVER_CACHE", "ANALYTICS", "UA_ANALYTICS", "AUDIO", "SCREEN_MANAGER", "POPUP_MANAGER",
            "DRAG_AND_DROP", "QUEST", "UIIMAGE_PICKER", "CAMERA_FEED", "CORE", "WEB_IMAGE", "FACEBOOK_HELPER",
            "MARKET", "ADS", "GDPR", "TEXT_MANAGER", "UPGRADES_SERVER", "APPS_FLYER", "DEBUG_UTILS",
            "MENU_MEDIATOR", "NOTIFICATIONS", "SAVE_DATA", "EVERYPLAY", "CROSS_PROMOTION", "GAME_SETTINGS",
            "MUTATION_HISTORY", "SPECIAL_OFFER", "XPSYSTEM", "ECONOMY", "THEME_MANAGER", "NETWORK_MANAGER",
            "SUBSCRIPTIONS", "PLAYER", "HAPTICS", "FORCE_AB_TEST", "MAX_SYSTEMS"};
        return NAMES;
    }
};
