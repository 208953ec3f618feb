#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/testing/WorldFixture.h"

namespace engine::testing {
namespace {

using Lines = std::vector<std::string>;

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterProbe();
        g_journal = &journal;
    }
    void TearDown() override { g_journal = nullptr; }

    Probe* AddProbe(SceneObject* o, const std::string& label) {
        auto* p = o->AddComponent<Probe>();
        p->m_label = label;  // set after the creation call, so tests read the calls after it
        return p;
    }

    Journal journal;
    WorldFixture f;
};

TEST_F(Lifecycle, CallsComeInTheDocumentedOrderWithinAFrame) {
    f.world.GetTime().fixedDeltaTime = 1.f / 60.f;  // exactly one physics step per frame
    auto* o = f.world.CreateObject("A");
    AddProbe(o, "a");
    journal.lines.clear();
    f.Step(2);
    EXPECT_EQ(journal.Of("a"), (Lines{"first", "step", "frame", "after", "step", "frame", "after"}));
}

TEST_F(Lifecycle, CreationAndEnableRunOnActivationAlsoThroughAParent) {
    auto* parent = f.world.CreateObject("Parent");
    parent->SetActive(false);
    auto* child = f.world.CreateObject("Child", parent);
    child->AddComponent<Probe>();  // label "probe": inactive, so no calls yet
    EXPECT_TRUE(journal.lines.empty());
    parent->SetActive(true);
    EXPECT_EQ(journal.Of("probe"), (Lines{"create", "enable"}));
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(journal.Of("probe"), (Lines{"create", "enable", "disable", "enable"}));
}

TEST_F(Lifecycle, InactiveObjectsAndDisabledComponentsGetNoFrameCalls) {
    auto* o = f.world.CreateObject("A");
    auto* p = AddProbe(o, "a");
    f.Step();
    p->SetEnabled(false);
    journal.lines.clear();
    f.Step(3);
    EXPECT_EQ(journal.Of("a"), Lines{});
    p->SetEnabled(true);
    o->SetActive(false);
    f.Step(3);
    EXPECT_EQ(journal.Of("a"), (Lines{"enable", "disable"}));
}

TEST_F(Lifecycle, AComponentCreatedDuringAFrameStartsInTheNextOne) {
    struct Spawner : Component {
        void OnFrame() override {
            if (!spawned) spawned = GetWorld()->CreateObject("Late")->AddComponent<Probe>();
        }
        Probe* spawned = nullptr;
    };
    auto* s = f.world.CreateObject("Spawner")->AddComponent<Spawner>();
    f.Step();  // Spawner's first frame: it spawns during OnFrame
    ASSERT_NE(s->spawned, nullptr);
    EXPECT_EQ(journal.Of("probe"), (Lines{"create", "enable"}));
    f.Step();  // the accumulator reaches its first physics step in this frame
    EXPECT_EQ(journal.Of("probe"), (Lines{"create", "enable", "first", "step", "frame", "after"}));
}

TEST_F(Lifecycle, DestructionCompletesAtTheEndOfTheFrameAndRefsReadAsNone) {
    auto* o = f.world.CreateObject("A");
    auto* p = AddProbe(o, "a");
    auto* child = f.world.CreateObject("Child", o);
    AddProbe(child, "child");
    Ref<SceneObject> ref = o->GetRef();
    Ref<Probe> probeRef = MakeRef(p);
    f.Step();
    journal.lines.clear();

    f.world.Destroy(o);
    f.world.Destroy(o);  // twice is harmless
    EXPECT_TRUE(ref);    // still there until the frame ends
    EXPECT_TRUE(o->IsBeingDestroyed());
    f.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(probeRef);
    // It received this frame's calls, then went away with its child.
    EXPECT_EQ(journal.Of("a"), (Lines{"step", "frame", "after", "disable", "destroy"}));
    EXPECT_EQ(journal.Of("child"), (Lines{"step", "frame", "after", "disable", "destroy"}));
    EXPECT_EQ(f.world.Find("A"), nullptr);
}

TEST_F(Lifecycle, DestroyImmediateRemovesOneComponentNow) {
    auto* o = f.world.CreateObject("A");
    auto* p = AddProbe(o, "a");
    journal.lines.clear();
    f.world.DestroyImmediate(p);
    EXPECT_EQ(journal.Of("a"), (Lines{"disable", "destroy"}));
    EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(f.world.Find("A"), o);
}

TEST_F(Lifecycle, DestroyedWithDelayGoesAfterThatMuchGameTime) {
    auto* o = f.world.CreateObject("A");
    Ref<SceneObject> ref = o->GetRef();
    f.world.Destroy(o, 0.5);
    f.Simulate(0.45);
    EXPECT_TRUE(ref);
    f.Simulate(0.1);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, SceneReplacementKeepsObjectsMarkedToSurvive) {
    f.world.CreateScene("First");
    auto* kept = f.world.CreateObject("Kept");
    auto* child = f.world.CreateObject("KeptChild", kept);
    auto* gone = f.world.CreateObject("Gone");
    f.world.KeepAcrossSceneLoads(child);  // keeps its root
    Ref<SceneObject> keptRef = kept->GetRef(), goneRef = gone->GetRef();
    f.assets.AddRoot(TEST_ASSET_DIR);
    ASSERT_TRUE(f.world.LoadScene("Test/Simple"));
    f.Step();
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(goneRef);
    EXPECT_NE(f.world.Find("Root"), nullptr);
}

TEST_F(Lifecycle, FindObjectOfTypeSkipsInactiveObjects) {
    auto* a = f.world.CreateObject("A");
    AddProbe(a, "a");
    a->SetActive(false);
    EXPECT_EQ(f.world.FindObjectOfType<Probe>(), nullptr);
    auto* b = f.world.CreateObject("B");
    auto* pb = AddProbe(b, "b");
    EXPECT_EQ(f.world.FindObjectOfType<Probe>(), pb);
}

TEST_F(Lifecycle, ApplicationEventsReachLiveComponents) {
    auto* o = f.world.CreateObject("A");
    AddProbe(o, "a");
    journal.lines.clear();
    f.world.SendApplicationPause(true);
    f.world.SendApplicationPause(false);
    f.world.SendApplicationQuit();
    EXPECT_EQ(journal.Of("a"), (Lines{"pause", "resume", "quit"}));
}

TEST_F(Lifecycle, PhysicsStepsComeFromAnAccumulatorWithACap) {
    auto* o = f.world.CreateObject("A");
    AddProbe(o, "a");
    f.Step(1, 0.02f);  // first frame done, accumulator empty
    auto steps = [&] {
        int n = 0;
        for (auto& l : journal.Of("a")) n += l == "step";
        return n;
    };
    journal.lines.clear();
    f.Step(5, 0.01f);  // 0.05 s: two steps of 0.02 s, 0.01 s carried
    EXPECT_EQ(steps(), 2);
    journal.lines.clear();
    f.world.GetTime().maximumDeltaTime = 10.f;
    f.Step(1, 1.0f);  // 50 steps due, capped
    EXPECT_EQ(steps(), f.world.GetTime().maxPhysicsStepsPerFrame);
}

}  // namespace
}  // namespace engine::testing
