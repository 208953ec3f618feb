// Canvases drawn offscreen over a scene, checked at chosen pixels.

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprites.h"
#include "tests/engine/render/OffscreenFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"

using engine::Color;
using engine::Vec2;
using namespace engine::ui;

namespace {

// The camera clears to dark blue, so a pixel of that colour means nothing was drawn there. Canvas
// positions and checked pixels share the same coordinates, with y counted up from the bottom.
struct UiRenderTest : engine::testing::OffscreenFixture {
    Canvas* canvas = nullptr;

    void SetUp() override {
        OpenWindow(540, 960);
        auto* c = f.world.CreateObject("Camera");
        c->GetTransform().SetPosition({0.f, 0.f, -10.f});
        auto* camera = c->AddComponent<engine::Camera>();
        camera->SetBackgroundColor({0.f, 0.f, 0.2f, 1.f});
        canvas = f.world.CreateObject("Canvas")->AddComponent<Canvas>();
    }

    template <class T>
    T* Add(const char* name, Vec2 centre, Vec2 size, Color color, engine::SceneObject* parent = nullptr) {
        // Anchored to the parent's bottom left corner, so for a direct child of the canvas the
        // centre is a screen position in pixels.
        auto* o = f.world.CreateObject(name, parent ? parent : &canvas->GetObject());
        o->AddComponent<RectTransform>()->SetFixed({0.f, 0.f}, size, centre);
        T* g = o->template AddComponent<T>();
        g->SetColor(color);
        return g;
    }
};

TEST_F(UiRenderTest, ImagesDrawOverTheSceneInHierarchyOrder) {
    Add<Image>("Red", {270.f, 480.f}, {200.f, 200.f}, {1.f, 0.f, 0.f, 1.f});
    auto* green = Add<Image>("Green", {320.f, 480.f}, {200.f, 200.f}, {0.f, 1.f, 0.f, 1.f});
    f.Step(1);
    ExpectPixel(10, 10, {0.f, 0.f, 0.2f});
    // Red covers x 170 to 370 and green 220 to 420. So 200 is red alone, 300 is the overlap that
    // goes to the later sibling, and 400 is green alone.
    ExpectPixel(200, 480, {1.f, 0.f, 0.f});
    ExpectPixel(300, 480, {0.f, 1.f, 0.f});
    green->GetTransform().SetAsFirstSibling();
    f.Step(1);
    ExpectPixel(300, 480, {1.f, 0.f, 0.f});
    ExpectPixel(400, 480, {0.f, 1.f, 0.f});
}

TEST_F(UiRenderTest, FilledImageShowsItsFillAmountFromTheLeft) {
    auto* bar = Add<Image>("Bar", {270.f, 100.f}, {400.f, 40.f}, {1.f, 1.f, 0.f, 1.f});
    bar->m_type = ImageType::FILLED;
    bar->SetFillAmount(0.25f);
    f.Step(1);
    // The bar runs from 70 to 470, and a quarter of 400 fills it up to 170. Pixel 200 is still
    // inside the rectangle but past the fill.
    ExpectPixel(80, 100, {1.f, 1.f, 0.f});
    ExpectPixel(200, 100, {0.f, 0.f, 0.2f});
}

TEST_F(UiRenderTest, TextDrawsGlyphsInItsColourInsideItsRectangle) {
    auto* text = Add<Text>("Label", {270.f, 700.f}, {400.f, 100.f}, {1.f, 1.f, 1.f, 1.f});
    text->SetText("<b>MMMM</b>");
    text->m_fontSize = 80.f;
    text->m_alignment = TextAnchor::MIDDLE_CENTER;
    f.Step(1);
    const auto frame = window->ReadFrame();
    int lit = 0, outside = 0;
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 540; x += 2) {
            // The frame's rows run from the top down with four values per pixel, so y counted from
            // the bottom is flipped: y 0 is row 959. Only the first channel is tested, which the
            // dark background leaves far below 200.
            const std::size_t at = (static_cast<std::size_t>(959 - y) * 540 + static_cast<std::size_t>(x)) * 4;
            if (frame[at] < 200) continue;
            const bool inside = x >= 70 && x <= 470 && y >= 650 && y <= 750;
            (inside ? lit : outside)++;
        }
    EXPECT_GT(lit, 500);
    EXPECT_EQ(outside, 0);

    // Plain rectangles after a text draw from the text's atlas: no extra draw call.
    auto drawCalls = [&] { return f.world.GetSystem<engine::RenderSystem>()->GetDrawCallsLastFrame(); };
    EXPECT_EQ(drawCalls(), 1);
    auto* badge = Add<Image>("Badge", {100.f, 100.f}, {50.f, 50.f}, {0.f, 1.f, 0.f, 1.f});
    f.Step(1);
    EXPECT_EQ(drawCalls(), 1);
    ExpectPixel(100, 100, {0.f, 1.f, 0.f});
    // Moved ahead of the text, the badge is drawn before the text's atlas is in use, so it can no
    // longer join that draw call.
    badge->GetTransform().SetAsFirstSibling();
    f.Step(1);
    EXPECT_EQ(drawCalls(), 2);
}

TEST_F(UiRenderTest, SpritesAndLinesDrawInTheWorld) {
    auto* s = f.world.CreateObject("Sprite");
    auto* sprite = s->AddComponent<engine::SpriteRenderer>();
    sprite->SetColor({1.f, 0.5f, 0.f, 1.f});
    sprite->m_drawMode = engine::SpriteDrawMode::TILED;
    sprite->m_size = {1.f, 4.f};  // a tall pillar: 1 wide, 4 high
    auto* l = f.world.CreateObject("Line");
    auto* line = l->AddComponent<engine::LineRenderer>();
    line->SetPositions({{-3.f, -3.f, 0.f}, {3.f, -3.f, 0.f}});
    line->SetWidthCurve(engine::Curve::Linear(0.f, 0.2f, 1.f, 1.f));
    line->m_color = {0.f, 1.f, 1.f, 1.f};
    f.Step(1);
    auto* camera = f.world.FindObjectOfType<engine::Camera>();
    auto at = [&](engine::Vec3 p) {
        auto s = camera->WorldToScreenPoint(p);
        return std::pair<int, int>(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    auto [topX, topY] = at({0.f, 1.9f, 0.f});
    // The pillar is centred on the origin and reaches y 2 and x 0.5, so 1.9 up is just inside it
    // and 0.7 to the side is outside.
    ExpectPixel(topX, topY, {1.f, 0.5f, 0.f});
    auto [sideX, sideY] = at({0.7f, 0.f, 0.f});
    ExpectPixel(sideX, sideY, {0.f, 0.f, 0.2f});
    // The line is 0.2 wide at its start and 1 wide at its end.
    auto [thinX, thinY] = at({-2.9f, -3.3f, 0.f});
    // At x -2.9 the line is about 0.21 wide and reaches 0.11 below its centre, so 0.3 below is
    // background. At x 2.9 it is about 0.99 wide and reaches 0.49, so 0.4 below is covered.
    ExpectPixel(thinX, thinY, {0.f, 0.f, 0.2f});
    auto [wideX, wideY] = at({2.9f, -3.4f, 0.f});
    ExpectPixel(wideX, wideY, {0.f, 1.f, 1.f});
}

}  // namespace
