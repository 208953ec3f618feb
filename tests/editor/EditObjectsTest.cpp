// Adding, copying and removing objects, and dragging spline points: each is one undo step, and
// the saved file holds exactly that change in the house layout.

#include <string>

#include <gtest/gtest.h>

#include "editor/EditSession.h"
#include "editor/LevelDocument.h"
#include "engine/core/World.h"
#include "tests/editor/EditorTestFiles.h"

namespace {

using editor::Document;
using editor_test::EditorTest;
using editor_test::ReadText;
using editor_test::WriteText;

Document& Children(Document& level) { return level["objects"][0]["children"]; }

// Copies of a cannon and of a path: free names, an offset, references inside the copied path
// lead into the copy while the one to the cannon it moves stays; undo gives back the file as it
// was, redo and save write the two copies and nothing else.
TEST_F(EditorTest, CopiesGetFreeNamesTheirOwnReferencesAndSaveAsExactlyThatChange) {
    const auto file = Copy("Levels/Level07");
    const std::string original = ReadText(file);
    editor::EditSession session(assets);
    std::string error;
    ASSERT_TRUE(session.Open(file.string(), error)) << error;

    ASSERT_TRUE(session.Select("Level07/Cannon1"));
    ASSERT_TRUE(session.DuplicateSelected(error)) << error;
    ASSERT_NE(session.Selected(), nullptr);
    EXPECT_EQ(session.Selected()->path, "Level07/Cannon3");  // Cannon2 is taken
    ASSERT_TRUE(session.Select("Level07/Path2"));
    ASSERT_TRUE(session.DuplicateSelected(error)) << error;
    EXPECT_EQ(session.Selected()->path, "Level07/Path3");
    EXPECT_TRUE(session.BuildError().empty()) << session.BuildError();
    EXPECT_TRUE(session.Faults().empty()) << session.Faults().front().text;
    EXPECT_NE(session.GetWorld()->Find("Level07/Path3/Points/P1"), nullptr);
    EXPECT_NE(session.GetWorld()->Find("Level07/Cannon3/Barrel"), nullptr);

    ASSERT_TRUE(session.Undo());
    ASSERT_TRUE(session.Undo());
    EXPECT_FALSE(session.Doc().IsDirty());
    ASSERT_TRUE(session.Save(error)) << error;
    EXPECT_EQ(ReadText(file), original);

    ASSERT_TRUE(session.Redo());
    ASSERT_TRUE(session.Redo());
    ASSERT_TRUE(session.Save(error)) << error;
    Document expected = Document::parse(original);
    Document cannon = Children(expected)[1];
    cannon["name"] = "Cannon3";
    cannon["position"] = Document::parse("[2.68, 2.45, 0]");
    Document path = Children(expected)[3];
    Document pathCopy = Document::object();
    pathCopy["name"] = "Path3";
    pathCopy["position"] = Document::parse("[1, -1, 0]");  // a path without a position gets one after its name
    for (auto it = path.begin(); it != path.end(); ++it)
        if (it.key() != "name") pathCopy[it.key()] = it.value();
    auto& component = pathCopy["components"][0];
    component["m_pointsContainer"] = "Level07/Path3/Points";
    component["m_pathModel"] = "Level07/Path3/Segment";
    EXPECT_EQ(component["m_object"], "Level07/Cannon2");  // outside the copy: still the cannon it moves
    Children(expected).insert(Children(expected).begin() + 4, pathCopy);
    Children(expected).insert(Children(expected).begin() + 2, cannon);
    EXPECT_EQ(ReadText(file), editor::FormatHouseJson(expected));

    ASSERT_TRUE(session.Select("Level07"));
    EXPECT_FALSE(session.DuplicateSelected(error));
    EXPECT_NE(error.find("top object"), std::string::npos) << error;
}

// Deleting the cannon a path moves leaves the path's reference as written: the fault list names
// it, the level still builds (without the cannon), and undo brings both back.
TEST_F(EditorTest, DeletingAReferencedObjectIsOneStepAndItsReferencesShowAsFaults) {
    const auto file = Copy("Levels/Level07");
    const std::string original = ReadText(file);
    editor::EditSession session(assets);
    std::string error;
    ASSERT_TRUE(session.Open(file.string(), error)) << error;
    ASSERT_TRUE(session.Select("Level07"));
    EXPECT_FALSE(session.DeleteSelected(error));
    EXPECT_NE(error.find("Level07"), std::string::npos) << error;

    ASSERT_TRUE(session.Select("Level07/Cannon2"));
    ASSERT_TRUE(session.DeleteSelected(error)) << error;
    EXPECT_EQ(session.Selected(), nullptr);
    EXPECT_TRUE(session.BuildError().empty()) << session.BuildError();
    EXPECT_EQ(session.GetWorld()->Find("Level07/Cannon2"), nullptr);
    ASSERT_EQ(session.Faults().size(), 1u);
    const auto& fault = session.Faults().front();
    EXPECT_EQ(fault.objectPath, "Level07/Path2");
    EXPECT_NE(fault.text.find("ObjectPath.m_object"), std::string::npos) << fault.text;
    EXPECT_NE(fault.text.find("Level07/Cannon2"), std::string::npos) << fault.text;
    EXPECT_EQ(*session.Doc().Get("/objects/0/children/2/components/0/m_object"), "Level07/Cannon2");

    ASSERT_TRUE(session.Save(error)) << error;
    Document expected = Document::parse(original);
    Children(expected).erase(2);
    EXPECT_EQ(ReadText(file), editor::FormatHouseJson(expected));

    ASSERT_TRUE(session.Undo());
    EXPECT_TRUE(session.Faults().empty());
    EXPECT_NE(session.GetWorld()->Find("Level07/Cannon2"), nullptr);
    ASSERT_TRUE(session.Save(error)) << error;
    EXPECT_EQ(ReadText(file), original);

    // The last child of an object goes with its "children" key.
    ASSERT_TRUE(session.Select("Level07/Path2/Segment"));
    ASSERT_TRUE(session.DeleteSelected(error)) << error;
    ASSERT_TRUE(session.Select("Level07/Path2/Points/P0"));
    ASSERT_TRUE(session.DeleteSelected(error)) << error;
    ASSERT_TRUE(session.Select("Level07/Path2/Points/P1"));
    ASSERT_TRUE(session.DeleteSelected(error)) << error;
    EXPECT_FALSE(session.Doc().Get("/objects/0/children/3/children/0/children"));
}

// Templates are placed where the view looks, under the top object, as a template copy; a new
// path starts at the selected object and moves it.
TEST_F(EditorTest, ObjectsAddedFromTemplatesAndNewPathsAreOneUndoStepEach) {
    const auto file = Copy("Levels/Level07");
    const std::string original = ReadText(file);
    editor::EditSession session(assets);
    std::string error;
    ASSERT_TRUE(session.Open(file.string(), error)) << error;
    const auto templates = editor::LevelTemplates(assets);
    EXPECT_EQ(templates, (std::vector<std::string>{"Prefabs/Level/Cannon", "Prefabs/Level/Goal", "Prefabs/Level/PathSegment",
                                                   "Prefabs/Level/StartPlatform"}));  // not the starter level

    ASSERT_TRUE(session.AddFromTemplate("Prefabs/Level/Cannon", {2.f, 1.25f, 0.f}, error)) << error;
    EXPECT_EQ(session.Selected()->path, "Level07/Cannon3");
    EXPECT_EQ(*session.Doc().Get(session.Selected()->pointer),
              Document::parse(R"({"name": "Cannon3", "template": "Prefabs/Level/Cannon", "position": [2, 1.25, 0]})"));
    ASSERT_TRUE(session.AddFromTemplate("Prefabs/Level/Goal", {0.f, 0.f, 0.f}, error)) << error;
    EXPECT_EQ(session.Selected()->path, "Level07/Goal2");
    EXPECT_FALSE(session.AddFromTemplate("Prefabs/Level/NoSuchThing", {0.f, 0.f, 0.f}, error));
    EXPECT_NE(error.find("NoSuchThing"), std::string::npos) << error;

    ASSERT_TRUE(session.Select("Level07/Cannon1"));
    ASSERT_TRUE(session.AddPath({0.f, 0.f, 0.f}, error)) << error;
    EXPECT_EQ(session.Selected()->path, "Level07/Path3");
    EXPECT_TRUE(session.BuildError().empty()) << session.BuildError();
    EXPECT_TRUE(session.Faults().empty()) << session.Faults().front().text;
    const auto component = *session.Doc().Get(session.Selected()->pointer + "/components/0");
    EXPECT_EQ(component["m_object"], "Level07/Cannon1");
    EXPECT_EQ(component["m_pointsContainer"], "Level07/Path3/Points");
    EXPECT_EQ(*session.Doc().Get(session.Selected()->pointer + "/children/0/children/0/position"),
              Document::parse("[1.68, 3.45, 0]"));
    EXPECT_NE(session.GetWorld()->Find("Level07/Path3/Segment"), nullptr);

    for (int i = 0; i < 3; ++i) ASSERT_TRUE(session.Undo());
    EXPECT_FALSE(session.Undo());
    ASSERT_TRUE(session.Save(error)) << error;
    EXPECT_EQ(ReadText(file), original);
}

// Two curves joined at anchor 3, on an object moved and turned a quarter about z, so the pointer's
// level point has to be taken into the spline's own space.
constexpr const char* TWO_CURVES = R"({"objects": [{"name": "Curves", "children": [{"name": "Curve",
  "position": [1, 2, 0], "rotation": [0, 0, 90], "components": [{"type": "Spline",
  "m_points": [[0, 0, 0], [1, 1, 0], [2, 1, 0], [3, 0, 0], [4, -1, 0], [5, -1, 0], [6, 0, 0]],
  "m_modes": ["Free", "MODE", "Free"]}]}]}]})";

// Dragging a handle goes through the spline's own rules: with Mirrored the opposite handle is
// its reflection through the anchor, with Aligned it turns to the far side keeping its length;
// dragging the anchor takes both handles along. A drag of many steps is one undo step.
TEST_F(EditorTest, DraggingSplinePointsKeepsTheAnchorsModeInTheSavedPoints) {
    const struct {
        const char* mode;
        Document oppositeHandle;  // point 2 once point 4 is at (4.5, -2) in the spline's space
    } cases[] = {
        {"Mirrored", Document::parse("[1.5, 2, 0]")},
        // 1.414 (the file's three decimals of its first length, the square root of 2) from the
        // anchor, along (-0.6, 0.8): away from the dragged handle.
        {"Aligned", Document::parse("[2.152, 1.131, 0]")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        std::string text = TWO_CURVES;
        text.replace(text.find("MODE"), 4, c.mode);
        const auto file = dir / "Curves.json";
        const std::string original = editor::FormatHouseJson(Document::parse(text));
        WriteText(file, original);
        editor::EditSession session(assets);
        std::string error;
        ASSERT_TRUE(session.Open(file.string(), error)) << error;
        ASSERT_TRUE(session.BuildError().empty()) << session.BuildError();
        EXPECT_FALSE(session.PickSplinePoint({3.f, 6.f, 0.f}, 0.4f));  // only the selection's points
        ASSERT_TRUE(session.Select("Curves/Curve"));
        // Point 4 is at (4, -1) in the spline's space: (2, 6) in the level.
        EXPECT_EQ(session.PickSplinePoint({2.1f, 5.9f, 0.f}, 0.4f).value_or(-1), 4);
        ASSERT_TRUE(session.MoveSplinePoint(4, {2.5f, 5.f, 0.f}, false, error)) << error;
        ASSERT_TRUE(session.MoveSplinePoint(4, {3.f, 6.5f, 0.f}, true, error)) << error;  // (4.5, -2) in its space
        const auto points = *session.Doc().Get("/objects/0/children/0/components/0/m_points");
        EXPECT_EQ(points[4], Document::parse("[4.5, -2, 0]"));
        EXPECT_EQ(points[2], c.oppositeHandle);
        EXPECT_EQ(points[5], Document::parse("[5, -1, 0]"));
        ASSERT_TRUE(session.Save(error)) << error;
        Document expected = Document::parse(text);
        auto& saved = expected["objects"][0]["children"][0]["components"][0]["m_points"];
        saved[2] = c.oppositeHandle;
        saved[4] = Document::parse("[4.5, -2, 0]");
        EXPECT_EQ(ReadText(file), editor::FormatHouseJson(expected));

        ASSERT_TRUE(session.Undo());  // the whole drag
        ASSERT_TRUE(session.Save(error)) << error;
        EXPECT_EQ(ReadText(file), original);

        // The anchor at (3, 0), which is (1, 5) in the level, moved by one along the level's y.
        ASSERT_TRUE(session.MoveSplinePoint(3, {1.f, 6.f, 0.f}, false, error)) << error;
        const auto moved = *session.Doc().Get("/objects/0/children/0/components/0/m_points");
        EXPECT_EQ(moved[2], Document::parse("[3, 1, 0]"));
        EXPECT_EQ(moved[3], Document::parse("[4, 0, 0]"));
        EXPECT_EQ(moved[4], Document::parse("[5, -1, 0]"));
        EXPECT_FALSE(session.MoveSplinePoint(7, {0.f, 0.f, 0.f}, false, error));
    }
}

// A field of a template's component that the copy does not override yet: the edit adds the
// override entry (after the others, "object" first as the files have it), a drag is one undo step,
// and undoing it gives back the file byte for byte.
TEST_F(EditorTest, AnInspectorEditAddsTheOverrideEntryAndUndoRemovesIt) {
    const auto file = Copy("Levels/Level07");
    const std::string original = ReadText(file);
    editor::EditSession session(assets);
    std::string error;
    ASSERT_TRUE(session.Open(file.string(), error)) << error;

    ASSERT_TRUE(session.Select("Level07/Goal"));  // no overrides at all yet
    ASSERT_TRUE(session.SetOverrideField("", "BoxCollider", "m_size", Document::parse("[2.8, 0.5, 2]"), false, error)) << error;
    ASSERT_TRUE(session.SetOverrideField("", "BoxCollider", "m_size", Document::parse("[3, 0.5, 2]"), true, error)) << error;
    ASSERT_TRUE(session.Select("Level07/Cannon1"));
    ASSERT_TRUE(session.SetOverrideField("Barrel", "RigidBody", "m_mass", 25, false, error)) << error;
    ASSERT_TRUE(session.SetOverrideField("Barrel", "Cannon", "m_cannonForce", 8, false, error)) << error;  // the entry it has
    EXPECT_TRUE(session.BuildError().empty()) << session.BuildError();
    ASSERT_TRUE(session.Save(error)) << error;

    Document expected = Document::parse(original);
    Children(expected)[4]["overrides"] = Document::parse(R"([{"type": "BoxCollider", "m_size": [3, 0.5, 2]}])");
    auto& cannon = Children(expected)[1]["overrides"];
    cannon[0]["m_cannonForce"] = 8;
    cannon.push_back(Document::parse(R"({"object": "Barrel", "type": "RigidBody", "m_mass": 25})"));
    EXPECT_EQ(ReadText(file), editor::FormatHouseJson(expected));

    for (int i = 0; i < 3; ++i) ASSERT_TRUE(session.Undo());
    EXPECT_FALSE(session.Undo());  // the Goal's drag was one step
    ASSERT_TRUE(session.Save(error)) << error;
    EXPECT_EQ(ReadText(file), original);

    ASSERT_TRUE(session.Select("Level07/Path2"));
    EXPECT_FALSE(session.SetOverrideField("", "ObjectPath", "m_speed", 2, false, error));  // not a template copy
}

}  // namespace
