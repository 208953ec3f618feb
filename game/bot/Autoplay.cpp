#include "game/bot/Autoplay.h"

#include "engine/core/World.h"
#include "game/LevelManager.h"
#include "game/bot/GameBot.h"
#include "screens/game/GameScreens.h"
#include "screens/ScreenManager.h"

AutoplayResult PlayUntilLevel(engine::World& world, int untilLevel, const AutoplayOptions& options) {
    AutoplayResult result;
    GameBot bot(world);
    bot.SetCaptureObserver(options.captured);
    // The managers come to life in the first frames.
    for (int i = 0; i < 2; ++i) {
        bot.BeforeFrame();
        world.Frame(options.frameTime);
    }
    auto* levels = world.FindObjectOfType<LevelManager>();
    if (!levels) return result;

    engine::Ref<engine::SceneObject> lastGameOver;
    while (levels->GetCurrentLevel() <= untilLevel) {
        AutoplayLevelResult level{levels->GetCurrentLevel(), 1, 0.0, false};
        const double start = world.GetTime().gameTime;
        while (levels->GetCurrentLevel() == level.level && level.attempts <= options.maxAttempts &&
               world.GetTime().gameTime - start < options.maxGameTimePerLevel) {
            bot.BeforeFrame();
            world.Frame(options.frameTime);
            if (options.afterFrame && !options.afterFrame()) {
                result.stopped = true;
                return result;
            }
            auto* screens = world.FindObjectOfType<UI::ScreenManager>();
            UI::Screen* top = screens ? screens->GetCurrentScreen() : nullptr;
            if (dynamic_cast<GameOverScreen*>(top) && &top->GetObject() != lastGameOver.Get()) {
                lastGameOver = top->GetObject().GetRef();
                ++level.attempts;
            }
        }
        level.gameTime = world.GetTime().gameTime - start;
        level.finished = levels->GetCurrentLevel() > level.level;
        ++result.levelsPlayed;
        result.attempts += level.attempts;
        result.gameTime += level.gameTime;
        if (options.keepLevels) result.levels.push_back(level);
        if (options.levelEnded) options.levelEnded(level);
        if (!level.finished) return result;
    }
    result.allFinished = true;
    return result;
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
    const char* outcome = result.stopped ? "stopped" : result.allFinished ? "finished" : "failed";
    std::fprintf(out, "autoplay %s: %d levels, %d attempts, %.1f s game time\n", outcome, result.levelsPlayed,
                 result.attempts, result.gameTime);
    std::fflush(out);
    return result.allFinished ? 0 : 1;
}
