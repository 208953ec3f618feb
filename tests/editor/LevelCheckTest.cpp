// The editor's check plays the document's level with the bot, a slice per editor frame, and
// reports what the level report tool reports for it, without touching the editor's world.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "editor/AuthoringView.h"
#include "editor/CheckPanel.h"
#include "editor/EditSession.h"
#include "editor/LevelCheck.h"
#include "engine/core/Application.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprites.h"
#include "engine/testing/WorldFixture.h"
#include "game/Cannon.h"
#include "game/Level.h"
#include "game/LevelManager.h"
#include "game/bot/LevelReport.h"
#include "host/Modules.h"

namespace {

// What a designer sees of a world, and what a check could disturb: every object (active or not)
// with its place, its components and its colours.
std::string Snapshot(const engine::World& world) {
    std::ostringstream out;
    std::function<void(const engine::SceneObject&)> write = [&](const engine::SceneObject& o) {
        const engine::Transform& t = o.GetTransform();
        const engine::Vec3 p = t.GetLocalPosition(), s = t.GetLocalScale();
        const engine::Quat r = t.GetLocalRotation();
        out << o.GetPath() << (o.IsActiveSelf() ? " on " : " off ") << p.x << ',' << p.y << ',' << p.z << ' ' << r.w << ','
            << r.x << ',' << r.y << ',' << r.z << ' ' << s.x << ',' << s.y << ',' << s.z;
        for (const engine::Component* c : o.GetComponents<engine::Component>()) {
            out << " [" << c->GetTypeName() << (c->IsEnabled() ? "" : " disabled");
            engine::Color color{0.f, 0.f, 0.f, 0.f};
            if (auto* mesh = dynamic_cast<const engine::MeshRenderer*>(c); mesh && mesh->GetSharedMaterial())
                color = mesh->GetSharedMaterial()->GetColor();
            else if (auto* sprite = dynamic_cast<const engine::SpriteRenderer*>(c))
                color = sprite->GetColor();
            out << ' ' << color.r << ',' << color.g << ',' << color.b << ',' << color.a << ']';
        }
        out << '\n';
        for (const auto& child : o.GetChildren()) write(*child);
    };
    for (const auto& scene : world.GetScenes())
        for (const auto& root : scene->roots) write(*root);
    return out.str();
}

class LevelCheckTest : public ::testing::Test {
protected:
    LevelCheckTest() {
        host::RegisterAllTypes();
        engine::Preferences::Use(std::make_shared<engine::MemoryPreferenceStore>());
        std::filesystem::create_directories(m_dataDir);
        engine::Application::SetDataPath(m_dataDir.string());  // the game's log files
    }
    ~LevelCheckTest() override {
        engine::Application::SetDataPath(m_previousDataPath);
        std::error_code ec;
        std::filesystem::remove_all(m_dataDir, ec);
    }
    // The level report tool's figures for an authored level: the game scene from that level, headless.
    LevelReport HeadlessReport(int level) {
        LevelReport report;
        {
            engine::testing::WorldFixture f;
            f.preferences->SetInt(LevelManager::PREFS_CURRENT_LEVEL, level);
            EXPECT_TRUE(f.world.LoadScene("Scenes/Game"));
            report = ReportLevel(f.world, level);
        }
        engine::Preferences::Use(std::make_shared<engine::MemoryPreferenceStore>());
        engine::Application::SetDataPath(m_dataDir.string());
        return report;
    }
    std::vector<std::filesystem::path> roots{EDITOR_TEST_ASSET_DIR, EDITOR_TEST_GENERATED_ASSET_DIR};
    engine::AssetDatabase assets{roots};

private:
    std::string m_previousDataPath = engine::Application::DataPath();
    std::filesystem::path m_dataDir = std::filesystem::temp_directory_path() /
                                      ("level_check_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

// Level 12: two cannons, two attempts, and shares that change when the bot plays on a screen of
// another shape than a phone's, as the editor's window is.
TEST_F(LevelCheckTest, ASlicedCheckReportsWhatTheHeadlessLevelReportDoes) {
    const LevelReport expected = HeadlessReport(12);
    ASSERT_TRUE(expected.finished);
    ASSERT_EQ(expected.cannons.size(), 2u);

    editor::EditSession session(assets);
    std::string error;
    ASSERT_TRUE(session.Open("Levels/Level12", error)) << error;
    engine::World* editing = session.GetWorld();
    const std::string before = Snapshot(*editing);
    engine::Screen::SetSize(1280, 860);  // the editor's window, wider than a phone

    auto check = editor::LevelCheck::Start(session.Doc(), "Levels/Level12", roots);
    int slices = 0;
    while (!check->Done() && slices < 100000) {
        check->Advance(std::chrono::nanoseconds(0));  // one frame a slice
        ++slices;
        ASSERT_EQ(engine::World::Current(), editing);
        ASSERT_EQ(engine::Screen::Width(), 1280);
    }
    engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
    const editor::CheckReport& report = check->Report();
    EXPECT_TRUE(report.error.empty()) << report.error;
    EXPECT_GT(slices, 100);
    EXPECT_EQ(report.finished, expected.finished);
    EXPECT_EQ(report.attempts, expected.attempts);
    ASSERT_EQ(report.cannons.size(), expected.cannons.size());
    for (std::size_t i = 0; i < expected.cannons.size(); ++i) {
        EXPECT_EQ(report.cannons[i].name, expected.cannons[i].name);
        EXPECT_EQ(report.cannons[i].samples, expected.cannons[i].samples);
        EXPECT_EQ(report.cannons[i].hitShare, expected.cannons[i].hitShare) << expected.cannons[i].name;
    }
    EXPECT_EQ(report.difficulty, expected.difficulty);
    EXPECT_EQ(Snapshot(*editing), before);  // the check's level loads recolour only its own platform
}

TEST_F(LevelCheckTest, ALevelTheBotCannotFinishIsReportedAsNotFinished) {
    editor::LevelDocument document;
    std::string error;
    ASSERT_TRUE(document.Load(std::filesystem::path(EDITOR_TEST_ASSET_DIR) / "Levels/Level07.json", error)) << error;
    ASSERT_TRUE(document.Apply("/objects/0/children/4/position", editor::Document::parse("[-40, -8, 0]"), error)) << error;
    auto check = editor::LevelCheck::Start(document, "Levels/Level07", roots, 2);  // the goal far out of reach
    check->Finish();
    ASSERT_TRUE(check->Done());
    EXPECT_TRUE(check->Report().error.empty()) << check->Report().error;
    EXPECT_FALSE(check->Report().finished);
    EXPECT_GT(check->Report().attempts, 2);  // the bot gave up once the limit was passed
    EXPECT_FALSE(check->Report().cannons.empty());

    const auto outside = editor::LevelCheck::Start(document, "", roots);
    EXPECT_TRUE(outside->Done());
    EXPECT_FALSE(outside->Report().error.empty());
}

class CheckPanelTest : public LevelCheckTest {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(session.Open("Levels/Level07", error)) << error;
        ASSERT_TRUE(session.Select("Level07/Cannon1"));
    }
    void Slices(int count) {
        for (int i = 0; i < count; ++i) panel.Update(std::chrono::nanoseconds(0));
    }
    editor::EditSession session{assets};
    editor::CheckPanel panel{session, roots};
};

TEST_F(CheckPanelTest, ACancelledCheckLeavesTheEditorsWorldCurrentAndAsItWas) {
    const std::string before = Snapshot(*session.GetWorld());
    panel.Toggle();
    Slices(200);  // well into the first attempt: the level loaded, the ragdoll walking
    ASSERT_TRUE(panel.Running());
    EXPECT_GT(panel.Check()->GameTime(), 1.0);
    panel.Toggle();  // C again
    EXPECT_FALSE(panel.Running());
    EXPECT_EQ(panel.Check(), nullptr);
    EXPECT_EQ(engine::World::Current(), session.GetWorld());
    EXPECT_EQ(Snapshot(*session.GetWorld()), before);
    ASSERT_NE(session.Selected(), nullptr);
    EXPECT_EQ(session.Selected()->path, "Level07/Cannon1");
    EXPECT_FALSE(session.Doc().CanUndo());
}

TEST_F(CheckPanelTest, AnEditWhileACheckRunsStartsItAgainOnTheEditedLevel) {
    panel.Toggle();
    Slices(50);
    std::string error;
    ASSERT_TRUE(session.MoveSelected({1.5f, 3.5f, 0.f}, error)) << error;
    Slices(1);
    EXPECT_FALSE(panel.Running());
    EXPECT_TRUE(panel.RestartPending());
    // A drag in the inspector is an edit every frame (one undo step): the check waits for it to pause.
    const auto force = session.FieldPointer("Cannon", "m_cannonForce");
    ASSERT_TRUE(force);
    for (int i = 0; i < 2 * editor::CheckPanel::QUIET_UPDATES; ++i) {
        ASSERT_TRUE(session.ApplyEdit(*force, 7.5 + 0.1 * i, i > 0, error)) << error;
        Slices(1);
    }
    EXPECT_TRUE(panel.RestartPending());
    EXPECT_EQ(panel.Restarts(), 0);
    Slices(editor::CheckPanel::QUIET_UPDATES);
    EXPECT_FALSE(panel.RestartPending());
    EXPECT_EQ(panel.Restarts(), 1);
    ASSERT_TRUE(panel.Running());
    EXPECT_TRUE(panel.IsCurrent());
    EXPECT_LT(panel.Check()->GameTime(), 0.1);
    // The editor's level is as the edits with no check running build it, and they are two undo
    // steps: the move and the drag.
    const std::string edited = Snapshot(*session.GetWorld());
    panel.Cancel();
    session.Rebuild();
    EXPECT_EQ(Snapshot(*session.GetWorld()), edited);
    // Any rebuild of the editor's level, even with the document unchanged, disturbs a running check.
    panel.Toggle();
    Slices(50);
    session.Rebuild();
    Slices(1 + editor::CheckPanel::QUIET_UPDATES);
    EXPECT_EQ(panel.Restarts(), 2);
    EXPECT_LT(panel.Check()->GameTime(), 0.1);
    EXPECT_EQ(session.Selected()->path, "Level07/Cannon1");
    EXPECT_TRUE(session.Undo());
    EXPECT_TRUE(session.Doc().CanUndo());
    EXPECT_TRUE(session.Undo());
    EXPECT_FALSE(session.Doc().CanUndo());
}

TEST_F(CheckPanelTest, AFinishedCheckOfAnEditedLevelReadsAsForAnOlderVersionUntilUndone) {
    panel.Toggle();
    while (panel.Running()) panel.Update(std::chrono::seconds(10));
    ASSERT_NE(panel.Check(), nullptr);
    ASSERT_TRUE(panel.Check()->Report().finished);
    EXPECT_TRUE(panel.IsCurrent());

    std::string error;
    ASSERT_TRUE(session.MoveSelected({1.5f, 3.5f, 0.f}, error)) << error;
    panel.Update();
    EXPECT_FALSE(panel.IsCurrent());
    EXPECT_FALSE(panel.Running());  // not started again on its own
    EXPECT_EQ(panel.Restarts(), 0);
    ASSERT_TRUE(session.Undo());
    panel.Update();
    EXPECT_TRUE(panel.IsCurrent());

    // A reported cannon selects its object in the document.
    ASSERT_EQ(panel.Check()->Report().cannons.size(), 2u);
    EXPECT_TRUE(panel.SelectCannon(panel.Check()->Report().cannons[1]));  // Level07/Cannon2/Barrel
    EXPECT_EQ(session.Selected()->path, "Level07/Cannon2");

    // Another level open: its check is gone.
    ASSERT_TRUE(session.Open("Levels/Level06", error)) << error;
    panel.Update();
    EXPECT_EQ(panel.Check(), nullptr);
}

// The view rectangle the authoring view draws is the picture the game frames for the level on a
// phone held upright, edits included, with the ragdoll's failure margins round it.
TEST_F(LevelCheckTest, TheViewRectangleIsTheGamesFramingOfTheLevel) {
    editor::EditSession session(assets);
    std::string error;
    ASSERT_TRUE(session.Open("Levels/Level07", error)) << error;
    // Moved out past the usual framing, the first cannon makes the game frame a larger picture.
    ASSERT_TRUE(session.Select("Level07/Cannon1"));
    ASSERT_TRUE(session.MoveSelected({7.f, 2.f, 0.f}, error)) << error;
    editor::AuthoringView view(session);
    view.Prepare();
    const engine::Vec3 centre = view.gameViewCentre;
    const engine::Vec2 half = view.gameViewHalfSize;
    // Beside and below it, the lines past which the ragdoll fails: 4 to the left, 2 to the right,
    // 3 below.
    const auto overlay = view.BuildOverlay();
    auto hasLine = [&](const engine::Vec3& a, const engine::Vec3& b) {
        return std::any_of(overlay.lines.begin(), overlay.lines.end(), [&](const editor::OverlayLine& l) {
            return glm::length(l.from - a) < 1e-3f && glm::length(l.to - b) < 1e-3f;
        });
    };
    const float left = centre.x - half.x - 4.f, right = centre.x + half.x + 2.f, bottom = centre.y - half.y - 3.f;
    EXPECT_TRUE(hasLine({left, bottom, 0.f}, {right, bottom, 0.f}));
    EXPECT_TRUE(hasLine({left, centre.y + half.y, 0.f}, {left, bottom, 0.f}));
    EXPECT_TRUE(hasLine({right, bottom, 0.f}, {right, centre.y + half.y, 0.f}));

    engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
    auto solo = editor::SoloGame::Start(session.Doc(), "Levels/Level07", roots, error, true);
    ASSERT_TRUE(solo) << error;
    for (int i = 0; i < 3; ++i) solo->GetWorld().Frame(engine::testing::WorldFixture::FRAME);
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_GT(camera->m_orthographicSize, 10.5f) << "the moved cannon should widen the framing";
    EXPECT_NEAR(half.y, camera->m_orthographicSize, 1e-3f);
    EXPECT_NEAR(half.x, camera->m_orthographicSize * engine::Screen::DEFAULT_WIDTH / engine::Screen::DEFAULT_HEIGHT, 1e-3f);
    const engine::Vec3 at = camera->GetTransform().GetPosition();
    EXPECT_NEAR(centre.x, at.x, 1e-3f);
    EXPECT_NEAR(centre.y, at.y, 1e-3f);
    solo.reset();
    session.GetWorld()->MakeCurrent();
}

// Playing from the editor runs the game with the document's level as its only level, edits
// included, with managers of its own although the level opened in the editor has made stand-ins
// in the editor's world (a lone level asks for them).
TEST_F(LevelCheckTest, PlayingRunsTheDocumentsLevelAsTheGameDoes) {
    editor::EditSession session(assets);
    std::string error;
    ASSERT_TRUE(session.Open("Levels/Level07", error)) << error;
    ASSERT_TRUE(session.Doc().Apply("/objects/0/children/1/overrides/0/m_cannonForce", 9, error)) << error;
    auto solo = editor::SoloGame::Start(session.Doc(), "Levels/Level07", roots, error);
    ASSERT_TRUE(solo) << error;
    for (int i = 0; i < 5; ++i) solo->GetWorld().Frame(engine::testing::WorldFixture::FRAME);
    auto* levels = solo->GetWorld().FindObjectOfType<LevelManager>();
    ASSERT_NE(levels, nullptr);
    // The only authored level (the count reads one more: the entry that repeats the levels).
    ASSERT_LE(levels->LevelCount(), 2u);
    bool edited = false;
    for (std::size_t entry = 0; entry < levels->LevelCount(); ++entry)
        if (const auto level = levels->LevelTemplate(static_cast<int>(entry)))
            for (Cannon* c : level->GetRoot().GetComponentsInChildren<Cannon>(true)) edited |= c->m_cannonForce == 9.f;
    EXPECT_TRUE(edited);
    EXPECT_EQ(LevelManager::Instance(), levels);

    // One game at a time: a second one would reset the managers the first one runs on.
    std::string second;
    EXPECT_EQ(editor::SoloGame::Start(session.Doc(), "Levels/Level07", roots, second), nullptr);
    EXPECT_NE(second.find("still running"), std::string::npos) << second;
    solo->GetWorld().Frame(engine::testing::WorldFixture::FRAME);
    EXPECT_EQ(LevelManager::Instance(), levels);
    solo.reset();
    std::string again;
    EXPECT_NE(editor::SoloGame::Start(session.Doc(), "Levels/Level07", roots, again), nullptr) << again;
    session.GetWorld()->MakeCurrent();
}

}  // namespace
