/*
 * Drives a button with simulated pointer input and checks selection, tint, click events and which
 * element receives a press. Pointer calls are followed by a step, in which the event system
 * handles them. A click reaches the counter through a stored action that names an object, a
 * component type and an operation, while code listeners get the same click through subscriptions.
 */
#include <gtest/gtest.h>

#include "engine/core/ActionList.h"
#include "engine/render/Screen.h"
#include "engine/testing/WorldFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

using engine::Vec2;
using namespace engine::ui;

namespace {

class ClickCounter : public engine::Component {
public:
    // The operation name here must match the one in the button's action, as the action finds the
    // method by name.
    static void Describe(engine::TypeBuilder<ClickCounter>& t) { t.Operation("Count", &ClickCounter::Count); }
    void Count() { ++count; }
    int count = 0;
};

struct EventSystemTest : ::testing::Test {
    engine::testing::WorldFixture f;
    Canvas* canvas = nullptr;
    Button* button = nullptr;
    ClickCounter* counter = nullptr;

    // The counter's type is registered before an action refers to it, and the canvas is made
    // before the button, which becomes its child.
    void SetUp() override {
        engine::TypeRegistry::Get().Register<ClickCounter>("ClickCounter");
        engine::Screen::SetSize(540, 960);
        canvas = f.world.CreateObject("Canvas")->AddComponent<Canvas>();
        button = AddImage("Start", {270.f, 200.f}, {200.f, 80.f})->GetObject().AddComponent<Button>();
        counter = f.world.CreateObject("Game")->AddComponent<ClickCounter>();
        button->GetOnClick().Add({counter->GetObject().GetRef(), "ClickCounter", "Count", {}});
    }

    // The anchor is the canvas's bottom-left corner, so the position is the element's centre
    // measured from there. The button at (270, 200) with size 200 x 80 covers x 170 to 370 and y
    // 160 to 240.
    Image* AddImage(const char* name, Vec2 centre, Vec2 size) {
        auto* o = f.world.CreateObject(name, &canvas->GetObject());
        o->AddComponent<RectTransform>()->SetFixed({0.f, 0.f}, size, centre);
        return o->AddComponent<Image>();
    }
    engine::SceneObject* Selected() { return EventSystem::Current()->GetSelected(); }
};

TEST_F(EventSystemTest, PressSelectsTheButtonAndReleaseOverItInvokesItsActions) {
    int clicked = 0, anyClicked = 0, anyPressed = 0;
    // Adds 1 only when the event passes this very button.
    button->Clicked().Subscribe([&](Button& b) { clicked += &b == button; });
    Button::AnyClicked().Subscribe([&](Button&) { ++anyClicked; });
    Selectable::AnyPressed().Subscribe([&](Selectable&) { ++anyPressed; });

    f.PointerDown({270.f, 200.f});
    f.Step();
    EXPECT_EQ(Selected(), &button->GetObject());
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(button->GetTargetGraphic()->GetTint(), button->m_pressedTint);
    UiDrawList pressedList;
    UiSystem::For(f.world).BuildDrawList(pressedList);
    ASSERT_FALSE(pressedList.GetRuns().empty());
    // The image is white, so its drawn red equals the tint's red.
    EXPECT_NEAR(pressedList.GetRuns()[0].vertices[0].color.r, button->m_pressedTint.r, 1e-5f) << "drawn tinted";
    EXPECT_EQ(anyPressed, 1);
    EXPECT_EQ(counter->count, 0);
    // The release is 10 units away from the press on both axes but still inside the button, so it
    // counts as a click.
    f.PointerUp({280.f, 210.f});
    f.Step();
    EXPECT_EQ(counter->count, 1);
    EXPECT_EQ(button->GetTargetGraphic()->GetTint(), engine::Color::White());
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(anyClicked, 1);
    EXPECT_EQ(Selected(), &button->GetObject()) << "the selection stays after the click";

    f.Tap({20.f, 900.f});
    EXPECT_EQ(Selected(), nullptr) << "a press on no control clears the selection";
}

TEST_F(EventSystemTest, NoClickWhenReleasedElsewhereOrWhenNotInteractable) {
    f.PointerDown({270.f, 200.f});
    f.Step();
    // y = 600 is far above the button's top edge at 240, so the press ends without a click.
    f.PointerUp({270.f, 600.f});
    f.Step();
    EXPECT_EQ(counter->count, 0);
    EXPECT_FALSE(button->IsPressed());

    button->SetInteractable(false);
    // The disabled tint applies at once, without a step.
    EXPECT_EQ(button->GetTargetGraphic()->GetTint(), button->m_disabledTint);
    f.Tap({270.f, 200.f});
    EXPECT_EQ(counter->count, 0);
    EXPECT_EQ(Selected(), nullptr);
}

TEST_F(EventSystemTest, AnElementDrawnOverTheButtonTakesThePress) {
    // Added later, the cover is a later sibling and is drawn on top. It covers x 245 to 295 and y
    // 175 to 225, which includes the tapped point.
    auto* cover = AddImage("Cover", {270.f, 200.f}, {50.f, 50.f});
    f.Tap({270.f, 200.f});
    EXPECT_EQ(counter->count, 0);
    cover->m_raycastTarget = false;
    f.Tap({270.f, 200.f});
    EXPECT_EQ(counter->count, 1);
    // Drawn first, the cover no longer hides the button.
    cover->m_raycastTarget = true;
    cover->GetTransform().SetAsFirstSibling();
    f.Tap({270.f, 200.f});
    EXPECT_EQ(counter->count, 2);
}

TEST_F(EventSystemTest, ASelectedButtonThatIsDestroyedReadsAsNone) {
    f.Tap({270.f, 200.f});
    ASSERT_EQ(Selected(), &button->GetObject());
    f.world.Destroy(&button->GetObject());
    // The selection must read as null after the object is gone, not as a pointer to it.
    f.Step(1);
    EXPECT_EQ(Selected(), nullptr);
}

}  // namespace
