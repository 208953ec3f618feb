/*
 * Drives a bot through levels one frame at a time and tallies attempts and game time. Each Step
 * lets the bot act, advances the world, counts a new game over and then has Settle decide whether
 * the level goes on, the next one begins or the run ends. PlayUntilLevel repeats Step until it
 * returns false, and RunAutoplay wraps that with printed progress and an exit code.
 */
#include "game/bot/Autoplay.h"

#include <utility>

#include "engine/core/World.h"
#include "game/LevelManager.h"
#include "game/bot/GameBot.h"
#include "screens/game/GameScreens.h"
#include "screens/ScreenManager.h"

namespace {
// The managers come to life in the first frames.
constexpr int WARMUP_FRAMES = 2;
}  // namespace

AutoplayRun::AutoplayRun(engine::World& world, int untilLevel, AutoplayOptions options)
    : m_world(world), m_untilLevel(untilLevel), m_options(std::move(options)), m_bot(world) {
    m_bot.SetCaptureObserver(m_options.captured);
}

AutoplayLevelResult AutoplayRun::Playing() const {
    if (!m_inLevel) return {};
    // The stored game time is filled in only when the level ends, so a copy gets the time up to
    // now.
    AutoplayLevelResult level = m_level;
    level.gameTime = m_world.GetTime().gameTime - m_levelStart;
    return level;
}

bool AutoplayRun::Step() {
    if (m_done) return false;
    // The bot acts before the frame, so that the frame plays with its input.
    m_bot.BeforeFrame();
    m_world.Frame(m_options.frameTime);
    if (m_warmupFrames < WARMUP_FRAMES) {
        if (++m_warmupFrames < WARMUP_FRAMES) return true;
        m_levels = m_world.FindObjectOfType<LevelManager>();
        // Without a level manager nothing can be played: the run ends with allFinished still
        // false.
        if (!m_levels) {
            m_done = true;
            return true;
        }
        m_inLevel = false;
        Settle();
        return true;
    }
    if (m_options.afterFrame && !m_options.afterFrame()) {
        m_result.stopped = true;
        m_done = true;
        return true;
    }
    auto* screens = m_world.FindObjectOfType<UI::ScreenManager>();
    UI::Screen* top = screens ? screens->GetCurrentScreen() : nullptr;
    // A game over screen stays up for many frames; remembering its object counts it once.
    if (dynamic_cast<GameOverScreen*>(top) && &top->GetObject() != m_lastGameOver.Get()) {
        m_lastGameOver = top->GetObject().GetRef();
        ++m_level.attempts;
    }
    Settle();
    return true;
}

void AutoplayRun::BeginLevel() {
    m_level = {m_levels->GetCurrentLevel(), 1, 0.0, false};
    m_levelStart = m_world.GetTime().gameTime;
    m_inLevel = true;
}

void AutoplayRun::Settle() {
    // Loops because the frame that ends one level also starts the next, with no game time lost
    // between them. A level just begun either goes on or, if the limits allow it nothing, ends the
    // run unfinished.
    for (;;) {
        if (!m_inLevel) {
            if (m_levels->GetCurrentLevel() > m_untilLevel) {
                m_result.allFinished = true;
                m_done = true;
                return;
            }
            BeginLevel();
        }
        // Attempts start at 1, so with a limit of 10 the tenth game over makes 11 and ends the
        // level.
        if (m_levels->GetCurrentLevel() == m_level.level && m_level.attempts <= m_options.maxAttempts &&
            m_world.GetTime().gameTime - m_levelStart < m_options.maxGameTimePerLevel)
            return;  // the level goes on: the next Step plays its next frame
        m_level.gameTime = m_world.GetTime().gameTime - m_levelStart;
        // Only a higher level number counts as finished; running out of attempts or time leaves it
        // the same.
        m_level.finished = m_levels->GetCurrentLevel() > m_level.level;
        m_inLevel = false;
        ++m_result.levelsPlayed;
        m_result.attempts += m_level.attempts;
        m_result.gameTime += m_level.gameTime;
        if (m_options.keepLevels) m_result.levels.push_back(m_level);
        if (m_options.levelEnded) m_options.levelEnded(m_level);
        if (!m_level.finished) {
            m_done = true;
            return;
        }
    }
}

AutoplayResult PlayUntilLevel(engine::World& world, int untilLevel, const AutoplayOptions& options) {
    AutoplayRun run(world, untilLevel, options);
    while (run.Step()) {
    }
    return run.Result();
}

int RunAutoplay(engine::World& world, int untilLevel, std::FILE* out, std::function<bool()> afterFrame) {
    AutoplayOptions options;
    options.afterFrame = std::move(afterFrame);
    options.levelEnded = [out](const AutoplayLevelResult& level) {
        if (level.finished)
            std::fprintf(out, "level %d complete: %d attempts, %.1f s game time\n", level.level, level.attempts,
                         level.gameTime);
        else
            std::fprintf(out, "level %d not finished: %d attempts, %.1f s game time\n", level.level,
                         level.attempts - 1, level.gameTime);
        std::fflush(out);
    };
    options.keepLevels = false;
    const AutoplayResult result = PlayUntilLevel(world, untilLevel, options);
    // A stop from afterFrame is named first, since allFinished is false then too.
    const char* outcome = result.stopped ? "stopped" : result.allFinished ? "finished" : "failed";
    std::fprintf(out, "autoplay %s: %d levels, %d attempts, %.1f s game time\n", outcome, result.levelsPlayed,
                 result.attempts, result.gameTime);
    std::fflush(out);
    return result.allFinished ? 0 : 1;
}
