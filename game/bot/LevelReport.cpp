/*
 * Measures a level's difficulty by letting the autoplay bot play it and sampling the predictor at
 * each capture. The run hooks Sample into the bot's capture callback, Step drives the play, and
 * Result turns the stored hit shares into bits. RunLevelReports repeats this for each level in a
 * new world, choosing the level through the stored level number, which it borrows for the loop.
 */
#include "game/bot/LevelReport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "engine/core/PreferenceStore.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/Cannon.h"
#include "game/CannonFuse.h"
#include "game/LevelManager.h"
#include "game/ObjectPath.h"
#include "game/bot/Autoplay.h"
#include "game/bot/FlightPredictor.h"

namespace {

// Longer cycles than this are sampled over this many seconds: a person would not wait longer.
constexpr double LONGEST_WINDOW = 20.0;

// Seconds of one round of the path that moves `cannon`, or 0.
double PathCycle(engine::World& world, const Cannon& cannon) {
    // The first path that moves the cannon or one of its ancestors decides; paths without an
    // object or a points container are passed over.
    for (ObjectPath* path : world.FindObjectsOfType<ObjectPath>()) {
        engine::SceneObject* object = path->m_object.Get();
        engine::SceneObject* container = path->m_pointsContainer.Get();
        if (!object || !container) continue;
        if (&cannon.GetObject() != object && !cannon.GetTransform().IsChildOf(object->GetTransform())) continue;
        std::vector<engine::Vec3> points;
        for (const auto& child : container->GetChildren()) points.push_back(child->GetTransform().GetPosition());
        if (points.size() < 2) return 0.0;
        double length = 0.0;
        for (std::size_t i = 1; i < points.size(); ++i) length += glm::length(points[i] - points[i - 1]);
        // A closed path adds the leg from last point to first, an open one is counted there and
        // back. Four corners of a square with side 2 give 8 when closed and 12 when open.
        length = path->m_closed ? length + glm::length(points.front() - points.back()) : 2.0 * length;
        // A speed of zero or less counts as 1, which also keeps the division below defined.
        const double speed = path->m_speed > 0.f ? path->m_speed : 1.0;
        return length / speed;
    }
    return 0.0;
}

// Seconds of one cycle of the cannon's own motion and of its path, the longer of them; 0 when
// it stands still.
double Cycle(engine::World& world, const Cannon& cannon) {
    // The sign of the speed only sets the direction, so the cycle uses its absolute value.
    double cycle = 0.0;
    const double speed = std::abs(cannon.m_cameraRotationSpeed);
    if (cannon.m_cannonMoveAngle >= Cannon::FULL_TURN) {
        // A spin's rate grows with both values: speed 1 and angle 360 give 180 degrees per second,
        // a cycle of 2 seconds.
        const double degreesPerSecond = speed * cannon.m_cannonMoveAngle * 0.5;
        if (degreesPerSecond > 0.0) cycle = 360.0 / degreesPerSecond;
    } else if (cannon.m_cannonMoveAngle != 0.f && speed > 0.0) {
        // Here the speed acts as an angular frequency in radians per second, so speed 2 gives a
        // swing of about 3.14 seconds.
        cycle = 2.0 * 3.14159265358979 / speed;
    }
    // Takes the longer motion, not a common multiple of both, so a cannon that swings on a moving
    // path may not repeat exactly within the window.
    return std::min(LONGEST_WINDOW, std::max(cycle, PathCycle(world, cannon)));
}

}  // namespace

// m_play is declared last in the class, so the members Sample uses are initialized before it. At
// least one sample is forced because the hit share divides by the count.
LevelReportRun::LevelReportRun(engine::World& world, int levelNumber, int samples, int maxAttempts)
    : m_world(world),
      m_levelNumber(levelNumber),
      m_samples(std::max(samples, 1)),
      m_play(world, levelNumber, [this, maxAttempts] {
          AutoplayOptions options;
          options.maxAttempts = maxAttempts;
          options.captured = [this](const Cannon& held, const GameBotDetail::FlightPredictor& predictor,
                                    double launchDelay, const engine::Vec3& correction,
                                    const std::vector<const Cannon*>& visited) {
              Sample(held, predictor, launchDelay, correction, visited);
          };
          return options;
      }()) {}

void LevelReportRun::Sample(const Cannon& held, const GameBotDetail::FlightPredictor& predictor, double launchDelay,
                            const engine::Vec3& correction, const std::vector<const Cannon*>& visited) {
    CannonReport sampled;
    sampled.name = held.GetObject().GetPath();
    double window = Cycle(m_world, held);
    if (const CannonFuse* fuse = GameBotDetail::FuseOf(m_world, held); fuse && fuse->IsBurning()) {
        sampled.fused = true;
        // A still cannon with a burning fuse gets the time left as its window, and so the full
        // number of samples.
        window = window > 0.0 ? std::min<double>(window, fuse->TimeLeft()) : fuse->TimeLeft();
    }
    const int count = window > 0.0 ? m_samples : 1;
    int hits = 0;
    for (int k = 0; k < count; ++k) {
        // Dividing by count leaves out the window's end, which in a full cycle repeats its start.
        // A 4 second window with 64 samples steps by 0.0625 and ends at 3.9375.
        const auto shot = predictor.PredictLaunch(held, launchDelay + window * k / count, correction);
        const bool ahead = shot.end == GameBotDetail::FlightEnd::GOAL ||
                           (shot.end == GameBotDetail::FlightEnd::CANNON &&
                            std::find(visited.begin(), visited.end(), shot.cannon) == visited.end());
        if (ahead) ++hits;
    }
    sampled.samples = count;
    sampled.window = window;
    sampled.hitShare = static_cast<float>(hits) / static_cast<float>(count);
    // A later capture of the same cannon replaces its numbers but keeps its place in the order.
    if (!m_byName.count(sampled.name)) m_order.push_back(sampled.name);
    m_byName[sampled.name] = sampled;  // the last attempt's, the best learnt
}

LevelReport LevelReportRun::Result() const {
    LevelReport report;
    report.level = m_levelNumber;
    const AutoplayResult& played = m_play.Result();
    // If the last level played isn't the requested one, attempts, finished and time keep their
    // defaults.
    if (!played.levels.empty() && played.levels.back().level == m_levelNumber) {
        report.attempts = played.levels.back().attempts;
        report.finished = played.levels.back().finished;
        report.gameTime = played.levels.back().gameTime;
    }
    for (const std::string& name : m_order) {
        const CannonReport& cannon = m_byName.at(name);
        report.cannons.push_back(cannon);
        // The floor keeps the logarithm finite: no hits in 64 samples count as 1/128, or 7 bits,
        // while a still cannon that misses adds 1 bit.
        const float share = std::max(cannon.hitShare, 0.5f / static_cast<float>(cannon.samples));
        report.difficulty += -std::log2(share);
    }
    return report;
}

LevelReport ReportLevel(engine::World& world, int levelNumber, int samples, int maxAttempts) {
    LevelReportRun run(world, levelNumber, samples, maxAttempts);
    while (run.Step()) {
    }
    return run.Result();
}

// A name without a slash is returned whole, since substr with npos runs to the end.
std::string CannonLabel(const CannonReport& cannon) {
    const std::size_t slash = cannon.name.find('/');
    const std::string underRoot = slash == std::string::npos ? cannon.name : cannon.name.substr(slash + 1);
    return underRoot.substr(0, underRoot.find('/'));
}

void PrintLevelReport(const LevelReport& report, std::FILE* out) {
    std::fprintf(out, "level %2d  attempts %d%s  difficulty %4.1f ", report.level, report.attempts,
                 report.finished ? "" : " (not finished)", report.difficulty);
    for (const CannonReport& cannon : report.cannons)
        std::fprintf(out, " | %s %3.0f%%%s", CannonLabel(cannon).c_str(), cannon.hitShare * 100.f, cannon.fused ? " fuse" : "");
    std::fprintf(out, "\n");
    // Flushed per line so that each level shows as soon as it is done.
    std::fflush(out);
}

int RunLevelReports(std::unique_ptr<engine::World>& current, engine::AssetDatabase& assets, const std::string& scene,
                    std::FILE* out, int lastLevel, const std::function<bool()>& keepGoing) {
    auto* levels = current ? current->FindObjectOfType<LevelManager>() : nullptr;
    if (!levels) {
        std::fprintf(out, "level report: the scene %s has no level manager\n", scene.c_str());
        return 2;
    }
    // The count is read before current is released, because levels belongs to that world.
    int authored = static_cast<int>(levels->m_levels.size());
    if (lastLevel >= 1) authored = std::min(authored, lastLevel);
    current.reset();
    // Whether the key existed is kept apart from its value, so that a key that was absent is
    // deleted again afterwards and not left as 0.
    const bool hadStored = engine::Preferences::HasKey(LevelManager::PREFS_CURRENT_LEVEL);
    const int stored = hadStored ? engine::Preferences::GetInt(LevelManager::PREFS_CURRENT_LEVEL) : 0;
    int code = 0;
    for (int level = 1; level <= authored && (!keepGoing || keepGoing()); ++level) {
        // Stored before LoadScene, since the new world takes its starting level from it.
        engine::Preferences::SetInt(LevelManager::PREFS_CURRENT_LEVEL, level);
        engine::World world;
        world.SetAssets(&assets);
        world.MakeCurrent();
        if (!world.LoadScene(scene)) return 2;
        const LevelReport report = ReportLevel(world, level);
        PrintLevelReport(report, out);
        // An unfinished level only changes the exit code; the remaining levels are still reported.
        if (!report.finished) code = 1;
    }
    if (hadStored)
        engine::Preferences::SetInt(LevelManager::PREFS_CURRENT_LEVEL, stored);
    else
        engine::Preferences::DeleteKey(LevelManager::PREFS_CURRENT_LEVEL);
    // Saved after the old value is back, also when keepGoing ended the loop early.
    engine::Preferences::Save();
    return code;
}
