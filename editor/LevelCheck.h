#pragma once
// The check: the bot plays the level as it is in the document (saved or not), alone, from its
// start, in a world of its own, and reports what the level report tool reports for it: whether
// it was finished, in how many attempts, each cannon's share of good tap moments and the
// difficulty.
//
// The check runs as a job that the editor's frame advances a slice at a time, on the editor's
// thread, so the editor stays responsive. The engine's worlds share process-wide state (the
// current world, the screen size, the game's event hub, its singletons), so a slice makes the
// check's world current, the screen a phone's and the events the check's own for its frames
// only, and puts the editor's back afterwards. The singletons cannot be set aside that way: the
// check's game holds them while it lives, and whoever rebuilds the editor's level meanwhile must
// start the check again (CheckPanel does). The check's world never draws and plays its sound into
// a device nobody hears.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/LevelDocument.h"
#include "game/bot/LevelReport.h"

namespace engine {
class AssetDatabase;
class World;
}  // namespace engine

namespace editor {

// The game with the document's level as its only level: the level and a game scene that lists
// just it go in a scratch asset root searched first, so nothing under assets/ changes.
class SoloGame {
public:
    ~SoloGame();
    // Nothing, with the reason, when the level or the game scene cannot be written or loaded, or
    // while another one is still alive (there is one game at a time).
    // A quiet game never draws and plays its sound into a loopback device (for the check).
    static std::unique_ptr<SoloGame> Start(const LevelDocument& document, const std::string& assetPath,
                                           const std::vector<std::filesystem::path>& roots, std::string& error,
                                           bool quiet = false);
    engine::World& GetWorld() { return *m_world; }

private:
    SoloGame() = default;
    std::filesystem::path m_scratch;
    std::unique_ptr<engine::AssetDatabase> m_assets;
    std::unique_ptr<engine::World> m_world;
};

struct CheckReport {
    bool finished = false;
    int attempts = 0;
    double gameTime = 0.0;
    std::vector<CannonReport> cannons;  // in the order the ragdoll first met them
    float difficulty = 0.f;             // bits, as the level report tool counts them
    std::string error;  // why the check could not run; empty when it did
};

class LevelCheck {
public:
    // A level the bot has not finished by then is not finished.
    static constexpr int MAX_ATTEMPTS = 10;

    // Starts checking the document as it is now; assetPath names the level ("Levels/Level07"),
    // roots are the asset folders the game uses. A check that cannot start is done at once, with
    // the reason in its report. The world current before is current again after.
    static std::unique_ptr<LevelCheck> Start(const LevelDocument& document, const std::string& assetPath,
                                             const std::vector<std::filesystem::path>& roots,
                                             int maxAttempts = MAX_ATTEMPTS);
    ~LevelCheck();  // cancels a running check; the world current before is current again after
    LevelCheck(const LevelCheck&) = delete;
    LevelCheck& operator=(const LevelCheck&) = delete;

    // Plays frames until `budget` of wall-clock time is spent (at least one frame) or the check
    // is over. The world current before is current again after.
    void Advance(std::chrono::nanoseconds budget);
    // Plays to the end.
    void Finish();
    bool Done() const { return !m_run; }

    // Progress while running: the bot's attempt (from 1) and the seconds of game time played.
    int Attempt() const;
    double GameTime() const;
    int MaxAttempts() const { return m_maxAttempts; }

    // The file of the document checked.
    const std::filesystem::path& File() const { return m_file; }
    // Whether the check is of this document as it is now (an edit since makes it an older version).
    bool IsOf(const LevelDocument& document) const;
    // Complete once Done().
    const CheckReport& Report() const { return m_report; }

private:
    class Slice;
    class Subscribers;
    LevelCheck() = default;
    // The last frames' figures go into the report and the world goes.
    void End();

    std::unique_ptr<Subscribers> m_subscribers;  // the check's, while the editor's are in place
    std::filesystem::path m_file;
    Document m_checked;
    int m_maxAttempts = MAX_ATTEMPTS;
    std::unique_ptr<SoloGame> m_game;
    std::unique_ptr<LevelReportRun> m_run;
    CheckReport m_report;
};

// The asset path of a file under one of the roots ("Levels/Level07"), or empty.
std::string AssetPathOf(const std::filesystem::path& file, const std::vector<std::filesystem::path>& roots);

}  // namespace editor
