/*
 * Pushes, replaces and pops screens loaded from template files, and checks what stays on the
 * stack, what is active and where new screens sit under the canvas. The fixture registers the
 * screen types, adds the asset folder and gives the manager a root canvas, in that order, before a
 * test pushes anything. Screens are held by weak references, so a destroyed screen reads as false.
 * Destruction finishes during a frame, which is why a step comes before those checks.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/testing/WorldFixture.h"
#include "screens/ScreenManager.h"
#include "screens/ScreensTypes.h"

namespace {

using engine::Ref;
using engine::SceneObject;
using UI::Screen;
using UI::ScreenManager;

class ScreenStack : public ::testing::Test {
protected:
    ScreenStack() {
        UI::RegisterScreensTypes();
        f.assets.AddRoot(SCREENS_TEST_ASSET_DIR);
        canvas = f.world.CreateObject("Canvas");
        auto* c = canvas->AddComponent<engine::ui::Canvas>();
        auto* scaler = canvas->AddComponent<engine::ui::CanvasScaler>();
        // A scaler with a resolution that differs from the canvas's own size lets the tests tell
        // the two apart.
        scaler->SetReferenceResolution({1080, 1920});
        stack = ScreenManager::Instance();
        stack->SetRootCanvas(c);
    }
    static std::string Path(const std::string& n) { return "ScreensTest/" + n; }
    // Returns a reference rather than a raw pointer, so a test can keep it across the destruction
    // of the screen and ask whether it still exists.
    Ref<SceneObject> Push(const std::string& n) { return Object(stack->PushScreen(Path(n), false)); }
    // A refused push gives null, which becomes an empty reference instead of a crash here.
    static Ref<SceneObject> Object(Screen* s) { return s ? s->GetObject().GetRef() : Ref<SceneObject>(); }
    // The names of the screens on the stack, bottom first.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        // An entry whose screen has been destroyed shows as "gone", so a stale entry makes the
        // comparison fail visibly.
        for (auto& s : stack->GetScreenStack()) out.push_back(s ? s->GetObject().GetName() : "gone");
        return out;
    }

    engine::testing::WorldFixture f;
    SceneObject* canvas = nullptr;
    ScreenManager* stack = nullptr;
};

TEST_F(ScreenStack, APushCoversThePreviousScreenAndKeepsIt) {
    auto a = Push("A");
    auto b = Push("B");
    f.Step();
    ASSERT_TRUE(a && b);
    // Covering a screen switches it off but keeps it alive, so it is still on the stack beneath B.
    EXPECT_FALSE(a->IsActiveSelf());
    EXPECT_TRUE(b->IsActiveInHierarchy());
    EXPECT_EQ(stack->GetScreenStackCount(), 2);
    EXPECT_EQ(&stack->GetCurrentScreen()->GetObject(), b.Get());
    EXPECT_EQ(b->GetParent(), canvas);
    // The copy keeps the template's placement relative to the canvas.
    EXPECT_TRUE(engine::testing::Near(b->GetTransform().GetLocalPosition(), {0, 5, 0}));
    EXPECT_EQ(stack->GetCurrentScreen()->GetScreenID(), UI::ScreenID::START_SCREEN);
}

TEST_F(ScreenStack, TheRootCanvasBringsItsScalersResolution) {
    EXPECT_EQ(stack->GetCanvas(), canvas->GetComponent<engine::ui::Canvas>());
    EXPECT_TRUE(engine::testing::Near(stack->GetCanvasRefResolution(), {1080, 1920}));
    // This is the canvas's actual size, not the scaler's reference resolution checked above.
    EXPECT_TRUE(engine::testing::Near(stack->GetCanvasResolution(), canvas->GetComponent<engine::ui::Canvas>()->GetSize()));
    // Taking the canvas away also clears the resolution that was read from its scaler.
    stack->SetRootCanvas(nullptr);
    EXPECT_TRUE(engine::testing::Near(stack->GetCanvasRefResolution(), {0, 0}));
}

TEST_F(ScreenStack, AReplaceDestroysTheReplacedScreen) {
    auto a = Push("A");
    auto b = Object(stack->ReplaceScreen(Path("B"), false));
    // The replaced screen is marked at once, but its reference turns false only after the step.
    EXPECT_TRUE(a->IsBeingDestroyed());
    f.Step();
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
    EXPECT_EQ(Names(), (std::vector<std::string>{"ScreenB"}));
}

TEST_F(ScreenStack, ReplacingAtAStackLevelKeepsThatManyScreensBelow) {
    auto a = Push("A");
    auto b = Push("B");
    auto c = Push("C");
    // The number is how many screens stay, counted from the bottom: [A, B, C] at level 1 keeps A,
    // destroys B and C, and gives [A, D].
    stack->ReplaceScreenAtStackLevel(Path("D"), 1);
    f.Step();
    EXPECT_FALSE(b);
    EXPECT_FALSE(c);
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->IsActiveSelf());  // as it was when B covered it
    EXPECT_EQ(Names(), (std::vector<std::string>{"ScreenA", "ScreenD"}));
    auto d = Object(stack->GetCurrentScreen());

    // Clears the covered screens as well as the top: A has been inactive since B covered it and
    // must go too.
    auto e = Object(stack->ReplaceAllScreens(Path("E")));
    f.Step();
    EXPECT_FALSE(a);
    EXPECT_FALSE(d);
    EXPECT_TRUE(e && e->IsActiveInHierarchy());
    EXPECT_EQ(Names(), (std::vector<std::string>{"ScreenE"}));
}

TEST_F(ScreenStack, APopDestroysTheTopAndLeavesTheUncoveredScreenAsItWas) {
    auto a = Push("A");
    auto b = Push("B");
    stack->PopScreen();
    f.Step();
    EXPECT_FALSE(b);
    ASSERT_TRUE(a);
    // A pop does not switch the uncovered screen back on; code that wants it visible has to do
    // that itself.
    EXPECT_FALSE(a->IsActiveSelf());
    EXPECT_EQ(stack->GetScreenStackCount(), 1);
}

TEST_F(ScreenStack, ABackPressOnAScreenPopsTheStack) {
    Push("A");
    auto b = Push("B");
    // The call goes to the screen, not to the manager, and must end in the same pop.
    b->GetComponent<Screen>()->OnBackPressed();
    f.Step();
    EXPECT_FALSE(b);
    EXPECT_EQ(Names(), (std::vector<std::string>{"ScreenA"}));
}

TEST_F(ScreenStack, PushingBehindTakesThePreviousTopsPlaceAmongTheCanvasChildren) {
    f.world.CreateObject("Backdrop", canvas);
    auto a = Push("A");
    f.world.CreateObject("Overlay", canvas);
    // Before this push the children are Backdrop, ScreenA, Overlay. B takes A's index 1 and A
    // moves up to 2, so the siblings around them keep their order.
    auto b = Object(stack->PushScreen(Path("B"), true));
    std::vector<std::string> order;
    for (auto& child : canvas->GetChildren()) order.push_back(child->GetName());
    EXPECT_EQ(order, (std::vector<std::string>{"Backdrop", "ScreenB", "ScreenA", "Overlay"}));
    EXPECT_FALSE(a->IsActiveSelf());  // the swap deactivates the previous top as in any push
    EXPECT_EQ(&stack->GetCurrentScreen()->GetObject(), b.Get());
}

TEST_F(ScreenStack, AnEmptyStackHasNoCurrentScreenAndRefusesAPop) {
    EXPECT_EQ(stack->GetCurrentScreen(), nullptr);
    engine::LogCapture log;
    // Popping an empty stack logs an error and returns, and the manager stays usable for the
    // replace that follows.
    stack->PopScreen();
    EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "no screen on the stack"));
    // A replace on an empty stack is a push.
    EXPECT_NE(stack->ReplaceScreen(Path("A"), true), nullptr);
    EXPECT_EQ(stack->GetScreenStackCount(), 1);
}

TEST_F(ScreenStack, APathWithoutAScreenTemplateIsRefusedWithItsName) {
    Push("A");
    // One path has nothing to load; the other loads an object that lacks the needed component.
    // Each has its own message.
    struct Case {
        std::string path, error;
    } cases[] = {{"NONE", "cannot load the screen \"NONE\""},
                 {Path("NotAScreen"), "has no Screen on its root"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Created anew for each path, so the count of 3 below is one error for each of the three
        // calls.
        engine::LogCapture log;
        EXPECT_EQ(stack->PushScreen(c.path, false), nullptr);
        EXPECT_EQ(stack->ReplaceScreen(c.path, false), nullptr);
        EXPECT_EQ(stack->ReplaceAllScreens(c.path), nullptr);
        EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 3);
        EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, c.error));
        // The template has to be checked before anything is removed: even the two replace calls
        // must leave A on the stack and active.
        EXPECT_EQ(Names(), (std::vector<std::string>{"ScreenA"}));
        EXPECT_TRUE(stack->GetCurrentScreen()->GetObject().IsActiveSelf());
    }
}

}  // namespace
