#pragma once
// How hard a level is, in numbers a designer can compare: the bot plays it, and at each capture
// the held cannon's tap moments are sampled over one cycle of its motion (a swing, a spin or a
// round of its path, the longest of those it has; a fuse cuts the cycle short at its shot). Each
// sample asks the bot's flight predictor whether a tap then sends the ragdoll to a cannon not yet
// visited or the goal. A cannon that stands still has one moment, hit or miss.
//
// The level's difficulty adds, over its cannons, -log2 of the share of good moments: the bits of
// timing a player must get right. A cannon that hits half of the time adds 1; a share of none is
// counted as half a sample.

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/bot/Autoplay.h"

namespace engine {
class AssetDatabase;
class World;
}

struct CannonReport {
    std::string name;       // the cannon's object path
    float hitShare = 0.f;   // share of the sampled tap moments that reach the next target, 0 to 1
    int samples = 0;
    double window = 0.0;    // seconds of tap moments sampled
    bool fused = false;     // a fuse fires it on its own
};

struct LevelReport {
    int level = 0;
    int attempts = 0;       // the bot's, 1 + its game overs before it finished the level
    bool finished = false;
    double gameTime = 0.0;  // seconds the bot took
    std::vector<CannonReport> cannons;  // in the order the ragdoll first met them
    float difficulty = 0.f;             // bits, see above
};

// Plays with the bot from the level manager's current level until level `levelNumber` is
// finished (or `maxAttempts` are spent) and reports that level; the sampled shares are those of
// the last attempt, when the bot has learnt the cannons best. The world must hold the game scene,
// just loaded and current; to report one level alone, store its number as the current level
// before loading the scene. `samples` tap moments per cannon (at least 1).
LevelReport ReportLevel(engine::World& world, int levelNumber, int samples = 64, int maxAttempts = 10);

// The same report one frame at a time (ReportLevel steps one of these to its end), for a caller
// that has other work between frames. The world must be current during each Step.
class LevelReportRun {
public:
    LevelReportRun(engine::World& world, int levelNumber, int samples = 64, int maxAttempts = 10);
    LevelReportRun(const LevelReportRun&) = delete;  // the bot's capture observer points here
    LevelReportRun& operator=(const LevelReportRun&) = delete;

    // Plays one frame; false once the level is finished or given up, without playing one.
    bool Step() { return m_play.Step(); }
    bool Done() const { return m_play.Done(); }
    // The level being played so far (number, attempt, game time).
    AutoplayLevelResult Playing() const { return m_play.Playing(); }
    // The report of the frames played so far; the level's once Done().
    LevelReport Result() const;

private:
    void Sample(const Cannon& held, const GameBotDetail::FlightPredictor& predictor, double launchDelay,
                const engine::Vec3& correction, const std::vector<const Cannon*>& visited);

    engine::World& m_world;
    int m_levelNumber;
    int m_samples;
    std::map<std::string, CannonReport> m_byName;
    std::vector<std::string> m_order;  // cannon names in the order first met
    AutoplayRun m_play;
};

// The cannon's own object under the level's root: "Level07/Cannon2/Barrel" reads "Cannon2".
std::string CannonLabel(const CannonReport& cannon);

// One line per level: "level  7  attempts 1  difficulty  3.2  | Cannon1 48% | Cannon2 31% (path)".
void PrintLevelReport(const LevelReport& report, std::FILE* out);

// Reports every authored level of the game scene `scene` (up to `lastLevel` when that is 1 or more), each in a fresh world started at that
// level, one line each to `out`, and puts the stored level number back afterwards. The world
// `current` (holding that scene) is used to count the levels and is then released. Returns 0
// when the bot finished every level, 1 otherwise, 2 when the scene has no level manager.
// `keepGoing` is asked between levels; false ends the report.
int RunLevelReports(std::unique_ptr<engine::World>& current, engine::AssetDatabase& assets, const std::string& scene,
                    std::FILE* out, int lastLevel = 0, const std::function<bool()>& keepGoing = {});
