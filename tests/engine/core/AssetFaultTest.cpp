// Damaged authored files: every fault is a load error that names the file and the field, never a
// crash, a wrapped number or a value outside its type.
#include <fstream>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/ActionList.h"
#include "engine/core/detail/FieldTraits.h"
#include "engine/testing/WorldFixture.h"

namespace engine::testing {

// The gap at 1 is deliberate test material: a check of the range 0 to 2 would let 1 through, while
// a check against the named values refuses it.
enum class Gear { SLOW = 0, FAST = 2 };

}  // namespace engine::testing

// The order of the pairs is the order in which errors list the names, so swapping them changes the
// expected text "SLOW, FAST (or 0, 2)".
ENGINE_ENUM_NAMES(engine::testing::Gear, {"SLOW", engine::testing::Gear::SLOW}, {"FAST", engine::testing::Gear::FAST});

namespace engine::testing {

// One field of each number kind, and operations of each argument kind.
class Gauges : public Component {
public:
    // The strings given here are the JSON keys of the fields and come back in errors as
    // "Gauges.m_u8" and the like. m_picked is left out on purpose of this list: no file can set it
    // directly, only the Pick operation does.
    static void Describe(TypeBuilder<Gauges>& t) {
        t.Field("m_u8", &Gauges::m_u8)
            .Field("m_i32", &Gauges::m_i32)
            .Field("m_u32", &Gauges::m_u32)
            .Field("m_i64", &Gauges::m_i64)
            .Field("m_u64", &Gauges::m_u64)
            .Field("m_float", &Gauges::m_float)
            .Field("m_double", &Gauges::m_double)
            .Field("m_gear", &Gauges::m_gear)
            .Field("m_gears", &Gauges::m_gears)
            .Field("m_point", &Gauges::m_point)
            .Field("m_on", &Gauges::m_on)
            .Field("m_actions", &Gauges::m_actions);
        // An operation's argument is checked against the parameter type of its method, so Count
        // takes whole numbers, Scale numbers, Switch a boolean, Pick the path of an object and
        // Ping nothing.
        t.Operation("Count", &Gauges::Count)
            .Operation("Scale", &Gauges::Scale)
            .Operation("Name", &Gauges::Name)
            .Operation("Switch", &Gauges::Switch)
            .Operation("Pick", &Gauges::Pick)
            .Operation("Ping", &Gauges::Ping);
    }
    // Count, Scale and Switch store into ordinary fields and Pick into m_picked, which lets a test
    // see that an invoked action arrived and with which value.
    void Count(int n) { m_i32 = n; }
    void Scale(float f) { m_float = f; }
    void Name(const std::string&) {}
    void Switch(bool on) { m_on = on; }
    void Pick(SceneObject* o) { m_picked = o; }
    void Ping() {}

    std::uint8_t m_u8 = 0;
    std::int32_t m_i32 = 0;
    std::uint32_t m_u32 = 0;
    std::int64_t m_i64 = 0;
    std::uint64_t m_u64 = 0;
    float m_float = 0.f;
    double m_double = 0.0;
    Gear m_gear = Gear::SLOW;
    std::vector<Gear> m_gears;
    Vec3 m_point{0.f};
    bool m_on = false;
    ActionList m_actions;
    SceneObject* m_picked = nullptr;
};

namespace {

class AssetFaults : public ::testing::Test {
protected:
    // Both component types must be registered before a scene that uses them is loaded, or the load
    // would stop at an unknown type instead of reaching the fault under test.
    void SetUp() override {
        RegisterProbe();
        TypeRegistry::Get().Register<Gauges>("Gauges");
        f.assets.AddRoot(f.TempDir());
    }
    std::string Write(const std::string& path, const std::string& text) {
        auto file = f.TempDir() / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, closed at the end of this statement, so the text is complete
        // on disk before a loader opens it. Opening truncates, so a later Write to the same path
        // replaces the whole file; the loops over cases rely on that.
        std::ofstream(file) << text;
        return path;
    }
    // Loads a scene whose one object "A" has a Gauges component with the given fields.
    Result<std::vector<std::shared_ptr<SceneObject>>> LoadGauges(const std::string& fields) {
        // The text before the fields ends in a comma, so fields must hold at least one key and no
        // trailing comma: "m_u8":256 gives a valid component, while an empty string would be a
        // syntax error. Every call overwrites the same Gauges.json.
        Write("Gauges", R"({"objects":[{"name":"A","components":[{"type":"Gauges",)" + fields + "}]}]}");
        return f.assets.LoadSceneDescription("Gauges");
    }
    WorldFixture f;
};

// The load failed with an error that contains expected (errors may be long: only a start is shown).
template <class T>
::testing::AssertionResult FailsWith(const Result<T>& result, const std::string& expected) {
    // A load that succeeds is reported apart from one that fails with another text, because
    // ErrorText has a meaning only for a failed result.
    if (result.Ok()) return ::testing::AssertionFailure() << "loaded, expected the error " << expected;
    if (result.ErrorText().find(expected) == std::string::npos)
        return ::testing::AssertionFailure() << "expected " << expected << "\n got " << result.ErrorText().substr(0, 600);
    return ::testing::AssertionSuccess();
}

// Nested "children" n levels deep; the innermost object has the given extra keys.
std::string NestedScene(int levels, const std::string& innermost = "") {
    // The result is levels + 1 objects deep: NestedScene(2) gives N, inside it N, inside that
    // Leaf. Tests of the depth limit depend on this extra one.
    std::string text = R"({"objects":[)";
    for (int i = 0; i < levels; ++i) text += R"({"name":"N","children":[)";
    // The extra keys follow the name directly, so a non-empty innermost must start with its own
    // comma, as in ,"template":"Tall".
    text += "{\"name\":\"Leaf\"" + innermost + "}";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text + "]}";
}

TEST_F(AssetFaults, NumbersThatDoNotFitTheirFieldAreErrorsNamingTheField) {
    // The values sit just past a limit or would look valid after a careless cast. 4294967301 is
    // 2^32 + 5 and would wrap to 5 in 32 bits, 256 would become 0 in a byte and -1 would become
    // 255. 1.5 and 1e20 are floating-point numbers in JSON, so they fail as not whole, without a
    // range in the message. 1e300 fits a double but not a float.
    struct Case {
        const char* fields;
        const char* expected;
    } cases[] = {
        {R"("m_i32":4294967301)", "Gauges.m_i32: expected a whole number from -2147483648 to 2147483647, found the number 4294967301"},
        {R"("m_i32":-2147483649)", "Gauges.m_i32: expected a whole number from -2147483648 to 2147483647, found the number -2147483649"},
        {R"("m_u8":256)", "Gauges.m_u8: expected a whole number from 0 to 255, found the number 256"},
        {R"("m_u8":-1)", "Gauges.m_u8: expected a whole number from 0 to 255, found the number -1"},
        {R"("m_u32":4294967296)", "Gauges.m_u32: expected a whole number from 0 to 4294967295, found the number 4294967296"},
        {R"("m_i64":9223372036854775808)", "Gauges.m_i64: expected a whole number from -9223372036854775808 to 9223372036854775807"},
        {R"("m_u64":-5)", "Gauges.m_u64: expected a whole number from 0 to 18446744073709551615, found the number -5"},
        {R"("m_i32":1.5)", "Gauges.m_i32: expected a whole number, found the number 1.5"},
        {R"("m_i32":1e20)", "Gauges.m_i32: expected a whole number, found the number 1e+20"},
        {R"("m_float":1e300)", "Gauges.m_float: expected a number from -3.40282e+38 to 3.40282e+38, found the number 1e+300"},
        {R"("m_float":-1e39)", "Gauges.m_float: expected a number from -3.40282e+38 to 3.40282e+38, found the number -1e+39"},
        {R"("m_point":[0,1e300,0])", "Gauges.m_point: [1]: expected a number from -3.40282e+38 to 3.40282e+38, found the number 1e+300"},
        {R"("m_on":1)", "Gauges.m_on: expected true or false, found the number 1"},
    };
    for (auto& c : cases) {
        // The prefix adds the file and the object, so each case proves the full chain of file,
        // object, component and field.
        EXPECT_TRUE(FailsWith(LoadGauges(c.fields), std::string("Gauges.json: A: ") + c.expected)) << c.fields;
    }
}

TEST_F(AssetFaults, NumbersAtTheEdgesOfTheirTypesAreRead) {
    // The two raw strings are joined by the compiler, which is why the first ends in a comma. Each
    // integer is the exact limit of its type, 3.4e38 lies just below the largest float, and
    // m_double takes the 1e300 that a float field refuses.
    auto roots = LoadGauges(
        R"("m_u8":255,"m_i32":-2147483648,"m_u32":4294967295,"m_i64":-9223372036854775808,)"
        R"("m_u64":18446744073709551615,"m_float":3.4e38,"m_double":1e300)");
    ASSERT_TRUE(roots.Ok()) << roots.ErrorText();
    auto* g = roots.Value()[0]->GetComponent<Gauges>();
    EXPECT_EQ(g->m_u8, 255);
    EXPECT_EQ(g->m_i32, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(g->m_u32, std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(g->m_i64, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(g->m_u64, std::numeric_limits<std::uint64_t>::max());
    EXPECT_FLOAT_EQ(g->m_float, 3.4e38f);
    EXPECT_DOUBLE_EQ(g->m_double, 1e300);
}

TEST_F(AssetFaults, AnObjectLayerOutsideItsRangeIsAnError) {
    // Layers run from 0 to 31. 4294967296 and 4294967301 would wrap to the valid layers 0 and 5 if
    // cut to 32 bits before the check. 1.0 and true could both be converted to 1, yet neither is a
    // whole number in JSON, so they are refused too.
    for (const char* layer : {"32", "-1", "4294967296", "4294967301", "1.0", "true"}) {
        Write("Layer", std::string(R"({"objects":[{"name":"A","layer":)") + layer + "}]}");
        EXPECT_TRUE(FailsWith(f.assets.LoadSceneDescription("Layer"), "Layer.json: A: layer: ")) << layer;
    }
    Write("Layer", R"({"objects":[{"name":"A","layer":31}]})");
    auto roots = f.assets.LoadSceneDescription("Layer");
    ASSERT_TRUE(roots.Ok()) << roots.ErrorText();
    EXPECT_EQ(roots.Value()[0]->GetLayer(), 31);
}

TEST_F(AssetFaults, AnEnumValueOutsideItsNamesIsAnErrorListingTheNames) {
    // 2.0 equals the value of FAST but is a floating-point number, so it is refused. 4294967298 is
    // 2^32 + 2 and would turn into FAST if it were narrowed before the comparison; the [1] in its
    // error is the position in the list.
    struct Case {
        const char* fields;
        const char* expected;
    } cases[] = {
        {R"("m_gear":1)", "Gauges.m_gear: expected one of SLOW, FAST (or 0, 2), found the number 1"},
        {R"("m_gear":-7)", "Gauges.m_gear: expected one of SLOW, FAST (or 0, 2), found the number -7"},
        {R"("m_gear":"MEDIUM")", "Gauges.m_gear: expected one of SLOW, FAST (or 0, 2), found the text \"MEDIUM\""},
        {R"("m_gear":2.0)", "Gauges.m_gear: expected one of SLOW, FAST (or 0, 2), found the number 2.0"},
        {R"("m_gears":["FAST",4294967298])", "Gauges.m_gears: [1]: expected one of SLOW, FAST (or 0, 2)"},
    };
    for (auto& c : cases) {
        EXPECT_TRUE(FailsWith(LoadGauges(c.fields), std::string("Gauges.json: A: ") + c.expected)) << c.fields;
    }
    // A named value may be written as its name or as its number, also mixed within one list: 2
    // reads as FAST and 0 as SLOW.
    auto roots = LoadGauges(R"("m_gear":2,"m_gears":["FAST","SLOW",0])");
    ASSERT_TRUE(roots.Ok()) << roots.ErrorText();
    auto* g = roots.Value()[0]->GetComponent<Gauges>();
    EXPECT_EQ(g->m_gear, Gear::FAST);
    EXPECT_EQ(g->m_gears, (std::vector<Gear>{Gear::FAST, Gear::SLOW, Gear::SLOW}));
}

TEST_F(AssetFaults, EveryFailureOfTheJsonReaderIsAnErrorNamingFileAndField) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        // Too large for a double: the reader's own range error, not only its syntax errors.
        {R"({"objects":[{"name":"A","position":[0,1e999,0]}]})",
         "Bad.json: line 1, column 39: objects[0].position[1]: the number 1e999 is too large"},
        {"{\"objects\":[{\"name\":\"A\",\n \"components\":[{\"type\":\"Probe\",\"m_count\":-1e999}]}]}",
         "Bad.json: line 2, column 42: objects[0].components[0].m_count: the number -1e999 is too large"},
        {R"({"objects":[{"name":"A",}]})", "Bad.json: line 1, column 25: objects[0]: syntax error"},
        {R"({"objects":[{"name":"A"}]} trailing)", "Bad.json: line 1, column 30: syntax error"},
        {R"({"objects":[{"name":"A","name":"B"}]})", "Bad.json: objects[0].name: the key appears twice"},
        {"", "Bad.json: line 1, column 1: syntax error"},
        // Library type errors reached through the builder's own reads.
        {R"({"objects":[{"name":"A","template":"T","overrides":[{"type":"Probe","object":5}]}]})",
         "Bad.json: A: overrides: object: expected the path of an object in the template, found the number 5"},
    };
    // The template has to exist and load, or the last case would fail on "template" before its
    // overrides are read.
    Write("T", R"({"objects":[{"name":"T","components":[{"type":"Probe"}]}]})");
    for (auto& c : cases) {
        Write("Bad", c.text);
        EXPECT_TRUE(FailsWith(f.assets.LoadSceneDescription("Bad"), c.expected)) << c.text;
    }
}

TEST_F(AssetFaults, ADataAssetWithAHugeNumberIsAnError) {
    // Data assets go through the same reader as scenes.
    Write("Mixerish", R"({"type":"Nope","x":1e999})");
    EXPECT_TRUE(FailsWith(f.assets.Load<DataAsset>("Mixerish"),
                          "Mixerish.json: line 1, column 20: x: the number 1e999 is too large"));
}

TEST_F(AssetFaults, NestingWithoutEndIsAnErrorNotAStackOverflow) {
    // Each depth appears twice because its error is checked in two pieces, the shortened path and
    // the reason. 120 levels of objects make 2 + 240 + 1 = 243 levels of JSON, since each level is
    // an object and a list; that passes the reader's bound of 256 and fails at the limit of 100
    // objects.
    struct Case {
        int levels;
        const char* expected;
    } cases[] = {
        // Far past the reader's bound: refused while reading, before any object is built.
        {200000, "Deep.json: objects[0].children[0].children[0].children[0] ... children[0]: "},
        {200000, "nested deeper than 256 levels"},
        // Within the reader's bound but deeper than objects may nest.
        {120, "Deep.json: N/N/N"},
        {120, "children: objects nested deeper than 100 levels"},
    };
    for (auto& c : cases) {
        Write("Deep", NestedScene(c.levels));
        auto roots = f.assets.LoadSceneDescription("Deep");
        EXPECT_TRUE(FailsWith(roots, c.expected)) << c.levels;
        // Written out in full, the path for 200000 levels would take about 12 characters a level,
        // or 2.4 million, so this bound holds only if the middle is left out.
        EXPECT_LT(roots.ErrorText().size(), 1000u) << "an error stays readable";
    }
    // 99 levels and the Leaf make 100 nested objects, the deepest scene that still loads.
    Write("Deep", NestedScene(99));
    auto roots = f.assets.LoadSceneDescription("Deep");
    EXPECT_TRUE(roots.Ok()) << roots.ErrorText().substr(0, 500);
}

TEST_F(AssetFaults, TemplatesCountTowardsTheDepthOfTheObjectsThatUseThem) {
    // A template 60 levels deep, used 50 levels down: 110 levels once copied.
    Write("Tall", NestedScene(59));
    // Each file on its own stays within 100 levels, so the error can come only from adding the
    // template's depth to the place where it is used.
    Write("UsesTall", NestedScene(49, R"(,"template":"Tall")"));
    EXPECT_TRUE(FailsWith(f.assets.LoadSceneDescription("UsesTall"), "template: objects nested deeper than 100 levels"));
    // Ten levels fewer above the template bring the sum within the limit, which shows that the use
    // of a deep template is not refused as such.
    Write("UsesTall", NestedScene(39, R"(,"template":"Tall")"));
    auto fits = f.assets.LoadSceneDescription("UsesTall");
    EXPECT_TRUE(fits.Ok()) << fits.ErrorText().substr(0, 500);
}

TEST_F(AssetFaults, AnActionArgumentMustFitTheOperation) {
    // The [0] in each error is the position of the action in its list. Most cases name only the
    // operation and still reach Gauges; the last one gives the type as well. SetActive is reported
    // without a type name, as it is not among the operations Gauges registers. A whole value
    // written 2.0 is refused for an int, just as in a field.
    struct Case {
        const char* action;
        const char* expected;
    } cases[] = {
        {R"("operation":"Count","argument":2.0)", "[0]: argument: Gauges.Count: expected a whole number, found the number 2.0"},
        {R"("operation":"Count","argument":2.5)", "[0]: argument: Gauges.Count: expected a whole number, found the number 2.5"},
        {R"("operation":"Count","argument":4294967301)",
         "[0]: argument: Gauges.Count: expected a whole number from -2147483648 to 2147483647, found the number 4294967301"},
        {R"("operation":"Count","argument":"3")", "[0]: argument: Gauges.Count: expected a whole number, found the text \"3\""},
        {R"("operation":"Count")", "[0]: argument: Gauges.Count: expected a whole number, found none"},
        {R"("operation":"Scale","argument":true)", "[0]: argument: Gauges.Scale: expected a number, found true"},
        {R"("operation":"Scale","argument":1e300)", "[0]: argument: Gauges.Scale: expected a number from -3.40282e+38 to 3.40282e+38"},
        {R"("operation":"Switch","argument":1)", "[0]: argument: Gauges.Switch: expected true or false, found the number 1"},
        {R"("operation":"Name","argument":7)", "[0]: argument: Gauges.Name: expected a string, found the number 7"},
        {R"("operation":"Ping","argument":7)", "[0]: argument: Gauges.Ping: expected no argument, found the number 7"},
        {R"("operation":"Pick","argument":"Nobody")", "[0]: argument: Gauges.Pick: no object \"Nobody\" in this file"},
        {R"("operation":"SetActive","argument":"no")", "[0]: argument: SetActive: expected true or false, found the text \"no\""},
        {R"("type":"Gauges","operation":"Count","argument":[1])", "[0]: argument: Gauges.Count: expected a whole number, found a list"},
    };
    for (auto& c : cases) {
        // The target is already written, so an action adds its operation and argument after the
        // comma.
        Write("Act", std::string(R"({"objects":[{"name":"A","components":[{"type":"Gauges","m_actions":[{"target":"A",)") +
                         c.action + "}]}]}]}");
        EXPECT_TRUE(FailsWith(f.assets.LoadSceneDescription("Act"), std::string("Act.json: A: Gauges.m_actions: ") + c.expected))
            << c.action;
    }
}

TEST_F(AssetFaults, ActionArgumentsReachTheOperationAsItsParameterType) {
    // Scale gets the whole number 2 for its float parameter, which is allowed, though 2.0 for an
    // int is not. The path "A/B" names a child that the text gives only later, so it can be
    // resolved only once the objects exist.
    Write("Act", R"({"objects":[{"name":"A","components":[{"type":"Gauges","m_actions":[
        {"target":"A","operation":"Count","argument":7},
        {"target":"A","operation":"Scale","argument":2},
        {"target":"A","operation":"Switch","argument":true},
        {"target":"A","operation":"Pick","argument":"A/B"},
        {"target":"A","operation":"Ping"}]}],
        "children":[{"name":"B"}]}]})");
    auto roots = f.assets.LoadSceneDescription("Act");
    ASSERT_TRUE(roots.Ok()) << roots.ErrorText();
    auto* g = roots.Value()[0]->GetComponent<Gauges>();
    // Loading only stores the actions; the fields keep their initial values until Invoke runs the
    // operations.
    g->m_actions.Invoke();
    EXPECT_EQ(g->m_i32, 7);
    EXPECT_FLOAT_EQ(g->m_float, 2.f);
    EXPECT_TRUE(g->m_on);
    // The comparison is by address: Pick must receive the very child in this tree, not another
    // object called B.
    EXPECT_EQ(g->m_picked, &roots.Value()[0]->GetTransform().Find("B")->GetObject());
}

}  // namespace
}  // namespace engine::testing
