#pragma once
// The game's top-level singleton: gives the screen stack its root canvas, shows the start screen,
// starts the music, and turns the two ends of a level into an event followed by a screen change.
// It holds no level state; the level manager reacts to the events.

#include "core/MonoSingleton.h"
#include "engine/ui/Canvas.h"

class GameManager : public PellCore::MonoSingleton<GameManager> {
public:
    static void Describe(engine::TypeBuilder<GameManager>& t);

    // The ragdoll fell out of view: sends GameOver, then shows the game-over screen.
    void GameOver();
    // The ragdoll reached the goal: sends LevelComplete (its handlers advance the level number
    // first), then shows the level-complete screen.
    void LevelComplete();

    // Starts the looping main music.
    void OnFirstFrame() override;

    // Designer-set: the scene's root UI canvas.
    engine::Ref<engine::ui::Canvas> m_canvas;

protected:
    void Init() override;
};
