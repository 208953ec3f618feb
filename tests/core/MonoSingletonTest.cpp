/*
 * Drives the singleton base class in a real world: a test adds components or reads Instance, then
 * checks which component is registered, how often Init ran and what objects exist. Instance looks
 * for a component already in the world before it creates one on a new object, so several cases
 * depend on whether the read comes before or after the component's own OnCreate. Destruction and
 * scene loading are followed by a Step before their outcome is checked. The Init counters are
 * statics that outlive the world, so SetUp zeroes them.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "core/MonoSingleton.h"
#include "core/RoutineRunner.h"
#include "engine/testing/WorldFixture.h"

namespace PellTest {

struct Counter : PellCore::MonoSingleton<Counter> {
    static inline int s_inits = 0;
    void Init() override { ++s_inits; }
};

// Reads another singleton from its own creation call.
struct EagerReader : engine::Component {
    void OnCreate() override { seen = Counter::Instance(); }
    Counter* seen = nullptr;
};

struct Palette : PellCore::MonoSingleton<Palette> {
    void Init() override {}
};
struct ProjectPalette : Palette {};

struct ManagerWithOwnCreation : PellCore::MonoSingleton<ManagerWithOwnCreation> {
    static inline int s_inits = 0;
    void Init() override { ++s_inits; }
    void OnCreate() override {}  // replaces the singleton's creation handler
};

class Singletons : public ::testing::Test {
protected:
    void SetUp() override {
        Counter::s_inits = 0;
        ManagerWithOwnCreation::s_inits = 0;
    }
    engine::testing::WorldFixture f;
};

TEST_F(Singletons, TheFirstCreatedComponentWinsAndDuplicatesLoseTheirComponent) {
    auto* first = f.world.CreateObject("First")->AddComponent<Counter>();
    auto* secondObject = f.world.CreateObject("Second");
    secondObject->AddComponent<Counter>();
    EXPECT_EQ(Counter::Instance(), first);
    EXPECT_EQ(secondObject->GetComponent<Counter>(), nullptr);
    EXPECT_EQ(f.world.Find("Second"), secondObject);  // the object stays
    EXPECT_EQ(Counter::s_inits, 1);
    EXPECT_FALSE(Counter::isTemporaryInstance());
}

TEST_F(Singletons, AReadBeforeTheSceneComponentsCreationFindsAndInitialisesIt) {
    // One activation: the reader is created first and reads Instance before Counter's own call.
    auto* parent = f.world.CreateObject("Parent");
    // Under an inactive parent, AddComponent leaves OnCreate pending. SetActive(true) then runs
    // both in one pass, in the order the children were added.
    parent->SetActive(false);
    auto* reader = f.world.CreateObject("Reader", parent)->AddComponent<EagerReader>();
    auto* counter = f.world.CreateObject("Counter", parent)->AddComponent<Counter>();
    parent->SetActive(true);
    EXPECT_EQ(reader->seen, counter);
    EXPECT_EQ(Counter::Instance(), counter);
    EXPECT_EQ(Counter::s_inits, 1);
}

TEST_F(Singletons, AMissingInstanceIsCreatedOnANamedObjectThatSurvivesSceneLoads) {
    Counter* c = Counter::Instance();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(Counter::isTemporaryInstance());
    EXPECT_EQ(c->GetObject().GetName(), "PellTest.Counter");
    EXPECT_EQ(Counter::s_inits, 1);
    // The stream is a temporary, closed at the end of this statement, so the scene is fully on
    // disk before LoadScene reads it. The file stem must match the name passed there.
    std::ofstream(f.TempDir() / "Next.json") << R"({"objects": [{"name": "Fresh"}]})";
    f.assets.AddRoot(f.TempDir());
    ASSERT_TRUE(f.world.LoadScene("Next"));
    f.Step();
    EXPECT_EQ(Counter::Instance(), c);
}

TEST_F(Singletons, AfterQuittingNothingNewIsCreated) {
    Counter* c = Counter::Instance();
    // Quit must come before Destroy: the later read then finds no live instance and has to refuse
    // to create one.
    f.world.SendApplicationQuit();
    f.world.Destroy(&c->GetObject());
    f.Step();
    EXPECT_EQ(Counter::Instance(), nullptr);
    // A null Instance alone could hide a stray object, so the world is searched too.
    EXPECT_EQ(f.world.FindObjectOfType<Counter>(), nullptr);
}

TEST_F(Singletons, AReplacementAfterDestructionIsNotInitialisedAgain) {
    Counter* c = Counter::Instance();
    engine::Ref<Counter> old = engine::MakeRef(c);
    f.world.Destroy(&c->GetObject());
    f.Step();
    EXPECT_FALSE(old);
    Counter* again = Counter::Instance();
    ASSERT_NE(again, nullptr);
    // The count covers both instances: 1 from the first, none from the replacement. State set up
    // in Init is therefore not set up on a replacement.
    EXPECT_EQ(Counter::s_inits, 1);
}

TEST_F(Singletons, TypedInstanceOfASubclassIsNoneWhenTheBaseIsRegistered) {
    f.world.CreateObject("Plain")->AddComponent<Palette>();
    // The registered Palette is not a ProjectPalette, so the typed read gives null and does not
    // create a second singleton.
    EXPECT_EQ(Palette::GetTypedInstance<ProjectPalette>(), nullptr);
}

TEST_F(Singletons, TypedInstanceCreatesTheSubclassWhenNoneExists) {
    ProjectPalette* p = Palette::GetTypedInstance<ProjectPalette>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetObject().GetName(), "PellTest.ProjectPalette");
    EXPECT_EQ(Palette::Instance(), p);
}

TEST_F(Singletons, AnOwnCreationHandlerLeavesRegistrationToTheFirstRead) {
    auto* m = f.world.CreateObject("Manager")->AddComponent<ManagerWithOwnCreation>();
    // The empty OnCreate skips registration and Init. The first Instance call finds the component
    // in the world and runs Init then, taking the count from 0 to 1.
    EXPECT_EQ(ManagerWithOwnCreation::s_inits, 0);
    EXPECT_EQ(ManagerWithOwnCreation::Instance(), m);
    EXPECT_EQ(ManagerWithOwnCreation::s_inits, 1);
}

// The coroutine keeps a reference to n, so the caller's int must outlive the running routine.
engine::Routine Tick(int& n) {
    for (;;) {
        ++n;
        co_await engine::NextFrame();
    }
}

TEST_F(Singletons, TheRoutineRunnerRunsAndStopsRoutinesForAnyone) {
    int n = 0;
    auto handle = PellCore::RoutineRunner::Instance()->Run(Tick(n));
    f.Step(2);
    PellCore::RoutineRunner::Instance()->Stop(handle);
    f.Step(2);
    // One count when Run starts the routine, one for each of the two steps, none after Stop: 1 + 2
    // + 0 = 3.
    EXPECT_EQ(n, 3);
}

}  // namespace PellTest
