/*
 * Checks the interface layout from plain rectangle arithmetic up to finished draw lists. The first
 * tests call static layout and scale functions or a lone rectangle; the canvas tests then nest
 * elements under a scaled canvas and compare canvas and screen rectangles. The last ones build
 * draw lists and inspect vertices. Screen size and safe area are static state shared between
 * tests, so tests set the size they need and the canvas fixture resets the safe area.
 */
#include <gtest/gtest.h>

#include "engine/render/Screen.h"
#include "engine/testing/WorldFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

using engine::Rect;
using engine::Vec2;
using engine::testing::Near;
using namespace engine::ui;

namespace {

// The size is the anchors' span of the parent plus sizeDelta, and the pivot sits at the anchor
// point plus anchoredPosition. For the inset case, 400 x 1 - 20 = 380 and 200 x 1 - 20 = 180. For
// the top-left case, the anchor (0, 200) plus (5, -5) gives (5, 195).
TEST(RectLayoutTest, AnchorsPivotPositionAndSizeGiveTheRectangle) {
    const Rect parent{0.f, 0.f, 400.f, 200.f};
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Vec2 pivotPosition, size;
    } cases[] = {
        {"centred fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {100.f, 50.f}, {200.f, 100.f}, {100.f, 50.f}},
        {"moved from the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10.f, -20.f}, {100.f, 50.f}, {210.f, 80.f}, {100.f, 50.f}},
        {"top-left corner, pivot top-left", {0.f, 1.f}, {0.f, 1.f}, {0.f, 1.f}, {5.f, -5.f}, {30.f, 30.f}, {5.f, 195.f}, {30.f, 30.f}},
        {"stretched over the parent", {0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f}, {200.f, 100.f}, {400.f, 200.f}},
        {"stretched with 10 inset each side", {0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {-20.f, -20.f}, {200.f, 100.f}, {380.f, 180.f}},
        {"bottom strip, full width", {0.f, 0.f}, {1.f, 0.f}, {0.5f, 0.f}, {0.f, 0.f}, {0.f, 40.f}, {200.f, 0.f}, {400.f, 40.f}},
    };
    for (const Case& c : cases) {
        Vec2 pivotPosition, size;
        RectTransform::Layout(parent, c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta, pivotPosition, size);
        EXPECT_TRUE(Near(pivotPosition, c.pivotPosition)) << c.name;
        EXPECT_TRUE(Near(size, c.size)) << c.name;
    }
}

TEST(RectLayoutTest, OffsetsAreTheCornersDistancesFromTheAnchors) {
    engine::testing::WorldFixture f;
    auto* rect = f.world.CreateObject("Panel")->AddComponent<RectTransform>();
    rect->SetAnchorMin({0.f, 0.f});
    rect->SetAnchorMax({1.f, 1.f});
    // Setting one offset must leave the other corner in place. The size delta is the upper offset
    // minus the lower: -30 - 10 = -40 and -40 - 20 = -60.
    rect->SetOffsetMin({10.f, 20.f});
    rect->SetOffsetMax({-30.f, -40.f});
    EXPECT_TRUE(Near(rect->GetOffsetMin(), {10.f, 20.f}));
    EXPECT_TRUE(Near(rect->GetOffsetMax(), {-30.f, -40.f}));
    EXPECT_TRUE(Near(rect->GetSizeDelta(), {-40.f, -60.f}));
}

// Match 0 takes the width ratio, 1 the height ratio. For 1000 x 1000 against 500 x 2000 these are
// 2 and 0.5; halfway between their logarithms is 0, giving scale 1, where a plain average would
// give 1.25.
TEST(CanvasScalerTest, ScaleMatchesWidthHeightOrABlendInLogSpace) {
    struct Case {
        Vec2 screen, reference;
        float match, scale;
    } cases[] = {
        {{540.f, 960.f}, {1080.f, 1920.f}, 0.f, 0.5f},
        {{540.f, 960.f}, {1080.f, 1920.f}, 1.f, 0.5f},
        {{1080.f, 1920.f}, {1080.f, 1920.f}, 0.5f, 1.f},
        {{1000.f, 1000.f}, {500.f, 2000.f}, 0.f, 2.f},
        {{1000.f, 1000.f}, {500.f, 2000.f}, 1.f, 0.5f},
        {{1000.f, 1000.f}, {500.f, 2000.f}, 0.5f, 1.f},
        {{1000.f, 1000.f}, {0.f, 2000.f}, 0.5f, 1.f},  // a reference without size is ignored
    };
    for (const Case& c : cases) EXPECT_NEAR(CanvasScaler::ComputeScale(c.screen, c.reference, c.match), c.scale, 1e-5f);
}

// A canvas on a 540 x 960 screen with a 1080 x 1920 reference. Both ratios are 0.5, so the scale
// is 0.5 whatever the match value.
struct CanvasTest : ::testing::Test {
    engine::testing::WorldFixture f;
    Canvas* canvas = nullptr;
    CanvasScaler* scaler = nullptr;

    void SetUp() override {
        engine::Screen::SetSize(540, 960);
        auto* o = f.world.CreateObject("Canvas");
        canvas = o->AddComponent<Canvas>();
        scaler = o->AddComponent<CanvasScaler>();
        scaler->SetReferenceResolution({1080.f, 1920.f});
    }
    void TearDown() override { engine::Screen::ResetSafeArea(); }

    // Makes a fixed-size child at one anchor point; without a position its centre sits on the
    // anchor.
    RectTransform* AddElement(engine::SceneObject* parent, Vec2 anchor, Vec2 size, Vec2 position = Vec2(0.f)) {
        auto* rect = f.world.CreateObject("Element", parent)->AddComponent<RectTransform>();
        rect->SetFixed(anchor, size, position);
        return rect;
    }
};

TEST_F(CanvasTest, CanvasCoversTheScreenInReferenceUnits) {
    EXPECT_FLOAT_EQ(canvas->GetScaleFactor(), 0.5f);
    EXPECT_TRUE(Near(canvas->GetSize(), {1080.f, 1920.f}));
    auto* button = AddElement(&canvas->GetObject(), {0.5f, 0.f}, {200.f, 100.f}, {0.f, 150.f});
    // The anchor is (540, 0), so the centre is (540, 150); taking off half the size gives (440,
    // 100). The screen rectangle is this times 0.5.
    EXPECT_EQ(button->GetCanvasRect(), (Rect{440.f, 100.f, 200.f, 100.f}));
    EXPECT_EQ(button->GetScreenRect(), (Rect{220.f, 50.f, 100.f, 50.f}));
}

TEST_F(CanvasTest, ChildrenAreLaidOutInsideTheirParentAndScaledByIt) {
    auto* panel = AddElement(&canvas->GetObject(), {0.5f, 0.5f}, {400.f, 400.f});
    // The scale shrinks the panel and what is inside it: the child's 100 becomes 50, centred on
    // the corner (640, 1060), so it starts at (615, 1035).
    panel->GetTransform().SetLocalScale({0.5f, 0.5f, 1.f});
    auto* corner = AddElement(&panel->GetObject(), {1.f, 1.f}, {100.f, 100.f});
    // The panel is 200 x 200 on the canvas around (540, 960); the child sits on its top-right corner.
    EXPECT_EQ(corner->GetCanvasRect(), (Rect{615.f, 1035.f, 50.f, 50.f}));
    // A transform position moves the element on top of its layout, scaled by its parents.
    corner->GetTransform().SetLocalPosition({20.f, -10.f, 0.f});
    // The parent's 0.5 scale turns the move of (20, -10) into (10, -5).
    EXPECT_EQ(corner->GetCanvasRect(), (Rect{625.f, 1030.f, 50.f, 50.f}));
}

TEST_F(CanvasTest, SafeAreaIsTheWholeScreenUntilSet) {
    EXPECT_EQ(engine::Screen::SafeArea(), (Rect{0.f, 0.f, 540.f, 960.f}));
    engine::Screen::SetSafeArea({0.f, 30.f, 540.f, 880.f});
    EXPECT_EQ(engine::Screen::SafeArea(), (Rect{0.f, 30.f, 540.f, 880.f}));
    engine::Screen::ResetSafeArea();
    // The size changes after the reset, so the area must follow the current screen rather than
    // keep the size it had at the reset.
    engine::Screen::SetSize(600, 800);
    EXPECT_EQ(engine::Screen::SafeArea(), (Rect{0.f, 0.f, 600.f, 800.f}));
}

TEST_F(CanvasTest, VerticalLayoutStacksActiveChildrenFromTheTop) {
    // Constant pixel size brings the scale to 1, so the numbers below are plain pixels.
    scaler->m_uiScaleMode = ScaleMode::CONSTANT_PIXEL_SIZE;
    auto* list = AddElement(&canvas->GetObject(), {0.f, 0.f}, {200.f, 300.f});
    // With the pivot at its bottom-left corner the list covers (0, 0) to (200, 300).
    list->SetPivot({0.f, 0.f});
    auto* group = list->GetObject().AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom. Rows are 200 - 10 - 10 = 180 wide and start 5 below
    // the top; each is 40 high plus 10 spacing, so their y values are 255, 205 and 155.
    group->m_padding = {10.f, 10.f, 5.f, 0.f};
    group->m_spacing = 10.f;
    RectTransform* rows[3];
    for (auto*& row : rows) row = AddElement(&list->GetObject(), {0.5f, 0.5f}, {50.f, 40.f});
    auto* hidden = AddElement(&list->GetObject(), {0.5f, 0.5f}, {50.f, 40.f});
    // An inactive child takes no slot.
    hidden->GetObject().SetActive(false);
    group->Apply();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rows[i]->GetCanvasRect(), (Rect{10.f, 300.f - 5.f - 40.f - 50.f * static_cast<float>(i), 180.f, 40.f}))
            << "row " << i;

    group->m_childAlignment = engine::ui::TextAnchor::LOWER_CENTER;
    group->m_childForceExpandWidth = false;
    // The first pass stretched the rows to 180, so their width is set back before the layout runs
    // without forced expansion. The last row then rests on the bottom at y = 0, centred at x =
    // (200 - 50) / 2 = 75.
    for (auto* row : rows) row->SetSizeDelta({50.f, 40.f});
    group->Apply();
    EXPECT_EQ(rows[2]->GetCanvasRect(), (Rect{75.f, 0.f, 50.f, 40.f}));
}

}  // namespace

namespace {

TEST(CanvasDrawListTest, ElementsDrawInHierarchyOrderAndOneWithoutARectangleIsReportedOnce) {
    engine::testing::WorldFixture f;
    engine::Screen::SetSize(540, 960);
    auto* canvas = f.world.CreateObject("Canvas")->AddComponent<Canvas>();
    auto* first = f.world.CreateObject("First", &canvas->GetObject());
    first->AddComponent<RectTransform>()->SetFixed({0.f, 0.f}, {10.f, 10.f}, {5.f, 5.f});
    first->AddComponent<engine::ui::Image>()->SetColor({1.f, 0.f, 0.f, 1.f});
    // This image has no rectangle, so it is left out of the list and logged as an error.
    auto* loose = f.world.CreateObject("Loose", &canvas->GetObject());
    loose->AddComponent<engine::ui::Image>();
    auto* second = f.world.CreateObject("Second", first);
    second->AddComponent<RectTransform>();
    second->AddComponent<engine::ui::Image>()->SetColor({0.f, 0.f, 1.f, 1.f});

    engine::LogCapture log;
    auto colours = [&] {
        UiDrawList list;
        UiSystem::For(f.world).BuildDrawList(list);
        std::vector<float> reds;
        // An image is drawn as two triangles, six vertices, so every sixth vertex gives one value
        // per image.
        for (auto& run : list.GetRuns())
            for (std::size_t i = 0; i < run.vertices.size(); i += 6) reds.push_back(run.vertices[i].color.r);
        return reds;
    };
    EXPECT_EQ(colours(), (std::vector<float>{1.f, 0.f}));  // the child after its parent
    // The list is built a second time here, and the error count below must still be 1.
    EXPECT_EQ(colours().size(), 2u);
    EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "no RectTransform"));
}

}  // namespace

namespace {

TEST(CanvasDrawListTest, TextFollowsChangesOfItsTextColourAndRectangle) {
    engine::testing::WorldFixture f;
    engine::Screen::SetSize(540, 960);
    auto* canvas = f.world.CreateObject("Canvas")->AddComponent<Canvas>();
    auto* o = f.world.CreateObject("Label", &canvas->GetObject());
    auto* rect = o->AddComponent<RectTransform>();
    rect->SetFixed({0.f, 0.f}, {400.f, 100.f}, {200.f, 50.f});
    auto* text = o->AddComponent<engine::ui::Text>();
    text->SetText("abc");
    // Builds a new list on each call, so a change to the text has to show up in the next draw.
    // Returns the first run's vertices, or none if nothing was drawn.
    auto draw = [&] {
        UiDrawList list;
        UiSystem::For(f.world).BuildDrawList(list);
        return list.GetRuns().empty() ? std::vector<engine::detail::ColorVertex>() : list.GetRuns()[0].vertices;
    };
    // Each character takes six vertices, so three letters give 18 and four give 24.
    EXPECT_EQ(draw().size(), 3u * 6u);
    text->SetText("abcd");
    EXPECT_EQ(draw().size(), 4u * 6u);
    text->SetColor({0.f, 1.f, 0.f, 1.f});
    EXPECT_EQ(draw()[0].color, (engine::Color{0.f, 1.f, 0.f, 1.f}));
    const float x = draw()[0].position.x;
    rect->SetAnchoredPosition({300.f, 50.f});
    EXPECT_FLOAT_EQ(draw()[0].position.x, x + 100.f);
    text->m_alignment = engine::ui::TextAnchor::UPPER_RIGHT;
    // The rectangle's move alone accounts for 100, so passing x + 200 needs the right alignment to
    // have taken effect too.
    EXPECT_GT(draw()[0].position.x, x + 200.f);
}

}  // namespace
