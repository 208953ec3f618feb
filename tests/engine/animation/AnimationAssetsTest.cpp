/*
 * Loads animation clips and controllers from JSON and checks the objects built from them, the
 * errors for faulty files, and the lookup of animated properties by name. The fixture registers
 * the types and makes its temporary folder an asset root; a test then writes its files there and
 * loads them by path, so writing has to come first. One test goes on to simulate two copies of a
 * template, with a probe component counting the calls that a clip event makes. The property test
 * works on the shared registry alone and needs no files.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "engine/animation/AnimatedProperty.h"
#include "engine/animation/AnimationController.h"
#include "engine/animation/AnimationControllerAsset.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/testing/WorldFixture.h"

namespace engine {
namespace {

// Counts the calls a clip event makes. Describe publishes the method under the string that the
// clip's JSON gives as its "operation", so the two spellings must agree.
class FiringProbe : public Component {
public:
    static void Describe(TypeBuilder<FiringProbe>& t) { t.Operation("OnCannonFired", &FiringProbe::OnCannonFired); }
    void OnCannonFired() { ++fired; }
    int fired = 0;
};

class AnimationAssets : public ::testing::Test {
protected:
    // Files name their types by string, so the registrations have to precede any load. The fixture
    // is built anew for each test while the registry is shared, so the same registrations are
    // repeated in one process.
    AnimationAssets() {
        RegisterAnimationTypes();
        TypeRegistry::Get().Register<FiringProbe>("FiringProbe");
        f.assets.AddRoot(f.TempDir());
    }
    // Takes the asset path without its extension, as Load does, and adds ".json" itself. The
    // stream is a temporary, so the text is flushed and the file closed by the end of the
    // statement, before a load can follow.
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((f.TempDir() / path).parent_path());
        std::ofstream(f.TempDir() / (path + ".json")) << text;
    }
    testing::WorldFixture f;
};

TEST_F(AnimationAssets, LoadsAClipAndAControllerThatUsesIt) {
    // Two things are left for the loader to work out: no m_length is given, and the events stand
    // out of order, 0.5 before 0.25.
    Write("Anim/Fire", R"({ "type": "AnimationClip", "m_loop": true,
        "m_curves": [ { "path": "Barrel", "property": "localPosition.y",
                        "curve": { "keys": [ { "time": 0, "value": 0 }, { "time": 0.75, "value": -1 } ] } } ],
        "m_events": [ { "time": 0.5, "operation": "B" }, { "time": 0.25, "operation": "A" } ] })");
    // The default is the second state, so index 1 shows that the name was looked up rather than
    // the first state taken. The transition leaves out "from", which is accepted and kept as an
    // empty name.
    Write("Anim/Cannon", R"({ "type": "AnimationControllerAsset",
        "m_parameters": [ { "name": "Armed", "defaultValue": true } ],
        "m_states": [ { "name": "Idle" }, { "name": "BarrelFire", "clip": "Anim/Fire", "speed": 2 } ],
        "m_defaultState": "BarrelFire",
        "m_transitions": [ { "to": "Idle", "conditions": [ { "parameter": "Armed", "value": false } ] } ] })");
    auto controller = f.assets.Load<AnimationControllerAsset>("Anim/Cannon");
    ASSERT_TRUE(controller.Ok()) << controller.ErrorText();
    const AnimationControllerAsset& c = *controller.Value();
    ASSERT_EQ(c.GetStates().size(), 2u);
    EXPECT_EQ(c.GetDefaultStateIndex(), 1);
    EXPECT_EQ(c.GetStates()[1].speed, 2.f);
    // A state without a clip is valid and holds null, so code that reads a state's clip has to
    // allow for it.
    EXPECT_EQ(c.GetStates()[0].clip, nullptr);
    const auto& clip = c.GetStates()[1].clip;
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->IsLooping());
    EXPECT_FLOAT_EQ(clip->GetLength(), 0.75f);  // the last key, with no length given
    ASSERT_EQ(clip->GetEvents().size(), 2u);
    EXPECT_EQ(clip->GetEvents()[0].operation, "A");  // sorted by time
    EXPECT_TRUE(c.GetTransitions()[0].from.empty());
}

// The whole authored path: copies of a template whose controller plays a clip that moves a
// child and calls an operation on the animated object at its firing moment.
TEST_F(AnimationAssets, AnAuthoredControllerPlaysItsClipAndCallsTheEventOperation) {
    // The curve is a bare array of keys here, where the test above wraps it in an object with
    // "keys"; the loader takes both forms.
    Write("Anim/BarrelFire", R"({ "type": "AnimationClip", "m_length": 0.5,
        "m_curves": [ { "path": "Barrel", "property": "localPosition.y",
                        "curve": [ { "time": 0, "value": 0 }, { "time": 0.5, "value": -1 } ] } ],
        "m_events": [ { "time": 0.25, "operation": "OnCannonFired" } ] })");
    Write("Anim/Cannon", R"({ "type": "AnimationControllerAsset",
        "m_parameters": [ { "name": "Loaded", "defaultValue": true } ],
        "m_states": [ { "name": "Idle" }, { "name": "BarrelFire", "clip": "Anim/BarrelFire" } ] })");
    // The curve's path "Barrel" is relative to the object that carries the controller, so the
    // child's name here has to match it.
    Write("Prefabs/Cannon", R"({ "objects": [ { "name": "Cannon", "components": [
        { "type": "FiringProbe" }, { "type": "AnimationController", "m_controller": "Anim/Cannon" } ],
        "children": [ { "name": "Barrel", "position": [0, 0, 0] } ] } ] })");
    auto cannonTemplate = f.assets.LoadTemplate("Prefabs/Cannon");
    ASSERT_TRUE(cannonTemplate.Ok()) << cannonTemplate.ErrorText();
    SceneObject* fired = f.world.Instantiate(*cannonTemplate.Value());
    SceneObject* idle = f.world.Instantiate(*cannonTemplate.Value());
    auto* controller = fired->GetComponent<AnimationController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetCurrentStateName(), "Idle");  // the first state without a default named
    EXPECT_TRUE(controller->GetBool("Loaded"));

    // The event lies at 0.25 s: 0.2 s stops short of it and 0.3 s is past it. The last second runs
    // beyond the clip's 0.5 s end, where the pose is held and the event does not come round again.
    controller->Play("BarrelFire");
    f.Simulate(0.2);
    EXPECT_EQ(fired->GetComponent<FiringProbe>()->fired, 0);
    f.Simulate(0.1);
    EXPECT_EQ(fired->GetComponent<FiringProbe>()->fired, 1);
    f.Simulate(1.0);
    EXPECT_EQ(fired->GetComponent<FiringProbe>()->fired, 1);
    EXPECT_NEAR(fired->GetTransform().Find("Barrel")->GetLocalPosition().y, -1.f, 1e-5f);
    // The other copy animates its own barrel only.
    EXPECT_EQ(idle->GetComponent<FiringProbe>()->fired, 0);
    EXPECT_EQ(idle->GetTransform().Find("Barrel")->GetLocalPosition().y, 0.f);
    EXPECT_EQ(idle->GetComponent<AnimationController>()->GetCurrentStateName(), "Idle");
}

// Loads each faulty file through the base type DataAsset, so one loop serves clips and controllers
// alike. The expected text is searched for as a substring, which lets a row give just the part of
// the message that matters.
TEST_F(AnimationAssets, BadFilesNameTheFieldAtFault) {
    struct Row {
        const char* file;
        const char* error;
    };
    // The misspelt m_lenght is deliberate: an unknown field is an error, not something to skip. In
    // the last row the fault is a clip that does not exist, so the message has to carry that
    // clip's path.
    const Row rows[] = {
        {R"({ "type": "AnimationClip", "m_events": [ { "time": 1 } ] })", "m_events[0].operation: missing"},
        {R"({ "type": "AnimationClip", "m_events": [ { "time": -1, "operation": "X" } ] })", "m_events[0].time"},
        {R"({ "type": "AnimationClip", "m_curves": [ { "path": "A" } ] })", "m_curves[0].property: missing"},
        {R"({ "type": "AnimationClip", "m_lenght": 1 })", "m_lenght: no such field"},
        {R"({ "type": "AnimationControllerAsset", "m_states": [ { "name": "A" } ], "m_defaultState": "B" })",
         "m_defaultState: no state named \"B\""},
        {R"({ "type": "AnimationControllerAsset", "m_states": [ { "name": "A" }, { "name": "A" } ] })",
         "m_states[1].name"},
        {R"({ "type": "AnimationControllerAsset", "m_states": [ { "name": "A" } ],
              "m_transitions": [ { "from": "A", "to": "C", "hasExitTime": true } ] })",
         "m_transitions[0].to: no state named \"C\""},
        {R"({ "type": "AnimationControllerAsset", "m_states": [ { "name": "A" }, { "name": "B" } ],
              "m_transitions": [ { "from": "A", "to": "B" } ] })",
         "m_transitions[0]: a transition needs a condition or an exit time"},
        {R"({ "type": "AnimationControllerAsset", "m_states": [ { "name": "A" }, { "name": "B" } ],
              "m_transitions": [ { "from": "A", "to": "B", "conditions": [ { "parameter": "Walking" } ] } ] })",
         "m_transitions[0].conditions[0].parameter: no parameter named \"Walking\""},
        {R"({ "type": "AnimationControllerAsset", "m_states": [ { "name": "A", "clip": "Anim/Missing" } ] })",
         "Anim/Missing"},
    };
    int n = 0;
    for (const Row& row : rows) {
        // A fresh path for each row, Bad/File0 onwards, keeps one row's load from being answered
        // by another's file.
        std::string path = "Bad/File" + std::to_string(n++);
        Write(path, row.file);
        auto loaded = f.assets.Load<DataAsset>(path);
        ASSERT_FALSE(loaded.Ok()) << row.file;
        EXPECT_NE(loaded.ErrorText().find(row.error), std::string::npos) << loaded.ErrorText();
        EXPECT_NE(loaded.ErrorText().find(path), std::string::npos) << loaded.ErrorText();
    }
}

TEST(AnimatedProperties, ResolvesComponentsOfRegisteredProperties) {
    auto y = AnimatedProperties::Resolve("localPosition.y");
    ASSERT_TRUE(y);
    EXPECT_EQ(y->property->name, "localPosition");
    // Components count from 0, so y is 1. A property of a single float, such as "active", is named
    // without a suffix.
    EXPECT_EQ(y->component, 1);
    auto active = AnimatedProperties::Resolve("active");
    ASSERT_TRUE(active);
    EXPECT_EQ(active->property->componentCount, 1);
    EXPECT_FALSE(AnimatedProperties::Resolve("localPosition"));    // a whole vector is not one float
    EXPECT_FALSE(AnimatedProperties::Resolve("localPosition.w"));  // it has three components
    EXPECT_FALSE(AnimatedProperties::Resolve("localScale.q"));
    EXPECT_FALSE(AnimatedProperties::Resolve("colour.r"));

    // A one-float property with a dotted name, as other folders register theirs.
    static float stored = 0.f;  // the registry outlives this test
    // The dot belongs to the name here, so "testRect.x" has to be found whole and not split into a
    // property "testRect" and its component x.
    AnimatedProperties::RegisterFloat(
        "testRect.x", [](const SceneObject&) { return stored; }, [](SceneObject&, float v) { stored = v; });
    auto rect = AnimatedProperties::Resolve("testRect.x");
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->property->name, "testRect.x");
    SceneObject o("o");
    float v = 4.f;
    // The setter takes a pointer to as many floats as the property has components; one is enough
    // here.
    rect->property->set(o, &v);
    EXPECT_EQ(stored, 4.f);
}

}  // namespace
}  // namespace engine
