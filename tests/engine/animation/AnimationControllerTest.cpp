/*
 * Drives an animation controller and checks the pose it writes, the events it fires and the state
 * it ends in. Some tests call Update directly for exact time steps, others run the world's frame
 * loop to check where animation falls within a frame. The common clip moves x from 0 to 10 in one
 * second, so within a pass x is ten times the normalised time. Events reach a probe on the same
 * object, whose hook lets a test act from inside an event. Types are registered before components
 * are added, and a clip is finished before a controller plays it.
 */
#include <functional>

#include <gtest/gtest.h>

#include "engine/animation/AnimationController.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/testing/WorldFixture.h"

namespace engine {
namespace {

// Counts the animation's events and notes where the animated object stood in each frame stage.
class AnimationProbe : public Component {
public:
    static void Describe(TypeBuilder<AnimationProbe>& t) {
        t.Operation("OnCannonFired", &AnimationProbe::OnCannonFired).Operation("Other", &AnimationProbe::Other);
    }
    // The count goes up before the hook runs, because a hook may restart or destroy the controller
    // that is calling.
    void OnCannonFired() {
        ++fired;
        if (onFired) onFired();
    }
    void Other() { ++other; }
    // Animation writes between these two calls, so together they record x before and after the
    // write within one frame.
    void OnFrame() override { xInFrame = GetTransform().GetLocalPosition().x; }
    void OnAfterFrame() override { xAfterFrame = GetTransform().GetLocalPosition().x; }

    int fired = 0;
    int other = 0;
    std::function<void()> onFired;
    // The sliding clip does not produce -1, so a stage that has not run cannot pass for one that
    // saw x at 0.
    float xInFrame = -1.f;
    float xAfterFrame = -1.f;
};

class AnimationControllerTest : public ::testing::Test {
protected:
    // Both component types are registered before either is added. The fixture's controller is live
    // from here on but has no asset until a test sets one.
    AnimationControllerTest() {
        RegisterAnimationTypes();
        TypeRegistry::Get().Register<AnimationProbe>("AnimationProbe");
        object = f.world.CreateObject("Cannon");
        barrel = f.world.CreateObject("Barrel", object);
        probe = object->AddComponent<AnimationProbe>();
        controller = object->AddComponent<AnimationController>();
    }

    // x of the animated object goes 0 -> 10 over one second; "OnCannonFired" at eventTime.
    static std::shared_ptr<AnimationClip> Slide(bool loop, float eventTime = 0.5f) {
        auto clip = std::make_shared<AnimationClip>();
        clip->SetLength(1.f);
        clip->SetLooping(loop);
        // The arguments are time and value of the start, then of the end: at 0.25 s x is 2.5.
        clip->AddCurve("", "localPosition.x", Curve::Linear(0.f, 0.f, 1.f, 10.f));
        // A negative time stands for no event, for tests that look at poses or states alone.
        if (eventTime >= 0.f) clip->AddEvent(eventTime, "OnCannonFired");
        // Finish comes after the curves and events are in; a test that adds an event later calls
        // it again.
        clip->Finish();
        return clip;
    }

    // One state "Slide" playing the given clip.
    void UseClip(std::shared_ptr<AnimationClip> clip, float speed = 1.f) {
        auto asset = std::make_shared<AnimationControllerAsset>();
        asset->AddState("Slide", std::move(clip), speed);
        // Validate returns an empty string for a sound asset and the fault's text otherwise.
        ASSERT_EQ(asset->Validate(), "");
        // A new asset starts its state from time 0, but the controller's own speed and the probe's
        // counts carry over. Tests that call UseClip twice have to reset these or reckon with
        // them.
        controller->SetControllerAsset(asset);
    }

    float X() const { return object->GetTransform().GetLocalPosition().x; }

    testing::WorldFixture f;
    // These pointers do not own what they point to; the world in f does. Once a test destroys the
    // controller its pointer must not be used again.
    SceneObject* object;
    SceneObject* barrel;
    AnimationProbe* probe;
    AnimationController* controller;
};

// The first frame reads 0 and then 1, the second 1 and then 2: OnFrame sees the pose of the frame
// before, OnAfterFrame the new one.
TEST_F(AnimationControllerTest, WritesAfterFrameCallsAndBeforeAfterFrameCalls) {
    UseClip(Slide(false, -1.f));
    EXPECT_NE(f.world.GetSystem<AnimationSystem>(), nullptr);  // found or made by the live controller
    f.Step(1, 0.1f);
    EXPECT_FLOAT_EQ(probe->xInFrame, 0.f);
    EXPECT_NEAR(probe->xAfterFrame, 1.f, 1e-4f);
    f.Step(1, 0.1f);
    EXPECT_NEAR(probe->xInFrame, 1.f, 1e-4f);
    EXPECT_NEAR(probe->xAfterFrame, 2.f, 1e-4f);
    EXPECT_TRUE(controller->MovedThisFrame(*object));
    // The answer is given per object: the barrel has no curve in this clip, so it does not count
    // as moved.
    EXPECT_FALSE(controller->MovedThisFrame(*barrel));

    controller->SetEnabled(false);
    // Off the clip's 0 to 10 range, so a single stray write would show. The direct Update further
    // down checks that the controller itself refuses while disabled, not just that the frame loop
    // passes it by.
    object->GetTransform().SetLocalPosition({-5.f, 0.f, 0.f});
    f.Step(3, 0.1f);
    EXPECT_FLOAT_EQ(X(), -5.f);  // a disabled controller writes nothing
    EXPECT_FALSE(controller->MovedThisFrame(*object));
    controller->Update(0.1f);
    EXPECT_FLOAT_EQ(X(), -5.f);
}

// An event fires when a step passes its time, whatever the step's size. The updates of a row are
// seconds handed to Update one after the other.
TEST_F(AnimationControllerTest, EventsFireOnceEachTimePlayPassesThem) {
    struct Row {
        const char* what;
        bool loop;
        float eventTime;
        std::vector<float> updates;
        int expected;
    };
    // A step of 3.25 s in a loop passes 0.5, 1.5 and 2.5, so three calls. Steps of 0.9 and 0.7 s
    // pass 0.25 and, at 1.6, also 1.25. A step that lands exactly on the event must not let the
    // next step count it again. The first row needs parentheses for its vector: braces would make
    // two elements, 20 and 0.1.
    const std::vector<Row> rows = {
        {"small steps over the event", false, 0.5f, std::vector<float>(20, 0.1f), 1},
        {"one step over the event and the end", false, 0.5f, {5.f}, 1},
        {"a step landing on the event, then past it", false, 0.5f, {0.5f, 0.1f, 0.1f}, 1},
        {"an event at the start", false, 0.f, {0.1f, 0.1f, 2.f}, 1},
        {"an event at the very end", false, 1.f, {0.9f, 0.2f, 1.f}, 1},
        {"looping, one step over three passes", true, 0.5f, {3.25f}, 3},
        {"looping, over the loop's end", true, 0.25f, {0.9f, 0.7f}, 2},
        {"looping, stopping short of the event", true, 0.5f, {0.45f, 1.f}, 1},
    };
    for (const Row& row : rows) {
        UseClip(Slide(row.loop, row.eventTime));
        // The count outlives UseClip, so it is cleared for each row.
        probe->fired = 0;
        for (float dt : row.updates) controller->Update(dt);
        EXPECT_EQ(probe->fired, row.expected) << row.what;
    }
}

TEST_F(AnimationControllerTest, PlayingBackwardsFiresEventsOnTheWayBack) {
    UseClip(Slide(true, 0.5f));
    controller->SetSpeed(-1.f);
    controller->Play("Slide", 2.75f);
    controller->Update(1.f);  // 2.75 -> 1.75, over 2.5
    EXPECT_EQ(probe->fired, 1);
    controller->Update(1.f);  // -> 0.75, over 1.5
    EXPECT_EQ(probe->fired, 2);
    // Time 0.75 within the first pass, so x is 7.5 whichever way the clip runs.
    EXPECT_NEAR(X(), 7.5f, 1e-4f);

    UseClip(Slide(false, 0.5f));
    // The speed is still -1 and the count still 2. The step goes from 0.9 to 0.4, over the event
    // at 0.5, which makes 3.
    controller->Play("Slide", 0.9f);
    controller->Update(0.5f);
    EXPECT_EQ(probe->fired, 3);
    controller->Update(5.f);  // stops at the start
    EXPECT_EQ(probe->fired, 3);
    // Running backwards, a clip that does not loop stops at 0 rather than counting on into
    // negative time.
    EXPECT_FLOAT_EQ(controller->GetCurrentStateInfo().normalizedTime, 0.f);
    EXPECT_FLOAT_EQ(X(), 0.f);
}

TEST_F(AnimationControllerTest, EventsFireThroughTheFrameLoop) {
    UseClip(Slide(true, 0.5f));
    // The events at 0.5 and 1.5 lie far from where the steps end, so the rounding of 120 added
    // frames cannot move one in or out.
    f.Simulate(2.0);  // 120 frames of 1/60 s: two passes
    EXPECT_EQ(probe->fired, 2);
    f.Step(1, 1.f / 3.f);  // a long frame from 2.0 to 2.33
    f.Step(1, 1.f / 3.f);  // and over 2.5
    EXPECT_EQ(probe->fired, 3);
}

TEST_F(AnimationControllerTest, NormalisedTimeCountsOnPastOnePass) {
    UseClip(Slide(true, -1.f));
    // The same 1.5 s is given to both kinds of clip. Both report 1.5, but the looping one poses
    // from the fraction, 0.5, while the other stays at its end.
    controller->Update(1.5f);
    EXPECT_NEAR(controller->GetCurrentStateInfo().normalizedTime, 1.5f, 1e-5f);
    EXPECT_NEAR(X(), 5.f, 1e-4f);  // half-way through the second pass

    UseClip(Slide(false, -1.f));
    controller->Update(1.5f);
    AnimationStateInfo info = controller->GetCurrentStateInfo();
    EXPECT_NEAR(info.normalizedTime, 1.5f, 1e-5f);
    EXPECT_FLOAT_EQ(info.length, 1.f);
    EXPECT_FALSE(info.loop);
    EXPECT_NEAR(X(), 10.f, 1e-4f);  // held on the last pose
}

TEST_F(AnimationControllerTest, PlaysAStateFromANormalisedTime) {
    UseClip(Slide(false, 0.25f));
    controller->Play("Slide", 0.5f);
    controller->Update(0.1f);
    EXPECT_NEAR(controller->GetCurrentStateInfo().normalizedTime, 0.6f, 1e-5f);
    EXPECT_NEAR(X(), 6.f, 1e-4f);
    // Now at 0.9. The event at 0.25 was behind the starting point of 0.5, so it is not made up
    // for.
    controller->Update(0.3f);
    EXPECT_EQ(probe->fired, 0);  // the event lies before the start

    // Without a time, Play starts at 0, even for the state already playing, so 0.3 s passes the
    // event this time.
    controller->Play("Slide");
    controller->Update(0.3f);
    EXPECT_EQ(probe->fired, 1);

    LogCapture log;
    // An unknown name is logged with the object's name as context and changes nothing: the state
    // and its 0.3 stay.
    controller->Play("Nope", 0.f);
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "no state \"Nope\""));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].context, "Cannon");
    EXPECT_EQ(controller->GetCurrentStateName(), "Slide");
    EXPECT_NEAR(controller->GetCurrentStateInfo().normalizedTime, 0.3f, 1e-5f);
}

TEST_F(AnimationControllerTest, SpeedZeroHoldsThePose) {
    UseClip(Slide(false, 0.5f));
    controller->Update(0.3f);
    controller->SetSpeed(0.f);
    // Frames go by with a speed of 0, so time stays at 0.3 and the event at 0.5 is not reached
    // until the speed is restored.
    f.Step(30);
    EXPECT_NEAR(controller->GetCurrentStateInfo().normalizedTime, 0.3f, 1e-5f);
    EXPECT_NEAR(X(), 3.f, 1e-4f);
    EXPECT_EQ(probe->fired, 0);

    controller->SetSpeed(1.f);
    controller->Update(0.3f);
    EXPECT_NEAR(X(), 6.f, 1e-4f);
    EXPECT_EQ(probe->fired, 1);

    // The state's own speed multiplies the controller's.
    UseClip(Slide(false, -1.f), 2.f);
    // 2 x 0.5 gives normal speed, so 0.25 s reads 0.25. Ignoring the controller's speed would give
    // 0.5, ignoring the state's 0.125.
    controller->SetSpeed(0.5f);
    controller->Update(0.25f);
    EXPECT_NEAR(controller->GetCurrentStateInfo().normalizedTime, 0.25f, 1e-5f);
}

TEST_F(AnimationControllerTest, FollowsTransitionsOnBoolParametersAndExitTimes) {
    auto asset = std::make_shared<AnimationControllerAsset>();
    asset->AddParameter("Walking");
    asset->AddState("Idle", Slide(true, -1.f));
    asset->AddState("Walk", Slide(true, -1.f));
    asset->AddState("Land", Slide(false, -1.f));
    // The fields are from, to, conditions, whether an exit time applies, and that time. With false
    // the 1.f has no say and the condition decides; "Land" has no condition and waits for its end.
    asset->AddTransition({"Idle", "Walk", {{"Walking", true}}, false, 1.f});
    asset->AddTransition({"Walk", "Idle", {{"Walking", false}}, false, 1.f});
    asset->AddTransition({"Land", "Idle", {}, true, 1.f});
    ASSERT_EQ(asset->Validate(), "");
    controller->SetControllerAsset(asset);

    f.Step(5);
    EXPECT_EQ(controller->GetCurrentStateName(), "Idle");
    controller->SetBool("Walking", true);
    EXPECT_TRUE(controller->GetBool("Walking"));
    f.Step();
    EXPECT_EQ(controller->GetCurrentStateName(), "Walk");
    // The step that takes the transition leaves the new state at 0; no time is played in it until
    // the next one.
    EXPECT_FLOAT_EQ(controller->GetCurrentStateInfo().normalizedTime, 0.f);  // entered from its start
    f.Step(100);
    EXPECT_EQ(controller->GetCurrentStateName(), "Walk");
    controller->SetBool("Walking", false);
    f.Step();
    EXPECT_EQ(controller->GetCurrentStateName(), "Idle");

    // No transition leads to "Land", so Play is the way in. At 0.9 it has not reached its exit
    // time of 1, at 1.1 it has.
    controller->Play("Land");
    controller->Update(0.9f);
    EXPECT_EQ(controller->GetCurrentStateName(), "Land");
    controller->Update(0.2f);
    EXPECT_EQ(controller->GetCurrentStateName(), "Idle");

    LogCapture log;
    controller->SetBool("Running", true);
    EXPECT_FALSE(controller->GetBool("Running"));
    // One error from SetBool and one from GetBool. The unknown parameter is not created by setting
    // it, so it reads as false.
    EXPECT_EQ(log.Count(LogLevel::ERROR), 2);
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "no parameter \"Running\""));
}

// For a looping state the exit time is compared with the current pass, not with the whole count of
// time.
TEST_F(AnimationControllerTest, ALoopingStateLeavesOnEachPassAtItsExitTime) {
    auto asset = std::make_shared<AnimationControllerAsset>();
    asset->AddParameter("Stop");
    asset->AddState("Walk", Slide(true, -1.f));
    asset->AddState("Idle", nullptr);
    asset->AddTransition({"Walk", "Idle", {{"Stop", true}}, true, 0.5f});
    ASSERT_EQ(asset->Validate(), "");
    controller->SetControllerAsset(asset);
    // At 0.7 the exit time of 0.5 is behind, but "Stop" is still false and the state stays. Once
    // the condition holds, any later point of the same pass will do.
    controller->Update(0.7f);
    controller->SetBool("Stop", true);
    controller->Update(0.1f);  // 0.8: past this pass's exit time
    EXPECT_EQ(controller->GetCurrentStateName(), "Idle");

    // "Stop" is still true, so time alone decides: 1.2 is 0.2 into the second pass and stays, 1.55
    // is past 0.5 and leaves. Comparing the whole 1.2 with 0.5 would leave too early.
    controller->Play("Walk", 1.1f);
    controller->Update(0.1f);  // 1.2: the second pass has not reached it yet
    EXPECT_EQ(controller->GetCurrentStateName(), "Walk");
    controller->Update(0.35f);
    EXPECT_EQ(controller->GetCurrentStateName(), "Idle");
}

TEST_F(AnimationControllerTest, RestartsFromItsDefaultStateWhenEnabledAgain) {
    auto asset = std::make_shared<AnimationControllerAsset>();
    asset->AddState("Idle", Slide(true, -1.f));
    asset->AddState("Land", Slide(false, -1.f));
    controller->SetControllerAsset(asset);
    auto* system = f.world.GetSystem<AnimationSystem>();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->Count(), 1u);

    // Switching the object off takes the controller out of the system. Coming back, it forgets
    // "Land" at 0.4 and starts at the first state, as no default is named.
    controller->Play("Land", 0.4f);
    object->SetActive(false);
    EXPECT_EQ(system->Count(), 0u);
    object->SetActive(true);
    EXPECT_EQ(controller->GetCurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(controller->GetCurrentStateInfo().normalizedTime, 0.f);

    // With the state kept, "Land" resumes at 0.4. Here the component is disabled rather than its
    // object.
    controller->SetKeepStateOnDisable(true);
    controller->Play("Land", 0.4f);
    controller->SetEnabled(false);
    controller->SetEnabled(true);
    EXPECT_EQ(controller->GetCurrentStateName(), "Land");
    EXPECT_FLOAT_EQ(controller->GetCurrentStateInfo().normalizedTime, 0.4f);

    // A state played while disabled is where it starts when enabled.
    controller->SetKeepStateOnDisable(false);
    // The order matters: a Play before disabling is forgotten, as above, while one made during it
    // decides where the controller starts.
    controller->SetEnabled(false);
    controller->Play("Land", 0.2f);
    controller->SetEnabled(true);
    EXPECT_EQ(controller->GetCurrentStateName(), "Land");
}

TEST_F(AnimationControllerTest, WhatIsSetBeforeTheControllerIsLiveIsKept) {
    auto asset = std::make_shared<AnimationControllerAsset>();
    asset->AddParameter("Walking", true);
    asset->AddState("Idle", Slide(true, -1.f));
    asset->AddState("Land", Slide(false, -1.f));
    SceneObject* sleeper = f.world.CreateObject("Sleeper");
    // Inactive before the controller is added, so the asset, the parameter and the state are all
    // set on a controller that has not yet been live.
    sleeper->SetActive(false);
    auto* late = sleeper->AddComponent<AnimationController>();
    late->SetControllerAsset(asset);
    EXPECT_TRUE(late->GetBool("Walking"));
    // The opposite of the asset's default, so going live must not reset the parameters.
    late->SetBool("Walking", false);
    late->Play("Land", 0.5f);
    sleeper->SetActive(true);
    EXPECT_EQ(late->GetCurrentStateName(), "Land");
    EXPECT_FLOAT_EQ(late->GetCurrentStateInfo().normalizedTime, 0.5f);
    EXPECT_FALSE(late->GetBool("Walking"));
}

TEST_F(AnimationControllerTest, AnimatesChildrenRotationsAndActivity) {
    auto clip = std::make_shared<AnimationClip>();
    clip->SetLength(1.f);
    clip->AddCurve("Barrel", "localEulerAngles.z", Curve::Linear(0.f, 0.f, 1.f, 90.f));
    clip->AddCurve("Barrel", "localScale.y", Curve::Linear(0.f, 1.f, 1.f, 3.f));
    // A key begins with its time and value. Two keys at 0.5 make a step, so the barrel is active
    // at 0.25 and inactive at 0.75.
    clip->AddCurve("Barrel", "active", Curve({{0.f, 1.f, 0.f, 0.f}, {0.5f, 1.f, 0.f, 0.f}, {0.5f, 0.f, 0.f, 0.f}}));
    clip->Finish();
    UseClip(clip);
    // Set before the first Update, so this 30 is the x that the animated rotation has to keep.
    barrel->GetTransform().SetLocalEulerAngles({30.f, 0.f, 0.f});
    // A quarter of the way: z is 90 x 0.25 = 22.5, and the y scale goes from 1 towards 3, giving
    // 1.5.
    controller->Update(0.25f);
    // Only z is animated: the authored x stays.
    EXPECT_TRUE(testing::Near(barrel->GetTransform().GetLocalRotation(), QuatFromEulerDegrees({30.f, 0.f, 22.5f})));
    EXPECT_TRUE(testing::Near(barrel->GetTransform().GetLocalScale(), {1.f, 1.5f, 1.f}));
    EXPECT_TRUE(barrel->IsActiveSelf());
    controller->Update(0.5f);
    EXPECT_TRUE(testing::Near(barrel->GetTransform().GetLocalRotation(), QuatFromEulerDegrees({30.f, 0.f, 67.5f})));
    EXPECT_FALSE(barrel->IsActiveSelf());
}

TEST_F(AnimationControllerTest, CurvesThatBindToNothingAreReportedAndSkipped) {
    auto clip = std::make_shared<AnimationClip>();
    clip->SetLength(1.f);
    // Two curves that cannot bind, one for its path and one for its property, followed by a good
    // one that must still be applied.
    clip->AddCurve("Missing/Child", "localPosition.x", Curve::Constant(1.f));
    clip->AddCurve("", "colour.r", Curve::Constant(1.f));
    clip->AddCurve("", "localPosition.x", Curve::Constant(4.f));
    clip->Finish();
    clip->SetAssetPath("Anim/Broken");
    UseClip(clip);
    // The capture starts after UseClip, so the two errors it counts come from running the frames,
    // not from setting the asset.
    LogCapture log;
    f.Step(3);
    EXPECT_EQ(log.Count(LogLevel::ERROR), 2);  // once when bound, not every frame
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "clip \"Anim/Broken\" animates \"Missing/Child\""));
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "unknown property \"colour.r\""));
    EXPECT_FLOAT_EQ(X(), 4.f);
}

TEST_F(AnimationControllerTest, EventsMayReplayOrRemoveTheController) {
    auto clip = Slide(true, 0.5f);
    clip->AddEvent(0.6f, "Other");
    clip->Finish();
    UseClip(clip);
    // Replaying from an event drops the rest of the old play: "Other" and later passes are skipped.
    probe->onFired = [&] { controller->Play("Slide", 0.f); };
    // One step of 3 s would pass "OnCannonFired" three times. The first call, at 0.5, restarts the
    // state, and the rest of the step is dropped, so time stays at 0.
    controller->Update(3.f);
    EXPECT_EQ(probe->fired, 1);
    EXPECT_EQ(probe->other, 0);
    EXPECT_FLOAT_EQ(controller->GetCurrentStateInfo().normalizedTime, 0.f);

    // The controller is destroyed inside its own Update, which must not touch its members once the
    // event returns. The test's pointer is dangling after the next line, so the object is asked
    // instead.
    probe->onFired = [&] { f.world.DestroyImmediate(controller); };
    controller->Update(3.f);
    EXPECT_EQ(probe->fired, 2);
    EXPECT_EQ(probe->other, 0);
    EXPECT_EQ(object->GetComponent<AnimationController>(), nullptr);
    // Further frames check that the world no longer updates the removed controller.
    f.Step(2);
}

TEST_F(AnimationControllerTest, ReportsTheCurrentStateByNameHash) {
    auto asset = std::make_shared<AnimationControllerAsset>();
    asset->AddState("Idle", nullptr);
    asset->AddState("BarrelFire", Slide(false));
    controller->SetControllerAsset(asset);
    EXPECT_EQ(controller->GetCurrentStateInfo().shortNameHash, AnimationController::StateNameHash("Idle"));
    EXPECT_EQ(controller->GetCurrentClipLength(), 0.f);  // an empty state
    controller->Play("BarrelFire");
    EXPECT_EQ(controller->GetCurrentStateInfo().shortNameHash, AnimationController::StateNameHash("BarrelFire"));
    EXPECT_NE(AnimationController::StateNameHash("Idle"), AnimationController::StateNameHash("BarrelFire"));
    // The value is above the largest signed 32-bit number, hence the cast: hashes are handed out
    // as signed and may be negative.
    EXPECT_EQ(AnimationController::StateNameHash("a"), static_cast<std::int32_t>(0xe40c292cu));  // FNV-1a reference value
    EXPECT_EQ(controller->GetCurrentClipLength(), 1.f);
    EXPECT_TRUE(controller->HasState("Idle"));
    // State names are matched with regard to case.
    EXPECT_FALSE(controller->HasState("idle"));
}

}  // namespace
}  // namespace engine
