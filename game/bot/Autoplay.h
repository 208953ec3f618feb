#pragma once
// Headless play by the bot: steps the world with a fixed frame time from the stored level to a
// given level and reports each level's attempts and game time.
//
// The world must hold the game scene (level manager, game manager, player controller, camera and
// canvas) and be current.

#include <cstdio>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "game/bot/GameBot.h"

class LevelManager;
namespace engine {
class World;
}

struct AutoplayLevelResult {
    int level = 0;
    int attempts = 0;        // 1 + the game overs before the level was finished
    double gameTime = 0.0;   // seconds of game time from the previous level's end to this one's
    bool finished = false;
};

struct AutoplayOptions {
    int maxAttempts = 10;               // a level not finished by then ends the run
    float frameTime = 1.f / 60.f;
    double maxGameTimePerLevel = 600.0; // seconds; the run ends rather than hangs
    // Called after every frame; returning false ends the run (a window closed, a stop signal).
    std::function<bool()> afterFrame;
    // Called as each level ends, finished or not, so progress shows while the run goes on.
    std::function<void(const AutoplayLevelResult&)> levelEnded;
    // Whether the result lists every level; a run of thousands of levels counts them only.
    bool keepLevels = true;
    // Passed to the bot (see GameBot::CaptureObserver).
    GameBot::CaptureObserver captured;
};

struct AutoplayResult {
    std::vector<AutoplayLevelResult> levels;  // with AutoplayOptions::keepLevels
    int levelsPlayed = 0;
    int attempts = 0;          // over every level played
    double gameTime = 0.0;     // seconds, over every level played
    bool allFinished = false;  // every level up to the last one, each within maxAttempts
    bool stopped = false;      // afterFrame ended the run
};

// Plays from the level manager's current level until level `untilLevel` is finished.
AutoplayResult PlayUntilLevel(engine::World& world, int untilLevel, const AutoplayOptions& options = {});

// The same play one frame at a time, for a caller that has other work between frames (the
// editor's check advances it a slice per editor frame). PlayUntilLevel is this run stepped to
// its end, so both give the same result frame for frame. The world must be current during each
// Step; the run holds references to it and to nothing else.
class AutoplayRun {
public:
    AutoplayRun(engine::World& world, int untilLevel, AutoplayOptions options = {});
    AutoplayRun(const AutoplayRun&) = delete;
    AutoplayRun& operator=(const AutoplayRun&) = delete;

    // Plays one frame; false once the run is over, without playing one.
    bool Step();
    bool Done() const { return m_done; }
    const AutoplayResult& Result() const { return m_result; }
    // The level being played so far: its number, its attempt (1 + game overs) and its game time;
    // all 0 before the managers have come to life.
    AutoplayLevelResult Playing() const;

private:
    void BeginLevel();
    // Ends levels whose loop is over and begins the next, until one goes on or the run ends.
    void Settle();

    engine::World& m_world;
    int m_untilLevel;
    AutoplayOptions m_options;
    GameBot m_bot;
    AutoplayResult m_result;
    LevelManager* m_levels = nullptr;
    int m_warmupFrames = 0;
    AutoplayLevelResult m_level;
    double m_levelStart = 0.0;
    bool m_inLevel = false;
    bool m_done = false;
    engine::Ref<engine::SceneObject> m_lastGameOver;
};

// The host's entry point: plays, prints "level 3 complete: 2 attempts, 14.6 s game time" as each
// level is finished (flushed at once) and a summary to `out`, and returns 0 when every level was
// finished within 10 attempts, 1 otherwise. `afterFrame` is passed on (see AutoplayOptions).
int RunAutoplay(engine::World& world, int untilLevel, std::FILE* out, std::function<bool()> afterFrame = {});
