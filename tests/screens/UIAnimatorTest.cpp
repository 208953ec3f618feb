/*
 * Plays controller states through a UI animator and checks which state becomes active, when the
 * end action runs and where the element ends up. A small controller is built in code with one
 * state for each case: looping, timed, without length, without a clip, and missing from the
 * animator's list. The element is built from JSON at (5, 20, 0), because the clips start at the
 * origin and the difference shows how positions are combined. A step is one frame of 1/60 s, so
 * the expected times can be worked out by hand. The controller must have its states before a test
 * requests one.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimatedProperty.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/testing/WorldFixture.h"
#include "screens/ScreensTypes.h"
#include "screens/UIAnimator.h"

namespace PellCore::UI {
namespace {

using engine::AnimationClip;
using engine::Curve;
using engine::Vec3;

// Stands in for a UI rectangle's anchored position: two floats that move the object.
void RegisterStandInRectangle() {
    // The property has two floats, so the clips address it as "testAnchoredPosition.x" and ".y".
    // Registering it here lets the tests cover an animated two-axis position without a real UI
    // rectangle.
    engine::AnimatedProperties::Register(
        "testAnchoredPosition", 2,
        [](const engine::SceneObject& o, float* out) {
            out[0] = o.GetTransform().GetLocalPosition().x;
            out[1] = o.GetTransform().GetLocalPosition().y;
        },
        [](engine::SceneObject& o, const float* in) {
            // Reads the position first to keep z, which this two-axis property does not animate.
            Vec3 p = o.GetTransform().GetLocalPosition();
            o.GetTransform().SetLocalPosition({in[0], in[1], p.z});
        },
        true);
}

std::shared_ptr<AnimationClip> MakeClip(float length, bool loop, const char* property, Curve curve) {
    auto clip = std::make_shared<AnimationClip>();
    clip->SetLength(length);
    clip->SetLooping(loop);
    // Without a property the clip has a length but moves nothing. Finish comes after the last
    // curve added here.
    if (property) clip->AddCurve("", property, std::move(curve));
    clip->Finish();
    return clip;
}

class UIAnimatorTest : public ::testing::Test {
protected:
    UIAnimatorTest() {
        engine::RegisterAnimationTypes();
        ::UI::RegisterScreensTypes();
        // Registered before the clips below are built, because one of them animates this property.
        RegisterStandInRectangle();

        m_asset = std::make_shared<engine::AnimationControllerAsset>();
        // From (0, 0, 0) to (0, 100, 0).
        auto rise = MakeClip(1.f, false, "localPosition.y", Curve::Linear(0.f, 0.f, 1.f, 100.f));
        // x and z are held at 0, so the clip sets the whole position. Played as it is, it would
        // pull the element from (5, 20, 0) to the origin.
        rise->AddCurve("", "localPosition.x", Curve::Constant(0.f));
        rise->AddCurve("", "localPosition.z", Curve::Constant(0.f));
        m_asset->AddParameter("Skip");
        m_asset->AddState("Idle", MakeClip(1.f, true, "localScale.x", Curve::Constant(1.f)));
        m_asset->AddState("Intro", rise);
        m_asset->AddState("Outro", MakeClip(0.5f, false, "localScale.x", Curve::Linear(0.f, 1.f, 0.5f, 0.f)));
        // A length of 0 and, below, no clip at all are two ways for a state to have no duration.
        m_asset->AddState("Flash", MakeClip(0.f, false, "localScale.y", Curve::Constant(2.f)));
        m_asset->AddState("Empty", nullptr);
        // The rectangle's position: x held at 0, y from 0 to 100.
        auto slide = MakeClip(1.f, false, "testAnchoredPosition.y", Curve::Linear(0.f, 0.f, 1.f, 100.f));
        slide->AddCurve("", "testAnchoredPosition.x", Curve::Constant(0.f));
        m_asset->AddState("Slide", slide);
        m_asset->AddState("Blend", rise);
        // Exists in the controller but not in the element's m_animStates, so the animator must
        // refuse it.
        m_asset->AddState("Unlisted", MakeClip(1.f, false, nullptr, {}));
        // Setting "Skip" lets the controller leave "Intro" on its own, without a request to the
        // animator.
        m_asset->AddTransition({"Intro", "Idle", {{"Skip", true}}, false, 1.f});
        m_asset->SetDefaultState("Idle");
        // An empty text means that no fault was found, so later failures are not caused by a badly
        // built controller.
        EXPECT_EQ(m_asset->Validate(), "");
        Build();
    }

    // The element as a screen designer would author it, at (5, 20, 0); extra fields of its
    // UIAnimator may be given.
    void Build(const std::string& extraFields = "") {
        // The extra fields are pasted in front of "m_animStates", so each one must end with a
        // comma. Position in the list matters: tests refer to "Outro" as entry 2 and "Slide" as
        // entry 5.
        std::string text = R"({ "objects": [ { "name": "Popup", "position": [5, 20, 0], "components": [
            { "type": "AnimationController" },
            { "type": "UIAnimator", )" + extraFields + R"( "m_animStates": [
                { "animationName": "Idle" }, { "animationName": "Intro", "isPositionRelative": true },
                { "animationName": "Outro" }, { "animationName": "Flash" }, { "animationName": "Empty" },
                { "animationName": "Slide", "isPositionRelative": true },
                { "animationName": "Blend", "overrideFirstPosition": true } ] } ] } ] })";
        // A second call replaces the element from the constructor, so pointers and positions taken
        // before it must not be used again.
        if (element) f.world.Destroy(element);
        auto built = f.assets.BuildObjectsFromText(text, "test element");
        ASSERT_TRUE(built.Ok()) << built.ErrorText();
        f.world.AttachAndActivate(built.Value().front(), nullptr, f.world.GetActiveSceneId());
        element = built.Value().front().get();
        controller = element->GetComponent<engine::AnimationController>();
        animator = element->GetComponent<UIAnimator>();
        // The controller asset is shared by every element built in a test, while the playing state
        // belongs to the element's own controller.
        controller->SetControllerAsset(m_asset);
    }

    // The action keeps a reference to the counter, so the counter must live until the action has
    // run or can no longer run.
    static std::function<void()> Count(int& counter) {
        return [&counter] { ++counter; };
    }
    Vec3 Position() const { return element->GetTransform().GetLocalPosition(); }

    engine::testing::WorldFixture f;
    std::shared_ptr<engine::AnimationControllerAsset> m_asset;
    engine::SceneObject* element = nullptr;
    engine::AnimationController* controller = nullptr;
    UIAnimator* animator = nullptr;
};

TEST_F(UIAnimatorTest, TakesTheControllerOfItsObjectAndKnowsItsStates) {
    EXPECT_EQ(animator->GetAnimator(), controller);
    EXPECT_TRUE(animator->HasAnimationStateWithName("Outro"));
    EXPECT_FALSE(animator->HasAnimationStateWithName("outro"));
    animator->AddState("Outro");  // already listed
    // Seven is the number of entries in the JSON; adding a name that is already there must not
    // create an eighth.
    EXPECT_EQ(animator->GetAnimationList().size(), 7u);
    // -1 marks a hash that is not computed yet; asking through GetAnimNameHash fills it in.
    EXPECT_EQ(animator->GetAnimationList()[2].animationNameHash, -1);  // computed on first use
    EXPECT_EQ(animator->GetAnimationList()[2].GetAnimNameHash(), engine::AnimationController::StateNameHash("Outro"));

    // The default state is listed, so it becomes the active one on the first frame.
    EXPECT_EQ(animator->GetCurrentAnim(), "");
    f.Step();
    EXPECT_EQ(animator->GetCurrentAnim(), "Idle");

    animator->ChangeAnimaState(5, "Unlisted");
    // Renaming the entry must drop its old hash, or entry 5 would still stand for "Slide".
    EXPECT_EQ(animator->GetAnimationList()[5].animationNameHash, -1);
    EXPECT_EQ(animator->GetAnimationList()[5].GetAnimNameHash(), engine::AnimationController::StateNameHash("Unlisted"));
    engine::LogCapture log;
    // The list has entries 0 to 6, so 7 is just past the end: it is logged as an error.
    animator->ChangeAnimaState(7, "Nope");
    EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 1);
}

TEST_F(UIAnimatorTest, RequestsThatCannotPlayAreIgnoredAndNeverFinish) {
    int finished = 0;
    // The name must be in the animator's own list; being a state of the controller is not enough.
    animator->PlayAnimation("Unlisted", Count(finished));  // a state of the controller, not of the list
    animator->PlayAnimation("Nope", Count(finished));
    f.Step(90);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(controller->GetCurrentStateName(), "Idle");

    // With the controller stopped, a request is dropped rather than kept for later: turning the
    // controller back on must not start "Outro".
    animator->StopAnimator();
    animator->PlayAnimation("Outro", Count(finished));
    controller->SetEnabled(true);
    f.Step(60);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(controller->GetCurrentStateName(), "Idle");

    // Already playing, with the check asked for: the first request's end action stays.
    int first = 0, second = 0;
    animator->PlayAnimation("Outro", Count(first));
    f.Step(3);
    // The last argument asks to ignore the request if the state is already playing, so the second
    // action is never stored and "Outro" does not restart.
    animator->PlayAnimation("Outro", Count(second), 0.f, true);
    f.Step(60);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(UIAnimatorTest, AnInactiveElementIgnoresRequests) {
    engine::SceneObject* parent = f.world.CreateObject("Canvas");
    // The element itself stays active; only its parent is switched off. The check therefore has to
    // look at the whole hierarchy.
    element->GetTransform().SetParent(&parent->GetTransform());
    parent->SetActive(false);
    int finished = 0;
    animator->PlayAnimation("Outro", Count(finished));
    parent->SetActive(true);
    // One second is twice the length of "Outro", enough to show that the request was lost and not
    // merely delayed.
    f.Step(60);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(controller->GetCurrentStateName(), "Idle");
}

TEST_F(UIAnimatorTest, TheEndActionRunsOnceWhenTheStateEnds) {
    int finished = 0;
    animator->PlayAnimation("Outro", Count(finished));
    // "Outro" lasts 0.5 s: at 0.45 s the action must still wait, and at 0.55 s it must have run.
    f.Simulate(0.45);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(animator->GetCurrentAnim(), "Outro");
    f.Simulate(0.1);
    EXPECT_EQ(finished, 1);
    // The controller still sits in the ended state, so the action has to be cleared when it runs,
    // or it would run again each frame.
    f.Simulate(1.0);
    EXPECT_EQ(finished, 1);
}

TEST_F(UIAnimatorTest, AStateWithoutLengthFinishesOnTheFrameAfterItIsEntered) {
    // The second round starts while the first state is still active, so it also covers moving from
    // one state without length to another.
    for (const char* state : {"Flash", "Empty"}) {
        int finished = 0;
        animator->PlayAnimation(state, Count(finished));
        f.Step();  // the controller reports the state: it becomes active
        EXPECT_EQ(animator->GetCurrentAnim(), state);
        EXPECT_EQ(finished, 0) << state;
        f.Step();
        EXPECT_EQ(finished, 1) << state;
    }
}

TEST_F(UIAnimatorTest, AStateLeftBeforeItsEndCountsAsFinished) {
    int finished = 0;
    animator->PlayAnimation("Intro", Count(finished));
    f.Step(10);
    EXPECT_EQ(finished, 0);
    // "Intro" lasts 1 s and has played 10 frames, so what ends it here is the transition and not
    // its length.
    controller->SetBool("Skip", true);  // the controller's own transition leaves "Intro"
    f.Step();                           // taken in this frame's animation
    EXPECT_EQ(finished, 0);
    // The animator sees the change one frame after the controller made it, and runs the action
    // then.
    f.Step();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(animator->GetCurrentAnim(), "Idle");  // entered by the transition, so active too
}

TEST_F(UIAnimatorTest, ASecondRequestDropsTheFirstEndAction) {
    int first = 0, second = 0, chained = 0;
    animator->PlayAnimation("Outro", Count(first));
    f.Step(3);
    // "Outro" is 3 frames in when this request replaces it; its action is dropped, not run as
    // finished.
    animator->PlayAnimation("Flash", [&] {
        ++second;
        // The action must be taken out before it is called. If it were cleared afterwards, the
        // request made here would lose its own action.
        animator->PlayAnimation("Outro", Count(chained));  // a request from inside an end action
    });
    // "Flash" ends on the second frame, so the chained "Outro" is under 0.3 s into its 0.5 s here
    // and done after the next 0.5 s.
    f.Simulate(0.3);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(chained, 0);
    f.Simulate(0.5);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(chained, 1);
}

TEST_F(UIAnimatorTest, RelativePositionsAreOffsetsFromTheOldSpot) {
    // "Intro" moves the local position from (0, 0, 0) to (0, 100, 0); "Slide" moves the
    // stand-in rectangle the same way.
    for (const char* state : {"Intro", "Slide"}) {
        // A new element for each state, so that the second one also starts from (5, 20, 0) and not
        // from where the first one ended.
        Build();
        animator->PlayAnimation(state);
        f.Simulate(0.5);
        // Halfway the clip gives (0, 50, 0); added to the old spot (5, 20, 0) that makes (5, 70,
        // 0).
        EXPECT_TRUE(engine::testing::Near(Position(), {5.f, 70.f, 0.f}, 1e-3f)) << state;
        f.Simulate(1.0);
        EXPECT_TRUE(engine::testing::Near(Position(), {5.f, 120.f, 0.f}, 1e-3f)) << state;
        // Once the controller stops, the element stays where it is.
        animator->StopAnimator();
        // With the controller off, nothing writes the clip's position any more, so an offset added
        // once again in each frame would make the element drift.
        f.Step(10);
        EXPECT_TRUE(engine::testing::Near(Position(), {5.f, 120.f, 0.f}, 1e-3f)) << state;
    }
}

TEST_F(UIAnimatorTest, AnOverriddenFirstPositionBlendsIntoTheAnimation) {
    animator->PlayAnimation("Blend");
    f.Step();
    // After one frame t is 1/60 and the clip's y is 100 / 60 = 1.667, so y = 20 + (1.667 - 20) /
    // 60 = 19.694.
    EXPECT_NEAR(Position().y, 20.f + (100.f / 60.f - 20.f) / 60.f, 1e-3f);  // almost the old spot
    f.Step(29);
    // t = 0.5: (0, 50, 0) + ((5, 20, 0) - (0, 50, 0)) * 0.5
    EXPECT_TRUE(engine::testing::Near(Position(), {2.5f, 35.f, 0.f}, 1e-3f));
    f.Simulate(1.0);
    // At the end the old spot has no weight left: the element is at the clip's own position,
    // unlike with a relative position, which ends at (5, 120, 0).
    EXPECT_TRUE(engine::testing::Near(Position(), {0.f, 100.f, 0.f}, 1e-3f));
}

TEST_F(UIAnimatorTest, ReEnablingResumesTheActiveStateWhereItWas) {
    struct Row {
        const char* fields;
        const char* stateAfter;
        bool controllerOn;
    };
    // The defaults first, then each flag switched off alone. Without continuing, the controller
    // starts over in its default state; without turning on, it keeps its place but stays off.
    const Row rows[] = {
        {"", "Intro", true},
        {R"("m_continueAnimationOnEnable": false,)", "Idle", true},
        {R"("m_turnOnAnimatorOnEnable": false,)", "Intro", false},
    };
    for (const Row& row : rows) {
        Build(row.fields);
        controller->SetEnabled(true);  // as the animator would have left it without the flag
        int finished = 0;
        animator->PlayAnimation("Intro", Count(finished));
        f.Simulate(0.4);
        element->SetActive(false);
        // Switching the element off also disables the controller component itself, so turning it
        // on again is a separate step that the flag decides.
        EXPECT_FALSE(controller->IsEnabled());
        element->SetActive(true);
        EXPECT_EQ(controller->IsEnabled(), row.controllerOn) << row.fields;
        EXPECT_EQ(controller->GetCurrentStateName(), row.stateAfter) << row.fields;
        if (std::string(row.stateAfter) == "Intro") {
            // "Intro" lasts 1 s, so normalized time equals seconds. 24 frames were played and the
            // restored time is one frame less: 23 / 60 = 0.3833.
            EXPECT_NEAR(controller->GetCurrentStateInfo().normalizedTime, 0.4f - 1.f / 60.f, 1e-4f) << row.fields;
        }
        if (row.controllerOn) {
            // From 0.3833 another 0.7 s passes the end of "Intro". In the "Idle" row "Intro" is
            // not resumed, yet its action must have run exactly once as well.
            f.Simulate(0.7);
            EXPECT_EQ(finished, 1) << row.fields;  // the end action still runs, once, at the real end
        }
    }
}

TEST_F(UIAnimatorTest, TheFirstFrameHackAdvancesTheControllerOnce) {
    Build(R"("m_useFirstFrameHack": true,)");
    animator->PlayAnimation("Outro");
    // A frame of zero length, so any progress must come from the hack: 0.02 s of a 0.5 s state is
    // 0.04.
    f.Step(1, 0.f);
    EXPECT_NEAR(controller->GetCurrentStateInfo().normalizedTime, 0.02f / 0.5f, 1e-5f);
    // A second frame of zero length must leave the time where it was, or the state would gain 0.02
    // s in each frame.
    f.Step(1, 0.f);
    EXPECT_NEAR(controller->GetCurrentStateInfo().normalizedTime, 0.02f / 0.5f, 1e-5f);
}

}  // namespace
}  // namespace PellCore::UI
