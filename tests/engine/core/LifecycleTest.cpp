/*
 * Pins down when components receive their calls, from creation and first frame to disabling and
 * destruction, also when one call creates, disables or destroys something else. Probe components
 * write their calls as lines into the fixture's journal through the global g_journal; a test steps
 * the world and compares the lines under one label. Where that says too little, a test defines a
 * local component that acts from inside a call and records what it saw. Tests often clear the
 * journal after a warm-up, so that creation calls do not mix with the calls under test.
 */
#include <gtest/gtest.h>

#include <set>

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
    // The global is cleared before the fixture's members are destroyed, so it never points at a
    // dead journal.
    void TearDown() override { g_journal = nullptr; }

    Probe* AddProbe(SceneObject* o, const std::string& label) {
        // On an active object the create and enable calls run inside AddComponent and are
        // therefore recorded under the default label "probe", not under the one given here.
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
    // "first" comes once, before the first physics step; the second frame repeats only the step,
    // frame and after calls.
    EXPECT_EQ(journal.Of("a"), (Lines{"first", "step", "frame", "after", "step", "frame", "after"}));
}

TEST_F(Lifecycle, CreationAndEnableRunOnActivationAlsoThroughAParent) {
    auto* parent = f.world.CreateObject("Parent");
    parent->SetActive(false);
    // The child's own flag is on, but the inactive parent holds its calls back until the parent is
    // activated.
    auto* child = f.world.CreateObject("Child", parent);
    child->AddComponent<Probe>();  // label "probe": inactive, so no calls yet
    EXPECT_TRUE(journal.lines.empty());
    parent->SetActive(true);
    EXPECT_EQ(journal.Of("probe"), (Lines{"create", "enable"}));
    parent->SetActive(false);
    parent->SetActive(true);
    // "create" happens once in a component's life, while "enable" and "disable" repeat with each
    // change of activity.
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
    // Enabling the component on a still active object gives "enable", and switching the object off
    // gives "disable"; neither run of three frames adds anything.
    EXPECT_EQ(journal.Of("a"), (Lines{"enable", "disable"}));
}

TEST_F(Lifecycle, AComponentCreatedDuringAFrameHasItsFirstFrameCallThenAndStartsInTheNextOne) {
    struct Spawner : Component {
        void OnFrame() override {
            if (!spawned) spawned = GetWorld()->CreateObject("Late")->AddComponent<Probe>();
        }
        Probe* spawned = nullptr;
    };
    auto* s = f.world.CreateObject("Spawner")->AddComponent<Spawner>();
    f.Step();  // Spawner's first frame: it spawns during OnFrame
    ASSERT_NE(s->spawned, nullptr);
    // Made during OnFrame, the probe gets its first-frame call before that frame is over, but no
    // step, frame or after call until the next one.
    EXPECT_EQ(journal.Of("probe"), (Lines{"create", "enable", "first"}));
    // With steps of 0.02 s and frames of 1/60 s, one frame gathers about 0.017 s, too little for a
    // step; the second brings it to 0.033 s and one step runs.
    f.Step();  // the accumulator reaches its first physics step in this frame
    EXPECT_EQ(journal.Of("probe"), (Lines{"create", "enable", "first", "step", "frame", "after"}));
}

// Stands in for the render pass: at render time, notes every component it was shown whose
// first-frame call has not run.
struct RenderWitness : WorldSystem {
    struct Shown : Component {
        void OnFirstFrame() override { firstFrameDone = true; }
        bool firstFrameDone = false;
    };
    void OnRender() override {
        // A component may be destroyed between being shown and being rendered, so its Ref is read
        // anew each time and skipped when it reads as none.
        for (auto& ref : shown)
            if (Shown* c = ref.Get(); c && !c->firstFrameDone) drawnTooEarly.push_back(c->GetObject().GetName());
    }
    Shown* Show(SceneObject& o) {
        auto* c = o.AddComponent<Shown>();
        shown.push_back(MakeRef(c));
        return c;
    }
    std::vector<Ref<Shown>> shown;
    std::vector<std::string> drawnTooEarly;
};

TEST_F(Lifecycle, NothingIsDrawnBeforeItsFirstFrameCallWhereverInTheFrameItWasMade) {
    auto& witness = f.world.AddSystem<RenderWitness>();
    // The maker makes one object from each stage of the frame, once each.
    struct Maker : Component {
        void OnEnable() override { StartRoutine(FromRoutine()); }
        void OnPhysicsStep() override { Make("FromPhysicsStep"); }
        void OnFrame() override { Make("FromFrame"); }
        void OnAfterFrame() override { Make("FromAfterFrame"); }
        void OnDestroy() override { Make("FromDestroy"); }
        Routine FromRoutine() {
            // OnEnable runs inside AddComponent, before the test has set witness. Waiting for the
            // next frame keeps the routine from reaching Make with a null witness, and also puts
            // the creation in the routine stage.
            co_await NextFrame();
            Make("FromRoutine");
        }
        void Make(const std::string& name) {
            // insert reports true only for a name not seen before, so calls that repeat in each
            // frame make their object just once.
            if (made.insert(name).second) witness->Show(*GetWorld()->CreateObject(name));
        }
        RenderWitness* witness = nullptr;
        std::set<std::string> made;
    };
    // And objects whose first-frame call makes the next one, three deep.
    struct FirstFrameMaker : Component {
        void OnFirstFrame() override {
            // Nested0 starts at depth 0 and makes Nested1, which makes Nested2, which makes
            // Nested3; at depth 3 the chain ends.
            if (depth == 3) return;
            SceneObject* next = GetWorld()->CreateObject("Nested" + std::to_string(depth + 1));
            witness->Show(*next);
            // Set comes after AddComponent, which works because the first-frame call does not run
            // inside AddComponent; by the time it comes, witness and depth are in place.
            next->AddComponent<FirstFrameMaker>()->Set(witness, depth + 1);
        }
        void Set(RenderWitness* w, int d) { witness = w, depth = d; }
        RenderWitness* witness = nullptr;
        int depth = 0;
    };
    f.world.GetTime().fixedDeltaTime = 1.f / 60.f;  // one physics step per frame
    auto* maker = f.world.CreateObject("Maker")->AddComponent<Maker>();
    maker->witness = &witness;
    // The second frame is needed for the routine, which resumes only then.
    f.Step(2);
    f.world.Destroy(&maker->GetObject());
    f.world.CreateObject("Nested0")->AddComponent<FirstFrameMaker>()->Set(&witness, 0);
    f.Step(2);

    std::set<std::string> names;
    for (auto& ref : witness.shown)
        if (ref) names.insert(ref->GetObject().GetName());
    // This check gives the next one its weight: if a stage had made no object, nothing could have
    // been drawn too early and the test would pass without proving anything. Nested0 is missing
    // because it was never shown to the witness.
    EXPECT_EQ(names, (std::set<std::string>{"FromPhysicsStep", "FromFrame", "FromRoutine", "FromAfterFrame",
                                            "FromDestroy", "Nested1", "Nested2", "Nested3"}));
    EXPECT_EQ(witness.drawnTooEarly, std::vector<std::string>{});
}

TEST_F(Lifecycle, RoutinesStartedInAFirstFrameCallKeepTheirTimingWhereverThatCallRuns) {
    struct Counter : Component {
        void OnFirstFrame() override { StartRoutine(Count()); }
        Routine Count() {
            for (;;) {
                // The count includes the start of the routine, so it reads 1 before the first wait
                // is over.
                ++resumes;
                co_await NextFrame();
            }
        }
        int resumes = 0;
    };
    struct Spawner : Component {
        void OnFrame() override {
            if (!made) made = GetWorld()->CreateObject("Made")->AddComponent<Counter>();
        }
        Counter* made = nullptr;
    };
    auto* spawner = f.world.CreateObject("Spawner")->AddComponent<Spawner>();
    f.Step();  // the spawner makes its counter during this frame: its first-frame call ends it
    auto* between = f.world.CreateObject("Between")->AddComponent<Counter>();  // first frame at the next start
    ASSERT_NE(spawner->made, nullptr);
    EXPECT_EQ(spawner->made->resumes, 1);
    f.Step(3);
    // Between counts 1, 2 and 3 in the three frames. Made already stood at 1 from the end of the
    // frame before, so to match it must sit out the first of these frames and count 2 and 3 in the
    // others.
    EXPECT_EQ(between->resumes, 3);
    EXPECT_EQ(spawner->made->resumes, between->resumes);
}

TEST_F(Lifecycle, ADestroyChainLongerThanTheRoundLimitIsReportedAndEndsInTheNextFrame) {
    // Each link's OnDestroy destroys the next: one round of destruction per link.
    struct Link : Component {
        void OnFrame() override { ++*frames; }
        // The next link is marked while the current round is being carried out, so it needs a
        // round of its own.
        void OnDestroy() override {
            if (SceneObject* n = next.Get()) GetWorld()->Destroy(n);
        }
        Ref<SceneObject> next;
        int* frames = nullptr;
    };
    // One link more than the limit: 64 rounds remove Link0 to Link63, and Link64 is left over.
    const std::size_t length = World::MAX_DESTROY_ROUNDS + 1;
    std::vector<int> frames(length, 0);
    std::vector<Ref<SceneObject>> refs;
    Link* previous = nullptr;
    for (std::size_t i = 0; i < length; ++i) {
        SceneObject* o = f.world.CreateObject("Link" + std::to_string(i));
        auto* link = o->AddComponent<Link>();
        // The vector has its full size from the start and never grows, so these pointers into it
        // stay valid.
        link->frames = &frames[i];
        refs.push_back(o->GetRef());
        if (previous) previous->next = refs.back();
        previous = link;
    }
    f.Step();
    LogCapture log;
    f.world.Destroy(refs.front().Get());
    f.Step();
    EXPECT_EQ(log.Count(LogLevel::ERROR), 1);
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "after 64 rounds"));
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "Link64"));
    EXPECT_FALSE(refs[length - 2]);
    ASSERT_TRUE(refs[length - 1]);
    // The leftover link is already marked, so the next frame finishes it without another call to
    // Destroy.
    EXPECT_TRUE(refs[length - 1]->IsBeingDestroyed());
    // The last link is left for the next frame, whose calls it still receives.
    const int framesBefore = frames.back();
    f.Step();
    EXPECT_FALSE(refs[length - 1]);
    EXPECT_EQ(frames.back(), framesBefore + 1);
    // The count is still 1: finishing the chain in the next frame is within the limit and logs
    // nothing new.
    EXPECT_EQ(log.Count(LogLevel::ERROR), 1);
}

TEST_F(Lifecycle, CallsKeepTheOrderOfBecomingLiveThroughRemovals) {
    std::vector<Probe*> p;
    for (const char* label : {"a", "b", "c", "d", "e"}) p.push_back(AddProbe(f.world.CreateObject(label), label));
    f.Step();
    // The live order starts as a, b, c, d, e. Disabling b and destroying d leaves a, c, e; then f
    // is added and b returns, each at the end, which gives a, c, e, f, b.
    p[1]->SetEnabled(false);
    f.world.Destroy(&p[3]->GetObject());
    f.Step();  // d goes at the end of this frame
    AddProbe(f.world.CreateObject("f"), "f");
    p[1]->SetEnabled(true);  // b becomes live again, after f
    f.Step();
    journal.lines.clear();
    f.Step();
    Lines frames;
    // A journal line is the label, a dot and the call, such as "a.frame". The size test keeps
    // substr within the string, and taking one character as the label works only because all
    // labels here are single letters.
    for (auto& line : journal.lines)
        if (line.size() > 6 && line.substr(line.size() - 6) == ".frame") frames.push_back(line.substr(0, 1));
    EXPECT_EQ(frames, (Lines{"a", "c", "e", "f", "b"}));
}

TEST_F(Lifecycle, ACallThatDisablesAnotherOrMakesANewOneDoesNotReachItInThatFrame) {
    struct Meddler : Component {
        void OnFrame() override {
            if (!victim) return;
            victim->SetEnabled(false);
            GetWorld()->CreateObject("Made")->AddComponent<Probe>()->m_label = "made";
            // Clearing the pointer limits the meddling to one frame; before the test sets it,
            // OnFrame does nothing.
            victim = nullptr;
        }
        Probe* victim = nullptr;
    };
    f.world.GetTime().fixedDeltaTime = 1.f / 60.f;
    auto* meddler = f.world.CreateObject("Meddler")->AddComponent<Meddler>();
    Probe* victim = AddProbe(f.world.CreateObject("Victim"), "victim");  // after the meddler
    f.Step();
    journal.lines.clear();
    meddler->victim = victim;
    f.Step();
    // Physics steps come before the frame calls, so the victim still got its step; disabled by the
    // meddler, which became live earlier, it gets neither frame nor after.
    EXPECT_EQ(journal.Of("victim"), (Lines{"step", "disable"}));
    EXPECT_EQ(journal.Of("made"), (Lines{"first"}));  // created and enabled before it was labelled
}

TEST_F(Lifecycle, DelayedDestroysGoInTheOrderTheyAreDue) {
    struct Noting : Component {
        void OnDestroy() override { order->push_back(GetObject().GetName()); }
        std::vector<std::string>* order = nullptr;
    };
    std::vector<std::string> order;
    // The delays are out of order, and two are equal: objects due at the same time go in the order
    // in which they were handed to Destroy.
    const std::vector<std::pair<std::string, double>> delays = {
        {"late", 0.3}, {"early", 0.1}, {"middle", 0.2}, {"alsoEarly", 0.1}};
    for (auto& [name, delay] : delays) {
        SceneObject* o = f.world.CreateObject(name);
        o->AddComponent<Noting>()->order = &order;
        f.world.Destroy(o, delay);
    }
    f.Simulate(0.15);
    EXPECT_EQ(order, (std::vector<std::string>{"early", "alsoEarly"}));
    // 0.15 s and 0.2 s make 0.35 s in all, past the delays of 0.2 and 0.3.
    f.Simulate(0.2);
    EXPECT_EQ(order, (std::vector<std::string>{"early", "alsoEarly", "middle", "late"}));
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
    // The child was never passed to Destroy; it goes because its parent does, after the same calls
    // of the frame.
    EXPECT_EQ(journal.Of("child"), (Lines{"step", "frame", "after", "disable", "destroy"}));
    EXPECT_EQ(f.world.Find("A"), nullptr);
}

TEST_F(Lifecycle, DestroyImmediateRemovesOneComponentNow) {
    auto* o = f.world.CreateObject("A");
    auto* p = AddProbe(o, "a");
    journal.lines.clear();
    // No Step follows, so the calls must have run inside DestroyImmediate; the object itself stays
    // in the world.
    f.world.DestroyImmediate(p);
    EXPECT_EQ(journal.Of("a"), (Lines{"disable", "destroy"}));
    EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(f.world.Find("A"), o);
}

TEST_F(Lifecycle, DestroyedWithDelayGoesAfterThatMuchGameTime) {
    auto* o = f.world.CreateObject("A");
    Ref<SceneObject> ref = o->GetRef();
    f.world.Destroy(o, 0.5);
    // 0.45 s falls short of the delay of 0.5 s, and the further 0.1 s brings the total to 0.55 s,
    // past it.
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
    // The replaced objects get the end of a frame to disappear before the Refs are read.
    f.Step();
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(goneRef);
    EXPECT_NE(f.world.Find("Root"), nullptr);
}

TEST_F(Lifecycle, FindObjectOfTypeSkipsInactiveObjects) {
    auto* a = f.world.CreateObject("A");
    AddProbe(a, "a");
    // With the only probe inactive the search must give null; a stays in the world, so the later
    // search has to pass over it to find pb.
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
    // One frame of exactly one step's length leaves no remainder, so the counts below start from
    // zero.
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
    // The limit on a frame's length is raised first, or it would shorten the 1 s frame and fewer
    // steps would come due, hiding the cap on steps that is tested here.
    f.world.GetTime().maximumDeltaTime = 10.f;
    f.Step(1, 1.0f);  // 50 steps due, capped
    EXPECT_EQ(steps(), f.world.GetTime().maxPhysicsStepsPerFrame);
}

}  // namespace
}  // namespace engine::testing
