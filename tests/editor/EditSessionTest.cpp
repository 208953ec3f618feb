// The authoring view's document and editing session: saving keeps the file as authored, and an
// edit writes exactly that change.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "editor/EditSession.h"
#include "editor/LevelDocument.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "host/Modules.h"
#include "tests/editor/EditorTestFiles.h"

namespace {

namespace fs = std::filesystem;
using editor_test::EditorTest;
using editor_test::ReadText;
using editor_test::WriteText;

// The level files and the templates levels are made of are laid out as tools/format_json.py
// writes them, so the editor's own layout must give back the same bytes, and an edit is a small
// diff; every scene and template also goes through a whole open-and-save with no edit.
TEST_F(EditorTest, EveryAuthoredFileSavesByteIdenticalWithNoEdit) {
    int opened = 0;
    for (const auto& entry : fs::recursive_directory_iterator(EDITOR_TEST_ASSET_DIR)) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().string());
        const std::string original = ReadText(entry.path());
        const auto parsed = editor::Document::parse(original, nullptr, false);
        ASSERT_FALSE(parsed.is_discarded());
        const std::string relative = fs::relative(entry.path(), EDITOR_TEST_ASSET_DIR).generic_string();
        if (relative.starts_with("Levels/") || relative.starts_with("Prefabs/Level/") || relative.starts_with("Palettes/")) {
            EXPECT_EQ(editor::FormatHouseJson(parsed), original);
        }
        if (!parsed.is_object() || !parsed.contains("objects")) continue;

        const fs::path copy = dir / "copy.json";
        fs::copy_file(entry.path(), copy, fs::copy_options::overwrite_existing);
        editor::LevelDocument document;
        std::string error;
        ASSERT_TRUE(document.Load(copy, error)) << error;
        EXPECT_FALSE(document.IsDirty());
        ASSERT_TRUE(document.Save(error)) << error;
        EXPECT_EQ(ReadText(copy), original);
        ++opened;
    }
    EXPECT_GT(opened, 20);  // the levels and templates were really among them
}

TEST_F(EditorTest, AScriptedEditWritesExactlyThatChange) {
    const fs::path file = Copy("Levels/Level07");
    const std::string original = ReadText(file);
    editor::EditSession session(assets);
    std::string error;
    ASSERT_TRUE(session.Open(file.string(), error)) << error;
    ASSERT_TRUE(session.BuildError().empty()) << session.BuildError();

    ASSERT_TRUE(session.Select("Level07/Cannon1"));
    ASSERT_NE(session.LiveObject(*session.Selected()), nullptr);
    EXPECT_FALSE(session.Doc().IsDirty());
    ASSERT_TRUE(session.MoveSelected({2.f, 3.5f, 0.f}, error)) << error;
    EXPECT_TRUE(session.Doc().IsDirty());
    EXPECT_NE(session.Title().find('*'), std::string::npos);
    // The world is rebuilt from the document: the live cannon stands where it was moved.
    const engine::Vec3 moved = session.LiveObject(*session.Selected())->GetTransform().GetLocalPosition();
    EXPECT_FLOAT_EQ(moved.x, 2.f);
    EXPECT_FLOAT_EQ(moved.y, 3.5f);

    ASSERT_TRUE(session.SetField("Cannon", "m_cannonForce", 9, error)) << error;
    ASSERT_TRUE(session.Undo());
    EXPECT_EQ(*session.Doc().Get(*session.FieldPointer("Cannon", "m_cannonForce")), 7.5);
    ASSERT_TRUE(session.Redo());
    EXPECT_FALSE(session.Redo());
    ASSERT_TRUE(session.Save(error)) << error;
    EXPECT_FALSE(session.Doc().IsDirty());
    EXPECT_EQ(session.Title().find('*'), std::string::npos);

    std::string expected = original;
    const std::string oldPosition = "\"position\": [1.68, 3.45, 0]", oldForce = "\"m_cannonForce\": 7.5,";
    ASSERT_NE(expected.find(oldPosition), std::string::npos);
    expected.replace(expected.find(oldPosition), oldPosition.size(), "\"position\": [2, 3.5, 0]");
    expected.replace(expected.find(oldForce), oldForce.size(), "\"m_cannonForce\": 9,");
    EXPECT_EQ(ReadText(file), expected);

    // Undoing back to the saved state and past it shows as unsaved again.
    ASSERT_TRUE(session.Undo());
    EXPECT_TRUE(session.Doc().IsDirty());
    ASSERT_TRUE(session.Redo());
    EXPECT_FALSE(session.Doc().IsDirty());
}

TEST_F(EditorTest, SnappingAndPickingFollowTheLiveObjects) {
    editor::EditSession session(assets);
    std::string error;
    ASSERT_TRUE(session.Open("Levels/Level07", error)) << error;
    EXPECT_EQ(session.PickAt({1.6f, 3.4f, 0.f}, 1.f).value_or(""), "Level07/Cannon1");
    EXPECT_FALSE(session.PickAt({40.f, 40.f, 0.f}, 1.f));
    ASSERT_TRUE(session.Select("Level07/Goal"));
    session.snapToGrid = true;
    ASSERT_TRUE(session.MoveSelected({-3.3f, -7.9f, 0.f}, error)) << error;
    EXPECT_EQ(*session.Doc().Get(session.Selected()->pointer + "/position"), editor::Document::parse("[-3.5, -8, 0]"));
    EXPECT_FALSE(session.SetField("Cannon", "m_cannonForce", 1, error));  // the goal has no cannon
    ASSERT_TRUE(session.Select("Level07/Cannon1"));
    ASSERT_TRUE(session.RotateSelected(-150.f, error)) << error;  // from -36.25: past -180, so it wraps
    EXPECT_EQ(*session.Doc().Get(session.Selected()->pointer + "/rotation"), editor::Document::parse("[0, 0, 173.75]"));
    // The turn dot snaps to 15 degrees while snapping is on.
    ASSERT_TRUE(session.SetSelectedAngle(-37.f, error)) << error;
    EXPECT_EQ(*session.Doc().Get(session.Selected()->pointer + "/rotation"), editor::Document::parse("[0, 0, -30]"));
    EXPECT_FALSE(error.empty());
}

// An edit that breaks the level (a template that does not exist) is reported by name, the view
// keeps the last good build, and undoing it mends the level.
TEST_F(EditorTest, AnEditThatBreaksTheBuildIsReportedAndUndone) {
    const fs::path file = Copy("Levels/Level07");
    editor::EditSession session(assets);
    std::string error;
    ASSERT_TRUE(session.Open(file.string(), error)) << error;
    ASSERT_TRUE(session.Select("Level07/Cannon1"));
    engine::World* good = session.GetWorld();
    ASSERT_TRUE(session.ApplyEdit(session.Selected()->pointer + "/template", "Prefabs/Level/NoSuchCannon", false, error));
    EXPECT_NE(session.BuildError().find("NoSuchCannon"), std::string::npos) << session.BuildError();
    EXPECT_NE(session.BuildError().find("Level07"), std::string::npos) << session.BuildError();
    EXPECT_EQ(session.GetWorld(), good);
    ASSERT_TRUE(session.Undo());
    EXPECT_TRUE(session.BuildError().empty()) << session.BuildError();
    EXPECT_NE(session.LiveObject(*session.Selected()), nullptr);
}

// A new level starts from the starter template under its own name, and its first save writes it.
TEST_F(EditorTest, ANewLevelStartsFromTheStarterAndSavesUnderItsName) {
    editor::EditSession session(assets);
    std::string error;
    const fs::path file = dir / "Level99.json";
    ASSERT_TRUE(session.OpenNew("Prefabs/Level/StarterLevel", file, error)) << error;
    EXPECT_TRUE(session.BuildError().empty()) << session.BuildError();
    EXPECT_TRUE(session.Doc().IsDirty());
    EXPECT_TRUE(session.Select("Level99/Cannon1"));
    EXPECT_NE(session.GetWorld()->Find("Level99/StartPlatform"), nullptr);
    ASSERT_TRUE(session.Save(error)) << error;
    const std::string text = ReadText(file);
    EXPECT_NE(text.find("\"m_startPlatform\": \"Level99/StartPlatform\""), std::string::npos) << text;
    EXPECT_EQ(text.find("StarterLevel"), std::string::npos);
    EXPECT_EQ(editor::FormatHouseJson(editor::Document::parse(text)), text);
    EXPECT_FALSE(session.OpenNew("Prefabs/Level/StarterLevel", file, error));  // never over a file
    const auto levels = editor::LevelList(assets);
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.front(), "Levels/Level01");
}

// The engine's validation runs on every build; each fault can select the object it names.
TEST_F(EditorTest, ValidationFaultsAreListedAndSelectTheirObject) {
    const fs::path file = Copy("Levels/Level07");
    editor::EditSession session(assets);
    std::string error;
    ASSERT_TRUE(session.Open(file.string(), error)) << error;
    EXPECT_TRUE(session.Faults().empty()) << session.Faults().front().text;
    ASSERT_TRUE(session.Select("Level07/Cannon1"));
    ASSERT_TRUE(session.SetField("Cannon", "m_cannonForce", 1e38, error)) << error;
    ASSERT_FALSE(session.Faults().empty());
    const auto fault = session.Faults().front();
    EXPECT_NE(fault.text.find("m_cannonForce"), std::string::npos) << fault.text;
    session.ClearSelection();
    ASSERT_TRUE(session.SelectFaultObject(fault));
    EXPECT_EQ(session.Selected()->path, "Level07/Cannon1");
    ASSERT_TRUE(session.Undo());
    EXPECT_TRUE(session.Faults().empty());
}

// A file that does not parse is never opened, so it cannot be overwritten.
TEST_F(EditorTest, AFileThatDoesNotParseIsNotOpened) {
    const fs::path file = dir / "Broken.json";
    WriteText(file, "{ \"objects\": [ { \"name\": ");
    editor::LevelDocument document;
    std::string error;
    EXPECT_FALSE(document.Load(file, error));
    EXPECT_NE(error.find("Broken.json"), std::string::npos);
    EXPECT_EQ(ReadText(file), "{ \"objects\": [ { \"name\": ");
}

}  // namespace
