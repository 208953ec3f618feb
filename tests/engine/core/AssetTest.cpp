/*
 * Turns authored JSON into scene objects and checks the outcome: copies of templates, overrides on
 * an instance, the wording of load errors, path limits and action lists. A test uses assets under
 * TEST_ASSET_DIR or writes its own text through the fixture, loads it, and inspects the objects or
 * the error. LoadSceneDescription hands back the root objects, held by shared pointers in its
 * result, whereas LoadScene and Instantiate work on the fixture's world.
 */
#include <fstream>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Probe.h"
#include "engine/core/ActionList.h"
#include "engine/core/detail/FieldTraits.h"
#include "engine/testing/WorldFixture.h"

namespace engine::testing {
namespace {

class Assets : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterProbe();
        f.assets.AddRoot(TEST_ASSET_DIR);
    }
    // Writes an asset file under a temporary root; returns its asset path.
    std::string Write(const std::string& path, const std::string& text) {
        auto file = f.TempDir() / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
        // The temporary root is added with the first Write and only once, after TEST_ASSET_DIR; a
        // test that writes nothing searches the one folder alone.
        if (!rootAdded) f.assets.AddRoot(f.TempDir());
        rootAdded = true;
        return path;
    }
    WorldFixture f;
    bool rootAdded = false;
};

TEST_F(Assets, ACopyOfATemplatePointsInnerReferencesAtTheCopy) {
    auto tmpl = f.assets.LoadTemplate("Test/Pair");
    ASSERT_TRUE(tmpl.Ok()) << tmpl.ErrorText();
    // Two copies are made because one could not show a mix-up: with a and b side by side, a
    // partner that pointed into the template or into the other copy would fail one of the address
    // checks below.
    SceneObject* a = f.world.Instantiate(*tmpl.Value());
    SceneObject* b = f.world.Instantiate(*tmpl.Value(), Vec3(10, 0, 0), Quat(1, 0, 0, 0));
    auto* pa = a->GetComponent<Probe>();
    auto* pb = b->GetComponent<Probe>();
    ASSERT_TRUE(pa && pb);
    EXPECT_EQ(pa->m_partner.Get(), &a->GetTransform().Find("Other")->GetObject());
    EXPECT_EQ(pb->m_partner.Get(), &b->GetTransform().Find("Other")->GetObject());
    EXPECT_EQ(pa->m_count, 2);
    EXPECT_EQ(a->GetTag(), "Player");
    EXPECT_TRUE(Near(b->GetTransform().GetPosition(), {10, 0, 0}));
    auto* other = a->GetTransform().Find("Other")->GetObject().GetComponent<Probe>();
    EXPECT_FALSE(other->IsEnabled());
    EXPECT_TRUE(Near(other->GetTransform().GetLocalPosition(), {1, 2, 3}));
    // The template itself is untouched and shared.
    EXPECT_EQ(f.assets.LoadTemplate("Test/Pair").Value().get(), tmpl.Value().get());
}

TEST_F(Assets, ACopyOfALiveObjectKeepsOutsideReferences) {
    auto* outside = f.world.CreateObject("Outside");
    auto* original = f.world.CreateObject("Original");
    auto* p = original->AddComponent<Probe>();
    // The partner lies outside the tree being copied and has no counterpart in the copy, so the
    // reference is carried over as it is.
    p->m_partner = outside->GetRef();
    SceneObject* copy = f.world.Instantiate(*original);
    EXPECT_EQ(copy->GetComponent<Probe>()->m_partner.Get(), outside);
}

TEST_F(Assets, ATemplateInstanceInASceneTakesItsOverrides) {
    auto roots = f.assets.LoadSceneDescription("Test/Level");
    ASSERT_TRUE(roots.Ok()) << roots.ErrorText();
    ASSERT_EQ(roots.Value().size(), 2u);
    SceneObject& first = *roots.Value()[1];
    EXPECT_EQ(first.GetName(), "First");
    EXPECT_EQ(first.GetComponent<Probe>()->m_count, 7);
    EXPECT_EQ(first.GetComponent<Probe>()->m_partner.Get(), &first.GetTransform().Find("Other")->GetObject());
    // An override may point out of the instance: the partner of the inner object is the first root
    // of the scene, not a part of the instance.
    EXPECT_EQ(first.GetTransform().Find("Other")->GetObject().GetComponent<Probe>()->m_partner.Get(),
              roots.Value()[0].get());
    EXPECT_TRUE(Near(first.GetTransform().GetLocalPosition(), {5, 0, 0}));
}

TEST_F(Assets, LoaderErrorsNameTheFileTheObjectTheComponentAndTheField) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {R"({"objects":[{"name":"Cannon","children":[{"name":"Barrel","components":[{"type":"Probe","m_count":"x"}]}]}]})",
         "Bad.json: Cannon/Barrel: Probe.m_count: expected a whole number, found the text \"x\""},
        {R"({"objects":[{"name":"A","components":[{"type":"Probe","m_nope":1}]}]})", "Bad.json: A: Probe.m_nope: no such field"},
        {R"({"objects":[{"name":"A","components":[{"type":"Missing"}]}]})", "Bad.json: A: Missing: unknown component type"},
        {R"({"objects":[{"name":"A","components":[{"type":"Probe","m_partner":"A/Nobody"}]}]})",
         "Bad.json: A: Probe.m_partner: no object \"A/Nobody\" in this file"},
        {R"({"objects":[{"name":"A","position":[1,2]}]})", "Bad.json: A: position: expected a list of 3 numbers"},
        {R"({"objects":[{"name":"A","layer":"NoSuchLayer"}]})", "Bad.json: A: layer: unknown layer"},
        {R"({"objects":[{"name":"A","template":"Test/Absent"}]})", "Bad.json: A: template: asset \"Test/Absent\" not found"},
        {R"({"objects":[{"name":"A","colour":1}]})", "Bad.json: A: colour: unknown key"},
        {R"({"objects":[{"name":"A",}]})", "Bad.json: line 1, column 25: objects[0]: syntax error"},
        {R"({"things":[]})", "Bad.json: expected an object with an \"objects\" list"},
    };
    for (auto& c : cases) {
        Write("Bad", c.text);
        auto roots = f.assets.LoadSceneDescription("Bad");
        ASSERT_FALSE(roots.Ok()) << c.text;
        EXPECT_NE(roots.ErrorText().find(c.expected), std::string::npos)
            << "for " << c.text << "\n got: " << roots.ErrorText();
    }
}

TEST_F(Assets, AFailedSceneLoadLeavesTheWorldAsItWas) {
    // The valid object A comes before the faulty B (1.5 is not whole), so a loader that added
    // objects to the world while reading would leave A behind.
    Write("Broken", R"({"objects":[{"name":"A"},{"name":"B","components":[{"type":"Probe","m_count":1.5}]}]})");
    auto* existing = f.world.CreateObject("Existing");
    LogCapture log;
    EXPECT_FALSE(f.world.LoadScene("Broken"));
    // The frame is run to its end so that anything the failed load might have queued would take
    // effect before the world is checked.
    f.Step();
    EXPECT_EQ(f.world.Find("Existing"), existing);
    EXPECT_EQ(f.world.Find("A"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "Probe.m_count: expected a whole number"));
}

TEST_F(Assets, ATemplateReferringToItselfIsRefused) {
    // The file names itself as template, so expanding it without a check would load Loop inside
    // Loop without end.
    Write("Loop", R"({"objects":[{"name":"L","template":"Loop"}]})");
    auto t = f.assets.LoadTemplate("Loop");
    ASSERT_FALSE(t.Ok());
    EXPECT_NE(t.ErrorText().find("refers to itself"), std::string::npos);
}

TEST_F(Assets, AssetPathsStayInsideTheRoots) {
    // Both ways out of the roots, climbing with ".." and an absolute path, give an empty optional.
    EXPECT_FALSE(f.assets.Resolve("../CMakeLists", {".txt"}).has_value());
    EXPECT_FALSE(f.assets.Resolve("/etc/passwd", {""}).has_value());
}

TEST_F(Assets, ActionListsCallOperationsInOrder) {
    Write("Actions", R"({"objects":[
        {"name":"Target","components":[{"type":"Probe","m_label":"t"}]},
        {"name":"Button","components":[{"type":"Probe","m_label":"b"}]}]})");
    auto roots = f.assets.LoadSceneDescription("Actions");
    ASSERT_TRUE(roots.Ok()) << roots.ErrorText();
    LoadContext ctx;
    // Takes the loader's part in finding targets, matching names of root objects only. It returns
    // raw pointers and captures roots by reference, so roots must outlive both the reads and the
    // calls of Invoke.
    ctx.findObject = [&](std::string_view path) -> SceneObject* {
        for (auto& r : roots.Value())
            if (r->GetName() == path) return r.get();
        return nullptr;
    };
    ActionList actions;
    Json j = Json::parse(R"([{"target":"Target","operation":"Add","argument":3},
                             {"target":"Target","type":"Probe","operation":"Add","argument":4},
                             {"target":"Button","operation":"SetActive","argument":false}])");
    // Read reports failure through its returned text, so an empty string means success.
    ASSERT_EQ(FieldTraits<ActionList>::Read(j, actions, ctx), "");
    actions.Invoke();
    // 3 and 4 add up to 7 only if the action without a type and the one with "Probe" both reach
    // the same component.
    EXPECT_EQ(roots.Value()[0]->GetComponent<Probe>()->m_count, 7);
    EXPECT_FALSE(roots.Value()[1]->IsActiveSelf());

    LogCapture log;
    Json bad = Json::parse(R"([{"target":"Target","operation":"Nope"}])");
    // Read accepts an operation name that the target does not have; the mistake shows up as a
    // logged error when the list is invoked.
    ASSERT_EQ(FieldTraits<ActionList>::Read(bad, actions, ctx), "");
    actions.Invoke();
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "\"Nope\""));
}

}  // namespace
}  // namespace engine::testing
