#pragma once
// Drives the HUD gallery scene (Scenes/HudGallery) so that every widget has something to show:
// it stands in for the start-up sequence's save-data and audio parts when nothing set them up,
// registers the shown resources, fills the ranking with computer-named opponents and the
// player, and then keeps the values moving: opponents and the live score gain points, gems and
// XP come in, the timer counts down again and again, and the typewriter types one message after another.
// It sits first in the scene, so the façade is ready before the other objects are created.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "toolkit/widgets/TextWriter.h"
#include "toolkit/widgets/TimerWidget.h"

namespace PellGameplay {

class RankedPlayer;

class HudGalleryDriver : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<HudGalleryDriver>& t);

    void OnCreate() override;
    void OnFirstFrame() override;

    std::vector<std::string> m_resources;  // registered at creation, before the widgets read them
    int m_opponentCount = 8;
    std::string m_playerName = "You";
    float m_tickSeconds = 0.4f;  // seconds between two changes of points
    engine::Ref<TimerWidget> m_timer;
    float m_countDownSeconds = 90.f;
    engine::Ref<TextWriter> m_writer;
    std::vector<std::string> m_messages;
    float m_messagePause = 2.f;  // seconds a typed message stays before the next

private:
    void SetUpFacade();
    void StartCountDown();
    engine::Routine ChangePoints();
    engine::Routine TypeMessages();

    std::vector<engine::Ref<RankedPlayer>> m_opponents;
    engine::Ref<RankedPlayer> m_player;
};

}  // namespace PellGameplay
