#pragma once
// The base component of every screen: the root of a screen template, placed on the root canvas
// by the screen stack (ScreenManager).

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "screens/UIAnimator.h"

namespace UI {

// The framework's vocabulary of screen identifiers.
enum class ScreenID : std::int32_t {
    NONE = 0,
    START_SCREEN = 1,
    GAMEPLAY_SCREEN = 2,
    SHOP_SCREEN = 3,
    CHALLENGES_SCREEN = 4,
    ENDLESS_CUP_SELECTION_SCREEN = 5,
    CHALLENGES_MAP_SCREEN = 6,
    XP_REWARD_SCREEN = 7,
    RESULT_SCREEN = 8,
    MULTIPLAYER_LOBBY = 9,
    MULTIPLAYER_GAMEPLAY_SCREEN = 10,
    MULTIPLAYER_GAMEOVER_SCREEN = 11,
    NUM = 12,
};

class Screen : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Screen>& t);

    ScreenID GetScreenID() const { return m_screenID; }
    // A back button and a click on the dark backdrop both pop the screen stack.
    virtual void OnBackPressed();
    virtual void OnBlackClicked();

    // Designer-set.
    ScreenID m_screenID = ScreenID::NONE;
    // Plays the screen's transitions; for derived screens.
    engine::Ref<PellCore::UI::UIAnimator> m_uiAnimator;
};

}  // namespace UI

ENGINE_ENUM_NAMES(UI::ScreenID, {"NONE", UI::ScreenID::NONE}, {"START_SCREEN", UI::ScreenID::START_SCREEN},
                  {"GAMEPLAY_SCREEN", UI::ScreenID::GAMEPLAY_SCREEN}, {"SHOP_SCREEN", UI::ScreenID::SHOP_SCREEN},
                  {"CHALLENGES_SCREEN", UI::ScreenID::CHALLENGES_SCREEN},
                  {"ENDLESS_CUP_SELECTION_SCREEN", UI::ScreenID::ENDLESS_CUP_SELECTION_SCREEN},
                  {"CHALLENGES_MAP_SCREEN", UI::ScreenID::CHALLENGES_MAP_SCREEN},
                  {"XP_REWARD_SCREEN", UI::ScreenID::XP_REWARD_SCREEN},
                  {"RESULT_SCREEN", UI::ScreenID::RESULT_SCREEN},
                  {"MULTIPLAYER_LOBBY", UI::ScreenID::MULTIPLAYER_LOBBY},
                  {"MULTIPLAYER_GAMEPLAY_SCREEN", UI::ScreenID::MULTIPLAYER_GAMEPLAY_SCREEN},
                  {"MULTIPLAYER_GAMEOVER_SCREEN", UI::ScreenID::MULTIPLAYER_GAMEOVER_SCREEN},
                  {"NUM", UI::ScreenID::NUM});
