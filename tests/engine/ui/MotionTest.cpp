// Elements that follow the device (safe area, landscape rectangle) and that move (eased entries,
// squashing buttons).

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/testing/WorldFixture.h"
#include "engine/ui/Anchoring.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Motion.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Shapes.h"

using engine::Rect;
using engine::Vec2;
using namespace engine::ui;

namespace {

// Gives each test its own world with one canvas on a 540 by 960 screen. The screen size, safe area
// and time scale are static engine state that outlives the world, so TearDown puts them back;
// otherwise a later test would start from the values left here.
struct MotionTest : ::testing::Test {
    engine::testing::WorldFixture f;
    Canvas* canvas = nullptr;

    void SetUp() override {
        engine::Screen::SetSize(540, 960);
        canvas = f.world.CreateObject("Canvas")->AddComponent<Canvas>();
    }
    void TearDown() override {
        engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
        engine::Screen::ResetSafeArea();
        engine::Time::SetTimeScale(1.f);
    }
    // Without a parent the element goes directly under the canvas. The anchor is a fraction of the
    // parent's rectangle, and the last argument is the offset of the element's centre from that
    // point.
    engine::SceneObject* Element(const char* name, engine::SceneObject* parent, Vec2 anchor, Vec2 size, Vec2 at) {
        auto* o = f.world.CreateObject(name, parent ? parent : &canvas->GetObject());
        o->AddComponent<RectTransform>()->SetFixed(anchor, size, at);
        return o;
    }
    static Rect ScreenRect(engine::SceneObject* o) { return o->GetComponent<RectTransform>()->GetScreenRect(); }
};

TEST_F(MotionTest, ASafeAreaRectCoversTheSafeAreaAndALandscapeRectTakesOverInLandscape) {
    auto* safe = Element("Safe", nullptr, {0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f});
    safe->AddComponent<SafeAreaRect>();
    auto* title = Element("Title", safe, {0.5f, 1.f}, {400.f, 100.f}, {0.f, -50.f});
    auto* landscape = title->AddComponent<LandscapeRect>();
    landscape->m_anchorMin = landscape->m_anchorMax = {0.f, 0.5f};
    landscape->m_anchoredPosition = {250.f, 0.f};
    landscape->m_sizeDelta = {300.f, 80.f};

    engine::Screen::SetSafeArea({0.f, 30.f, 540.f, 880.f});  // a notch above, a bar below
    f.Step(1);
    EXPECT_EQ(ScreenRect(safe), (Rect{0.f, 30.f, 540.f, 880.f}));
    // The safe area's top is 30 + 880 = 910 and the title's centre hangs 50 below it at 860, so
    // its 100-high rectangle runs from 810 to 910. Across, 270 - 200 gives 70.
    EXPECT_EQ(ScreenRect(title), (Rect{70.f, 810.f, 400.f, 100.f})) << "50 below the safe area's top, not the screen's";

    engine::Screen::ResetSafeArea();
    engine::Screen::SetSize(960, 540);
    f.Step(1);
    // The landscape anchor is the middle of the left edge, (0, 270). Adding 250 puts the centre at
    // (250, 270), and taking off half of 300 by 80 leaves the corner at (100, 230).
    EXPECT_EQ(ScreenRect(title), (Rect{100.f, 230.f, 300.f, 80.f}));
    engine::Screen::SetSize(540, 960);
    f.Step(1);
    EXPECT_EQ(ScreenRect(title), (Rect{70.f, 860.f, 400.f, 100.f})) << "back to the authored portrait rectangle";
}

TEST_F(MotionTest, AnEntryStartsFromItsPoseAtOnceAndSettlesExactlyInUnscaledTime) {
    auto* panel = Element("Panel", nullptr, {0.5f, 0.5f}, {200.f, 100.f}, {0.f, 0.f});
    auto* image = panel->AddComponent<Image>();
    // Inactive while the tween is added and filled in, so that activation below starts the entry
    // with these values already set.
    panel->SetActive(false);
    auto* tween = panel->AddComponent<UiTween>();
    tween->m_duration = 0.3f;
    tween->m_fromOffset = {0.f, -300.f};
    tween->m_fromScale = {0.5f, 0.5f};
    tween->m_fromAlpha = 0.f;
    tween->m_ease = Ease::OUT_BACK;
    engine::Time::SetTimeScale(0.f);  // a slow-motion moment must not hold the screens back
    panel->SetActive(true);
    // Before any frame has run, the element already stands where it starts.
    EXPECT_FLOAT_EQ(panel->GetTransform().GetLocalPosition().y, -300.f);
    EXPECT_FLOAT_EQ(panel->GetTransform().GetLocalScale().x, 0.5f);
    EXPECT_FLOAT_EQ(image->GetDrawColor().a, 0.f);
    float highest = -1e9f;
    for (int i = 0; i < 30; ++i) {
        f.Step(1);
        highest = std::max(highest, panel->GetTransform().GetLocalPosition().y);
    }
    // The entry rises from -300 to rest at 0, so a positive height can only come from the
    // overshoot.
    EXPECT_GT(highest, 0.f) << "an overshooting ease passes its resting place";
    EXPECT_FALSE(tween->IsPlaying());
    // Compared exactly: the tween must end on the resting pose itself, not merely close to it.
    EXPECT_EQ(panel->GetTransform().GetLocalPosition(), engine::Vec3(0.f));
    EXPECT_EQ(panel->GetTransform().GetLocalScale(), engine::Vec3(1.f));
    EXPECT_FLOAT_EQ(image->GetDrawColor().a, 1.f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::OUT_CUBIC, 0.f), 0.f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::IN_OUT_SINE, 1.f), 1.f);
}

TEST_F(MotionTest, AHeldButtonsFaceSquashesAndSpringsBackWhileItsOwnRectangleStaysAndStillClicks) {
    auto* o = Element("Button", nullptr, {0.f, 0.f}, {200.f, 80.f}, {270.f, 200.f});
    o->AddComponent<RoundedRect>()->SetColor({1.f, 1.f, 1.f, 0.f});  // the hit area
    auto* face = Element("Face", o, {0.5f, 0.5f}, {200.f, 80.f}, {0.f, 0.f});
    face->AddComponent<RoundedRect>();
    auto* button = o->AddComponent<Button>();
    int clicks = 0;
    button->Clicked().Subscribe([&](Button&) { ++clicks; });
    auto* squash = o->AddComponent<ButtonSquash>();
    squash->m_face = face->GetRef();
    const Rect rest = ScreenRect(o);

    // The button spans 170 to 370 by 160 to 240, so this point is one unit inside its corner. If
    // the button's own rectangle shrank with the face, say to 0.9 of its height, it would end at
    // 236 and the release would miss.
    f.PointerDown({369.f, 239.f});  // near the corner
    f.Step(20);
    const engine::Vec3 held = face->GetTransform().GetLocalScale();
    EXPECT_NEAR(held.x, squash->m_pressedScale.x, 0.02f);
    EXPECT_NEAR(held.y, squash->m_pressedScale.y, 0.02f);
    EXPECT_EQ(ScreenRect(o), rest);
    f.PointerUp({369.f, 239.f});
    f.Step(1);
    EXPECT_EQ(clicks, 1);
    f.Step(60);
    EXPECT_NEAR(face->GetTransform().GetLocalScale().y, 1.f, 0.01f);
}

}  // namespace
