#include "editor/LevelCheck.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <random>

#include "engine/audio/AudioSystem.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "game/GameplayEvents.h"
#include "game/LevelManager.h"

namespace editor {

namespace {

bool WriteText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// Found as the world's render system, so the game's cameras register here and nothing is drawn
// over the editor's frame (nor the time spent).
class DrawlessRenderSystem : public engine::RenderSystem {
public:
    void OnRender() override {}
};

}  // namespace

// The game's class-wide events (its event hub) have subscribers in both worlds: the editor's
// level (a start platform recolours itself at every LevelLoaded) and the check's game. Each world
// gets only its own world's events: a slice puts the check's subscribers in the slots and keeps
// the editor's aside, and puts them back after.
class LevelCheck::Subscribers {
public:
    void Exchange() {
        Exchange(GameplayEvents::DummyEvent, m_dummy);
        Exchange(GameplayEvents::RagdollEnteredCannon, m_entered);
        Exchange(GameplayEvents::RagdollLeftCannon, m_left);
        Exchange(GameplayEvents::LevelLoaded, m_loaded);
        Exchange(GameplayEvents::LevelReset, m_reset);
        Exchange(GameplayEvents::LevelComplete, m_complete);
        Exchange(GameplayEvents::GameOver, m_gameOver);
        Exchange(GameplayEvents::RestartedGame, m_restarted);
        Exchange(GameplayEvents::GameStarted, m_started);
    }

private:
    template <class... Args>
    using Held = std::shared_ptr<const typename PellCore::Event<Args...>::List>;

    template <class... Args>
    static void Exchange(PellCore::Event<Args...>& event, Held<Args...>& held) {
        Held<Args...> current = event.Snapshot();
        event.Clear();
        if (held)
            for (const auto& handler : *held) event.Subscribe(handler);
        held = std::move(current);
    }

    Held<> m_dummy, m_loaded, m_reset, m_complete, m_gameOver, m_restarted, m_started;
    Held<Cannon*> m_entered, m_left;
};

// For the frames of one slice: the check's world is current, the game's events reach the
// check's subscribers only, and the screen is the phone portrait a headless run has, so the bot
// plays as the level report tool does whatever the editor's window is; then the editor's world,
// subscribers and window size are back.
class LevelCheck::Slice {
public:
    Slice(LevelCheck& check, engine::World* world)
        : m_subscribers(*check.m_subscribers),
          m_previous(engine::World::Current()),
          m_width(engine::Screen::Width()),
          m_height(engine::Screen::Height()) {
        m_subscribers.Exchange();
        engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
        if (world) world->MakeCurrent();
    }
    ~Slice() {
        engine::Screen::SetSize(m_width, m_height);
        engine::World::SetCurrent(m_previous);
        m_subscribers.Exchange();
    }
    Slice(const Slice&) = delete;
    Slice& operator=(const Slice&) = delete;

private:
    Subscribers& m_subscribers;
    engine::World* m_previous;
    int m_width, m_height;
};

std::string AssetPathOf(const std::filesystem::path& file, const std::vector<std::filesystem::path>& roots) {
    std::error_code ec;
    const auto canonical = std::filesystem::weakly_canonical(file, ec);
    for (const auto& root : roots) {
        const auto r = std::filesystem::weakly_canonical(root, ec);
        auto relative = canonical.lexically_relative(r);
        if (relative.empty() || *relative.begin() == "..") continue;
        relative.replace_extension();
        return relative.generic_string();
    }
    return {};
}

namespace {
// The game's managers are one per process, and starting a game resets them: a second game would
// take them from under the first.
int s_liveGames = 0;
}  // namespace

SoloGame::~SoloGame() {
    --s_liveGames;
    // The game's objects look for their managers in the current world as they go.
    if (m_world) m_world->MakeCurrent();
    if (m_world) m_world->SendApplicationQuit();
    m_world.reset();
    std::error_code ignored;
    std::filesystem::remove_all(m_scratch, ignored);
}

std::unique_ptr<SoloGame> SoloGame::Start(const LevelDocument& document, const std::string& assetPath,
                                          const std::vector<std::filesystem::path>& roots, std::string& error,
                                          bool quiet) {
    if (assetPath.empty()) {
        error = "the file is not under the asset folders, so the game cannot load it";
        return nullptr;
    }
    if (s_liveGames > 0) {
        error = "another game of a level (a check or a play) is still running; end it first";
        return nullptr;
    }
    engine::AssetDatabase assets(roots);
    auto game = assets.ReadJson("Scenes/Game");
    if (!game.Ok()) {
        error = game.ErrorText();
        return nullptr;
    }
    engine::Json scene = game.Value();
    std::function<void(engine::Json&)> setLevels = [&](engine::Json& objects) {
        for (auto& object : objects) {
            if (object.contains("components"))
                for (auto& component : object["components"])
                    if (component.value("type", "") == "LevelManager") component["m_levels"] = engine::Json::array({assetPath});
            if (object.contains("children")) setLevels(object["children"]);
        }
    };
    setLevels(scene["objects"]);

    std::unique_ptr<SoloGame> solo(new SoloGame);
    ++s_liveGames;
    std::random_device random;
    solo->m_scratch = std::filesystem::temp_directory_path() / ("pell-solo-level-" + std::to_string(random()));
    if (!WriteText(solo->m_scratch / "Scenes/Game.json", scene.dump(2)) ||
        !WriteText(solo->m_scratch / (assetPath + ".json"), FormatHouseJson(document.Root()))) {
        error = "cannot write the level under " + solo->m_scratch.string();
        return nullptr;
    }
    std::vector<std::filesystem::path> soloRoots{solo->m_scratch};
    soloRoots.insert(soloRoots.end(), roots.begin(), roots.end());
    solo->m_assets = std::make_unique<engine::AssetDatabase>(soloRoots);
    // The game's singletons are one per process and may still name stand-ins in the editor's
    // world (a lone level asks for its managers as it is built); the game must start with its
    // own, as in a fresh run. Tearing down a world resets that class-wide state.
    { engine::World forget; }
    solo->m_world = std::make_unique<engine::World>();
    solo->m_world->SetAssets(solo->m_assets.get());
    if (quiet) {
        solo->m_world->AddSystem<DrawlessRenderSystem>();
        solo->m_world->AddSystem<engine::AudioSystem>(engine::AudioSystem::Backend::LOOPBACK);
    }
    solo->m_world->MakeCurrent();
    engine::Preferences::SetInt(LevelManager::PREFS_CURRENT_LEVEL, 1);
    if (!solo->m_world->LoadScene("Scenes/Game")) {
        error = "the game scene did not load with this level (the log says why)";
        return nullptr;
    }
    return solo;
}

std::unique_ptr<LevelCheck> LevelCheck::Start(const LevelDocument& document, const std::string& assetPath,
                                              const std::vector<std::filesystem::path>& roots, int maxAttempts) {
    std::unique_ptr<LevelCheck> check(new LevelCheck);
    check->m_subscribers = std::make_unique<Subscribers>();
    check->m_file = document.File();
    check->m_checked = document.Root();
    check->m_maxAttempts = maxAttempts;
    Slice slice(*check, nullptr);  // Start makes the new world current
    check->m_game = SoloGame::Start(document, assetPath, roots, check->m_report.error, true);
    // The only level of the solo game is level 1.
    if (check->m_game) check->m_run = std::make_unique<LevelReportRun>(check->m_game->GetWorld(), 1, 64, maxAttempts);
    return check;
}

LevelCheck::~LevelCheck() {
    if (!m_game) return;
    Slice slice(*this, &m_game->GetWorld());
    m_run.reset();
    m_game.reset();
}

void LevelCheck::Advance(std::chrono::nanoseconds budget) {
    if (!m_run) return;
    const bool timed = budget != std::chrono::nanoseconds::max();
    const auto until = timed ? std::chrono::steady_clock::now() + budget : std::chrono::steady_clock::time_point::max();
    {
        Slice slice(*this, &m_game->GetWorld());
        while (m_run->Step() && (!timed || std::chrono::steady_clock::now() < until)) {
        }
    }
    if (m_run->Done()) End();
}

void LevelCheck::Finish() { Advance(std::chrono::nanoseconds::max()); }

void LevelCheck::End() {
    const LevelReport report = m_run->Result();
    m_report.finished = report.finished;
    m_report.attempts = report.attempts;
    m_report.gameTime = report.gameTime;
    m_report.cannons = report.cannons;
    m_report.difficulty = report.difficulty;
    Slice slice(*this, &m_game->GetWorld());
    m_run.reset();
    m_game.reset();
}

int LevelCheck::Attempt() const { return m_run ? std::max(m_run->Playing().attempts, 1) : m_report.attempts; }

double LevelCheck::GameTime() const { return m_run ? m_run->Playing().gameTime : m_report.gameTime; }

bool LevelCheck::IsOf(const LevelDocument& document) const {
    return document.File() == m_file && document.Root() == m_checked;
}

}  // namespace editor
