// Designer faults reported by the asset reader: one error per fault, naming the file, the
// object and the field, for what the file itself authors; the load still succeeds.

#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Validation.h"
#include "engine/core/detail/FieldTraits.h"
#include "engine/testing/WorldFixture.h"

namespace engine::testing {
namespace {

// A component whose m_speed must be above 0, and a data asset whose m_count must not be negative.
class Speedy : public Component {
public:
    static void Describe(TypeBuilder<Speedy>& t) { t.Field("m_speed", &Speedy::m_speed); }
    void ReportFaults(ValidationReport& report) const override {
        // Written as a negated comparison so that NaN is a fault too; m_speed <= 0 would let it
        // through.
        if (!(m_speed > 0.f)) report.Fault("m_speed", "must be above 0, found " + ShortNumber(m_speed));
    }
    // The default passes the check, so a component added without a value reports nothing.
    float m_speed = 1.f;
};

class Tally : public DataAsset {
public:
    static void Describe(FieldBuilder<Tally>& f) { f.Field("m_count", &Tally::m_count); }
    void ReportFaults(ValidationReport& report) const override {
        if (m_count < 0) report.Fault("m_count", "is negative");
    }
    int m_count = 0;
};

class Validation : public ::testing::Test {
protected:
    // Runs anew for each test. The types must be registered before a file that names them is read,
    // and the temporary folder is a root so that paths such as "Scenes/Fast" resolve to what Write
    // puts there.
    Validation() {
        TypeRegistry::Get().Register<Speedy>("Speedy");
        TypeRegistry::Get().RegisterAsset<Tally>("Tally");
        f.assets.AddRoot(f.TempDir());
    }
    // Takes the path as the loader does, without ".json". Subfolders are created first because an
    // ofstream does not make them. The stream is a temporary that closes at the end of its
    // statement, so the text is on disk before a test loads it.
    void Write(const std::string& path, const std::string& text) {
        auto file = f.TempDir() / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // The errors logged while the scene at path loads; the load must succeed.
    std::vector<std::string> ErrorsOfScene(const std::string& path) {
        // Capturing starts before the load, so faults logged while reading are caught. Entries of
        // other levels are left out of the result.
        LogCapture log;
        auto objects = f.assets.LoadSceneDescription(path);
        EXPECT_TRUE(objects.Ok()) << objects.ErrorText();
        std::vector<std::string> errors;
        for (auto& e : log.Entries())
            if (e.level == LogLevel::ERROR) errors.push_back(e.text);
        return errors;
    }
    WorldFixture f;
};

TEST_F(Validation, AFaultIsOneErrorNamingTheFileTheObjectAndTheFieldAndTheLoadSucceeds) {
    Write("Scenes/Fast", R"({"objects": [{"name": "Root", "children": [
        {"name": "Car", "components": [{"type": "Speedy", "m_speed": -2}]},
        {"name": "Bike", "components": [{"type": "Speedy", "m_speed": 3}]}]}]})");
    // Messages name the file from the root folder's own name onward, with forward slashes on every
    // platform, hence filename() and generic_string().
    std::string file = (f.TempDir().filename() / "Scenes/Fast.json").generic_string();
    EXPECT_EQ(ErrorsOfScene("Scenes/Fast"),
              std::vector<std::string>{file + ": Root/Car: Speedy.m_speed: must be above 0, found -2"});
}

TEST_F(Validation, ATemplateIsCheckedWithItsOwnFileAndAnInstanceOnlyForWhatItChanges) {
    // The template's speed of 0 is reported once, under the template's file, although four
    // instances use it. A and B change nothing and add no error. C overrides with -1 and is
    // reported under the scene's file; D overrides with 5 and passes.
    Write("Prefabs/Slow", R"({"objects": [{"name": "Slow", "components": [{"type": "Speedy", "m_speed": 0}]}]})");
    Write("Scenes/Many", R"({"objects": [
        {"name": "A", "template": "Prefabs/Slow"},
        {"name": "B", "template": "Prefabs/Slow"},
        {"name": "C", "template": "Prefabs/Slow", "overrides": [{"type": "Speedy", "m_speed": -1}]},
        {"name": "D", "template": "Prefabs/Slow", "overrides": [{"type": "Speedy", "m_speed": 5}]}]})");
    const std::string root = f.TempDir().filename().generic_string();
    EXPECT_EQ(ErrorsOfScene("Scenes/Many"),
              (std::vector<std::string>{root + "/Prefabs/Slow.json: Slow: Speedy.m_speed: must be above 0, found 0",
                                        root + "/Scenes/Many.json: C: Speedy.m_speed: must be above 0, found -1"}));
    // The second load repeats only C's error.
    EXPECT_EQ(ErrorsOfScene("Scenes/Many").size(), 1u) << "the kept template is not checked again; the scene is";
}

// A single zero axis is enough for a fault. Small and negative scales are accepted, so a mirrored
// object is no error.
TEST_F(Validation, AZeroOrEndlessScaleIsNamed) {
    struct Case {
        const char* scale;
        bool fault;
    } cases[] = {{"[0, 1, 1]", true}, {"[1, 1, 0]", true}, {"[0, 0, 0]", true}, {"[1, 2, 0.001]", false},
                 {"[-1, 1, 1]", false}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        // Each case gets a file of its own, Scenes/Scale0 to Scenes/Scale4, so none reads what
        // another wrote.
        const std::string path = "Scenes/Scale" + std::to_string(n++);
        Write(path, std::string(R"({"objects": [{"name": "Box", "scale": )") + c.scale + "}]}");
        auto errors = ErrorsOfScene(path);
        // One error is expected even when all three axes are zero. The assert ends the test on a
        // wrong count, so errors[0] below exists.
        ASSERT_EQ(errors.size(), c.fault ? 1u : 0u);
        if (c.fault) {
            EXPECT_NE(errors[0].find(path + ".json: Box: scale: "), std::string::npos) << errors[0];
        }
    }
}

TEST_F(Validation, ADataAssetFaultNamesTheFileAndTheField) {
    Write("Data/Bad", R"({"type": "Tally", "m_count": -4})");
    LogCapture log;
    auto tally = f.assets.Load<Tally>("Data/Bad");
    ASSERT_TRUE(tally.Ok()) << tally.ErrorText();
    // Reporting does not correct the value: the asset keeps the -4 it was authored with.
    EXPECT_EQ(tally.Value()->m_count, -4);
    ASSERT_EQ(log.Count(LogLevel::ERROR), 1);
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "Data/Bad.json: Tally.m_count: is negative"));
}

TEST_F(Validation, AnEditorListsTheSameMessagesForObjectsBuiltInCode) {
    SceneObject* root = f.world.CreateObject("Root");
    SceneObject* child = f.world.CreateObject("Child", root);
    child->AddComponent<Speedy>()->m_speed = -1.f;
    child->GetTransform().SetLocalScale({1, 0, 1});
    // The default speed of 1 is valid, so the root must add no message to the two from the child.
    root->AddComponent<Speedy>();
    // The path only labels the messages; this test writes no such file.
    ValidationReport report("Scenes/Edited.json");
    ValidateHierarchy(*root, report);
    // The order matters to the checks below: an object's scale is reported before the faults of
    // its components.
    ASSERT_EQ(report.Messages().size(), 2u);
    EXPECT_EQ(report.Messages()[0].objectPath, "Root/Child");
    EXPECT_EQ(report.Messages()[0].field, "scale");
    EXPECT_EQ(report.Messages()[1].ToString(), "Scenes/Edited.json: Root/Child: Speedy.m_speed: must be above 0, found -1");
}

}  // namespace
}  // namespace engine::testing
