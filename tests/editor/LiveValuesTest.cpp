// The registry's field writers give back, as a file would hold it, what the readers take; the
// inspector shows the live value of a field that the file leaves out.

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "editor/EditSession.h"
#include "editor/Inspector.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "tests/editor/EditorTestFiles.h"

namespace {

using editor::Document;
using editor::ShownValue;
using editor_test::EditorTest;
namespace fs = std::filesystem;

// Writes every field of a component, reads each value into a fresh one of its type and writes
// that again: the two writings are the same value.
void ExpectEveryFieldReadsBackAsWritten(const engine::TypeInfo& type, engine::Component& component, engine::LoadContext& context) {
    type.ForEachField([&](const engine::FieldInfo& field) {
        SCOPED_TRACE(type.name + "." + field.name);
        const engine::TypeInfo* owner = field.owner ? field.owner : &type;
        engine::Json written;
        field.write(owner->ObjectOf(&component), written);
        const std::shared_ptr<engine::Component> fresh = type.createComponent();
        const std::string error = field.read(written, owner->ObjectOf(fresh.get()), context);
        ASSERT_EQ(error, "") << written.dump();
        engine::Json again;
        field.write(owner->ObjectOf(fresh.get()), again);
        EXPECT_EQ(again, written);
    });
}

TEST_F(EditorTest, EveryFieldOfEveryComponentTypeIsWrittenAsItsReaderTakesIt) {
    engine::LoadContext context{&assets, "default values", {}};
    int types = 0;
    for (const engine::TypeInfo* type : engine::TypeRegistry::Get().All()) {
        if (!type->createComponent) continue;
        const std::shared_ptr<engine::Component> component = type->createComponent();
        ExpectEveryFieldReadsBackAsWritten(*type, *component, context);
        ++types;
    }
    EXPECT_GT(types, 30);

    // The components of a built level hold references, asset paths, enumerations and lists that
    // a default component leaves empty; references are written as paths the level's file uses.
    editor::EditSession session(assets);
    std::string error;
    ASSERT_TRUE(session.Open("Levels/Level07", error)) << error;
    engine::LoadContext level{&assets, "Levels/Level07", [&](std::string_view path) { return session.LiveObjectAt(std::string(path)); }};
    int fields = 0;
    std::function<void(engine::SceneObject&)> walk = [&](engine::SceneObject& object) {
        for (const auto& component : object.GetAllComponents()) {
            const engine::TypeInfo* type = engine::TypeRegistry::Get().Find(component->GetTypeName());
            if (!type || !type->createComponent) continue;
            ExpectEveryFieldReadsBackAsWritten(*type, *component, level);
            type->ForEachField([&](const engine::FieldInfo&) { ++fields; });
        }
        for (const auto& child : object.GetChildren()) walk(*child);
    };
    walk(*session.LiveObjectAt("Level07"));
    EXPECT_GT(fields, 200);
    // A reference inside a template copy is written as the level's path to it.
    EXPECT_EQ(session.LiveFieldValue("Level07/Cannon1/Barrel", "Cannon", 0, "m_cannonBody"), Document("Level07/Cannon1/Barrel"));
    EXPECT_EQ(session.LiveFieldValue("Level07/StartPlatform", "Recolour", 1, "m_location"), Document("STARTING_PLATFORM_COLOR"));
    EXPECT_EQ(session.LiveFieldValue("Level07/StartPlatform", "MeshRenderer", 0, "m_material"), Document("Materials/StartPlatform"));
}

// A field the file leaves out shows what the component has (greyed), not 0: the class default on
// a component of the object's own, the template's value, or the default below a template copy.
TEST_F(EditorTest, TheInspectorShowsTheLiveValueOfAFieldTheFileLeavesOut) {
    editor::EditSession session(assets);
    std::string error;
    ASSERT_TRUE(session.Open((fs::path(EDITOR_TEST_OWN_ASSET_DIR) / "EditorTest/MotionGuides.json").string(), error)) << error;
    ASSERT_TRUE(session.Select("Guides/Curve"));
    editor::Inspector inspector(session);
    const ShownValue steps = inspector.ComponentField(*session.Selected(), "components", 0, "m_stepsPerCurve");
    EXPECT_EQ(steps.source, ShownValue::Source::LIVE);
    EXPECT_EQ(steps.value, Document(10));
    const ShownValue points = inspector.ComponentField(*session.Selected(), "components", 0, "m_points");
    EXPECT_EQ(points.source, ShownValue::Source::DOCUMENT);
    EXPECT_EQ(points.value->size(), 4u);

    ASSERT_TRUE(session.Open("Levels/Level07", error)) << error;
    ASSERT_TRUE(session.Select("Level07/Cannon1"));
    const editor::DocumentObject cannon = *session.Selected();
    const struct {
        const char* object;
        const char* type;
        const char* field;
        ShownValue::Source source;
        Document value;
    } cases[] = {
        {"Barrel", "Cannon", "m_cannonForce", ShownValue::Source::DOCUMENT, 7.5},
        {"Barrel", "Cannon", "m_cannonBody", ShownValue::Source::TEMPLATE, "Cannon/Barrel"},
        {"Barrel", "RigidBody", "m_mass", ShownValue::Source::TEMPLATE, 20},
        {"Barrel", "RigidBody", "m_angularDrag", ShownValue::Source::LIVE, 0.05},
        {"Mount", "RigidBody", "m_drag", ShownValue::Source::LIVE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.object) + " " + c.type + "." + c.field);
        const ShownValue shown = inspector.TemplateField(cannon, c.object, c.type, 0, c.field);
        EXPECT_EQ(shown.source, c.source);
        EXPECT_EQ(shown.value, c.value);
    }
}

}  // namespace
