// The host program: parses the host options, sets up the data folder, the preference store and
// the assets, loads the first scene and runs the frame loop.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/startup/Bootstrap.h"
#include "engine/core/Application.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "game/bot/Autoplay.h"
#include "game/bot/GameBot.h"
#if PELL_EDITOR
#include "editor/EditorApp.h"
#endif
#include "game/bot/LevelReport.h"
#include "host/ClipRecorder.h"
#include "host/FrameLoop.h"
#include "host/FrameStatsOverlay.h"
#include "host/HostOptions.h"
#include "host/Modules.h"
#include "host/StopSignals.h"

namespace {

// The exit code of a run whose final save failed, so that losing the run's progress is not a success.
constexpr int EXIT_SAVE_FAILED = 3;

// The quit calls save what changed; what is still unsaved after them is saved once more here.
bool QuitAndSave(engine::World& world) {
    world.SendApplicationQuit();
    // The result decides the exit code: callers turn false into EXIT_SAVE_FAILED, unless a signal
    // or a failed clip sets the code instead.
    if (engine::Preferences::Save()) return true;
    std::fprintf(stderr, "play: the final save failed (the error above says why); what this run changed is not stored\n");
    return false;
}

const char* SavedNote(bool saved) { return saved ? "progress saved" : "progress NOT saved"; }

}  // namespace

int main(int argc, char** argv) {
    // Comes first, so that SDL's environment variable is set before any window opens. From here on
    // SIGINT and SIGTERM only store a number, which the loops below have to poll.
    host::InstallStopSignals();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = host::ParseHostOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "play: %s\n%s", error.c_str(), host::HostUsage());
        // 2 stands for a bad command line; the failures to start or to write output below return
        // 1.
        return 2;
    }
    if (options->help) {
        std::fputs(host::HostUsage(), stdout);
        return 0;
    }

    std::string dataDir =
        options->dataDir.empty() ? engine::Application::PlatformDataPath("Pell", "CannonRagdoll") : options->dataDir;
    std::error_code ec;
    // With this overload a failure arrives in ec and not as an exception. A folder that already
    // exists is no error.
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "play: cannot use the data folder %s: %s\n", dataDir.c_str(), ec.message().c_str());
        return 1;
    }
    // The data path and the store are set before the authoring view or a scene runs, so both work
    // on the chosen folder.
    engine::Application::SetDataPath(dataDir);
    engine::Preferences::Use(
        std::make_shared<engine::FilePreferenceStore>(std::filesystem::path(dataDir) / "preferences.json"));

    host::RegisterAllTypes();

#if PELL_EDITOR
    // The authoring view takes over the whole run: its result is the exit code, and none of the
    // scene, bot or recorder set-up below is reached.
    if (!options->edit.empty()) {
        engine::AssetDatabase assets({PELL_ASSET_DIR, PELL_GENERATED_ASSET_DIR});
        editor::EditorOptions edit{options->edit, options->select, options->screenshot, options->frames};
        if (options->sizeGiven) edit.width = options->width, edit.height = options->height;
        edit.check = options->check;
        return editor::RunEditor(edit, assets);
    }
#endif

    std::string scene = options->scene;
    // The order of choice is --scene, then the game's start scene, then the smoke scene when that
    // name is empty.
    if (scene.empty()) {
        scene = host::GameStartScene();
        if (scene.empty()) {
            scene = "Scenes/Smoke";
            std::printf("play: there is no game scene yet; running the engine's smoke scene\n");
        }
    }

    // A screenshot renders offscreen, and so does a clip of a run with no window, so neither needs
    // a display; otherwise a window is opened when a display exists, and the run is headless when
    // none does.
    const bool recording = !options->record.empty();
    // For example, --screenshot is offscreen even where a display exists, and so is --record with
    // --headless. --record alone on a machine with a display opens a normal window and records
    // from that.
    const bool offscreen = !options->screenshot.empty() ||
                           (recording && (options->headless || !engine::Window::DisplayAvailable()));
    // The picture is taken on the last frame, so the run needs an end. The 600-frame limit in the
    // loop does not help, as it applies only without a window.
    if (!options->screenshot.empty() && !options->frames) options->frames = 1;
    // From here on headless means "no window object at all". Offscreen rendering still needs one
    // to draw into, so it overrides --headless.
    bool headless = options->headless && !offscreen;
    bool noDisplay = false;
    std::unique_ptr<engine::Window> window;
    if (!headless) {
        if (!offscreen && !engine::Window::DisplayAvailable()) {
            std::printf("play: no display found; running headless\n");
            headless = true;
            // Kept apart from headless so that the closing hint appears only when a missing
            // display was the cause, not when --headless was given.
            noDisplay = true;
        } else {
            engine::Window::Options windowOptions;
            windowOptions.width = options->width;
            windowOptions.height = options->height;
            windowOptions.offscreen = offscreen;
            std::string windowError;
            window = engine::Window::Open(windowOptions, windowError);
            if (!window) {
                // An offscreen run exists for its picture or clip, so without a renderer it fails.
                // A normal run can still go on without a window.
                if (offscreen) {
                    std::fprintf(stderr, "play: cannot render the screenshot: %s\n", windowError.c_str());
                    return 1;
                }
                std::printf("play: %s; running headless\n", windowError.c_str());
                headless = true;
            }
        }
    }
    // With no window the size has to be set by hand: 540x960 unless --size changed it.
    if (!window) engine::Screen::SetSize(options->width, options->height);
    engine::Application::SetHeadless(headless);

    // Locals are destroyed in reverse order, so on an early return the world goes first, while the
    // assets it points to and the window still exist. Keep both declared before it.
    engine::AssetDatabase assets({PELL_ASSET_DIR, PELL_GENERATED_ASSET_DIR});
    auto world = std::make_unique<engine::World>();
    world->SetAssets(&assets);
    world->MakeCurrent();
    if (!world->LoadScene(scene)) {
        std::fprintf(stderr, "play: cannot start: the scene %s did not load\n", scene.c_str());
        return 1;
    }
    // The game's scene waits for its start-up object to activate everything else: without one
    // it would run showing nothing.
    if (std::string fault = scene == host::GameStartScene() ? PellCore::Bootstrap::StartupFault(scene) : "";
        !fault.empty()) {
        std::fprintf(stderr, "play: cannot start: %s\n", fault.c_str());
        return 1;
    }

    if (window) host::FrameStatsOverlay::Create(*world);

    // The report gets the owning pointer itself, not *world, and its result is the exit code. A
    // level of 0 means no limit was given.
    if (options->levelReport)
        return RunLevelReports(world, assets, scene, stdout, options->untilLevel.value_or(0), [] { return !host::StopSignal(); });

    if (options->untilLevel && options->autoplay) {
        // The bot's own loop: fixed frame time, as fast as the machine runs, until the level is done.
        // In a window the run is shown as it goes, and closing the window ends it.
        int code = RunAutoplay(*world, *options->untilLevel, stdout, [&window, &world] {
            // Returning false ends the bot's run. The signal is tested outside the window block,
            // so that a run without a window can be stopped too.
            if (host::StopSignal()) return false;
            if (window) {
                window->PumpEvents(*world);
                if (window->CloseRequested()) return false;
                window->Present();
            }
            return true;
        });
        // The quit calls go to the world, so the save has to come before the reset.
        const bool saved = QuitAndSave(*world);
        world.reset();
        if (const int signal = host::StopSignal()) {
            std::printf("play: stopped by %s; %s\n", host::StopSignalName(signal), SavedNote(saved));
            // The shell convention for a run ended by a signal: SIGINT (2) gives 130, SIGTERM (15)
            // gives 143.
            return 128 + signal;
        }
        // A failed save outweighs the bot's own result, so even a code of 0 becomes 3.
        return saved ? code : EXIT_SAVE_FAILED;
    }
    std::unique_ptr<GameBot> bot;
    if (options->autoplay) bot = std::make_unique<GameBot>(*world, !options->careless);
    std::unique_ptr<host::ClipRecorder> recorder;
    if (recording) {
        std::string clipError;
        // Created before the first frame, so that a clip that cannot be set up ends the run before
        // anything is played. A width and height of 0 leave the size to the recorder.
        recorder = host::ClipRecorder::Create(
            {options->record, options->recordWidth, options->recordHeight, options->recordFps}, clipError);
        if (!recorder) {
            std::fprintf(stderr, "play: %s\n", clipError.c_str());
            return 1;
        }
    }

    long frames = 0;
    const float fixedFrameTime = 1.f / 60.f;
    // A real window runs on the clock; offscreen and headless runs step 1/60 s per frame so they
    // give the same result on every machine.
    const bool realTime = window && !offscreen;
    // Measured from here, after the scene has loaded, so loading time does not count towards the
    // first frame.
    auto last = std::chrono::steady_clock::now();
    // Set inside the frame function and read after the loop, because the function's own result
    // only says whether to go on.
    int failed = 0;
    host::RunFrameLoop(*world, window.get(), [&]() -> bool {
        // Tested before a frame runs, so --frames 10 gives exactly ten: the eleventh call finds
        // frames at 10 and stops.
        if (engine::Application::QuitRequested() || host::StopSignal() || (options->frames && frames >= *options->frames))
            return false;
        if (window) {
            window->PumpEvents(*world);
            if (window->CloseRequested()) return false;
        }
        float frameTime = fixedFrameTime;
        if (realTime) {
            auto now = std::chrono::steady_clock::now();
            frameTime = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        // The bot goes before the world's step, so that what it does can count in this same frame.
        if (bot) bot->BeforeFrame();
        world->Frame(frameTime);
        ++frames;
        // frames has already been counted up, so with --frames 1 the first frame is also the last.
        const bool lastFrame = options->frames && frames >= *options->frames;
        // Advance decides from the game time passed whether this frame goes into the clip. At 15
        // clip frames per second and steps of 1/60 s, that is about one frame in four.
        if (window && recorder && recorder->Advance(frameTime)) {
            std::string clipError;
            // The clip and the screenshot both read the picture before Present, as a buffer may
            // not keep its contents once it has been shown.
            if (!recorder->AddFrame(window->ReadFrame(), window->GetWidth(), window->GetHeight(), clipError)) {
                std::fprintf(stderr, "play: %s\n", clipError.c_str());
                failed = 1;
                return false;
            }
        }
        if (window && !options->screenshot.empty() && lastFrame) {
            std::string shotError;
            if (!window->SaveScreenshot(options->screenshot, shotError)) {
                std::fprintf(stderr, "play: %s\n", shotError.c_str());
                failed = 1;
                return false;
            }
            std::printf("play: wrote %s (%dx%d)\n", options->screenshot.c_str(), window->GetWidth(), window->GetHeight());
        }
        if (window) window->Present();
        if (!window && !options->frames && frames >= 600) return false;  // headless without --frames: ten seconds of game time
        return true;
    });
    if (failed) return failed;
    // Zero frames happen with --frames 0, or when a signal, a quit request or a close request
    // comes before the first frame.
    if (offscreen && frames == 0) {
        std::fprintf(stderr, "play: no frame was drawn, so there is no screenshot\n");
        return 1;
    }
    // The order matters: the quit calls need the world, and the world is destroyed before the
    // window it was drawn in. The recorder outlives both and is finished below from the frames it
    // already has.
    const bool saved = QuitAndSave(*world);
    world.reset();
    window.reset();
    std::printf("play: ran %ld frames of %s\n", frames, scene.c_str());
    if (const int signal = host::StopSignal()) {
        std::printf("play: stopped by %s; %s\n", host::StopSignalName(signal), SavedNote(saved));
        // A stopped run still gets the clip of what was played so far. The exit code stays the
        // signal's whether or not the clip can be written.
        if (recorder) {
            std::string clipError;
            if (recorder->Finish(clipError)) std::printf("play: wrote %s\n", options->record.c_str());
        }
        return 128 + signal;
    }
    if (recorder) {
        std::string clipError;
        if (!recorder->Finish(clipError)) {
            std::fprintf(stderr, "play: %s\n", clipError.c_str());
            return 1;
        }
        // The size is only for the message: if it cannot be read, 0.0 MB is printed and the run
        // still succeeds. A megabyte is a million bytes here, so 2,500,000 bytes print as 2.5.
        std::error_code sizeError;
        const auto bytes = std::filesystem::file_size(options->record, sizeError);
        std::printf("play: wrote %s (%d frames, %dx%d, %.1f MB)\n", options->record.c_str(), recorder->FramesWritten(),
                    recorder->Width(), recorder->Height(), sizeError ? 0.0 : bytes / 1e6);
    } else if (noDisplay) {
        std::printf("play: there is no display here, so nothing was shown. To see the game, try\n"
                    "  ./play --screenshot shot.png            a picture of the first level\n"
                    "  ./play --autoplay --record clip.gif     a clip of the bot playing\n"
                    "  ./play --help                           every option\n");
    }
    return saved ? 0 : EXIT_SAVE_FAILED;
}
