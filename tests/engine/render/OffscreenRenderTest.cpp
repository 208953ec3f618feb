// Renders small scenes through the offscreen video driver and checks chosen pixels.

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderers.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/testing/WorldFixture.h"

#include "tests/engine/render/OffscreenFixture.h"

using engine::Color;
using engine::testing::OffscreenFixture;

namespace {

// No window is opened here, yet stepping still creates the render system. Its RenderFrame reports
// false instead of failing.
TEST(HeadlessRenderTest, WithoutAGraphicsContextNothingIsDrawnAndNothingFails) {
    engine::testing::WorldFixture f;
    auto* o = f.world.CreateObject("Camera");
    o->AddComponent<engine::Camera>();
    o->AddComponent<engine::MeshRenderer>()->m_primitive = engine::PrimitiveType::BOX;
    f.Step(2);
    auto* system = f.world.GetSystem<engine::RenderSystem>();
    ASSERT_NE(system, nullptr);
    EXPECT_FALSE(system->RenderFrame());
}

// Opens a 540 x 960 offscreen window for each test, with a camera at z = -5 looking along +z and
// one light. Tests add boxes, step a frame, then read pixels counted from the bottom-left.
struct OffscreenRenderTest : OffscreenFixture {
    engine::Camera* camera = nullptr;
    engine::Light* light = nullptr;

    void SetUp() override {
        OpenWindow(540, 960);
        auto* c = f.world.CreateObject("Main Camera");
        c->SetTag("MainCamera");
        c->GetTransform().SetPosition({0.f, 0.f, -5.f});
        camera = c->AddComponent<engine::Camera>();
        camera->SetBackgroundColor({0.2f, 0.4f, 0.6f, 1.f});
        auto* l = f.world.CreateObject("Light");
        light = l->AddComponent<engine::Light>();
        // Light 0.5 plus ambient 0.2 stays below 1, so a lit colour is scaled by 0.7 and not
        // clipped.
        light->m_intensity = 0.5f;
        light->m_ambientColor = {0.2f, 0.2f, 0.2f, 1.f};
    }

    // Adds a unit box at the given position. The material is held by shared pointer, so passing
    // the same one twice makes both boxes use it.
    engine::MeshRenderer* AddBox(engine::Vec3 position, std::shared_ptr<engine::Material> material) {
        auto* o = f.world.CreateObject("Box");
        o->GetTransform().SetPosition(position);
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->m_primitive = engine::PrimitiveType::BOX;
        r->SetSharedMaterial(std::move(material));
        return r;
    }
};

TEST_F(OffscreenRenderTest, BackgroundAndLitAndUnlitBoxesHaveTheirColours) {
    AddBox({0.f, 0.f, 0.f}, std::make_shared<engine::Material>(Color{0.8f, 0.4f, 0.2f, 1.f}, true));
    AddBox({0.f, 1.5f, 0.f}, std::make_shared<engine::Material>(Color{0.1f, 0.9f, 0.5f, 1.f}, false));
    f.Step(1);
    ExpectPixel(10, 10, {0.2f, 0.4f, 0.6f});
    // The front face looks straight into the light: colour x (ambient 0.2 + light 0.5).
    ExpectPixel(270, 480, {0.8f * 0.7f, 0.4f * 0.7f, 0.2f * 0.7f});
    // The upper box's front face is 4.5 from the camera, where half the view height is about 2.6
    // units. Its lower edge at y = 1 lies about 185 pixels above the centre, so 190 falls just
    // inside the face.
    ExpectPixel(270, 480 + 190, {0.1f, 0.9f, 0.5f});
}

TEST_F(OffscreenRenderTest, ChangingASharedMaterialRecoloursEveryRendererThatUsesIt) {
    auto shared = std::make_shared<engine::Material>(Color{1.f, 0.f, 0.f, 1.f}, false);
    AddBox({-1.f, 0.f, 0.f}, shared);
    AddBox({1.f, 0.f, 0.f}, shared);
    f.Step(1);
    // The point is taken on the front face at z = -0.5, the surface that is seen; this gives x of
    // about 85 and 454.
    const int left = static_cast<int>(camera->WorldToScreenPoint({-1.f, 0.f, -0.5f}).x);
    const int right = static_cast<int>(camera->WorldToScreenPoint({1.f, 0.f, -0.5f}).x);
    ExpectPixel(left, 480, {1.f, 0.f, 0.f});
    ExpectPixel(right, 480, {1.f, 0.f, 0.f});
    // The colour changes on the material alone, with no call on either renderer. Another step is
    // needed because pixels are read from the last drawn frame.
    shared->SetColor({0.f, 0.f, 1.f, 1.f});
    f.Step(1);
    ExpectPixel(left, 480, {0.f, 0.f, 1.f});
    ExpectPixel(right, 480, {0.f, 0.f, 1.f});
    // Both boxes share one mesh and one material: one draw call besides the clears.
    EXPECT_EQ(f.world.GetSystem<engine::RenderSystem>()->GetDrawCallsLastFrame(), 1);
}

TEST_F(OffscreenRenderTest, ViewportLeavesBlackBarsAndTheGradientFillsTheCameraBackground) {
    // The camera now covers rows 240 to 719, so rows 100 and 900 fall in the bars below and above
    // it.
    camera->SetViewportRect({0.f, 0.25f, 1.f, 0.5f});
    auto* gradient = camera->GetObject().AddComponent<engine::BackgroundGradient>();
    gradient->SetTopColor({1.f, 1.f, 1.f, 1.f});
    gradient->SetBottomColor({0.f, 0.f, 0.f, 1.f});
    f.Step(1);
    ExpectPixel(270, 100, {0.f, 0.f, 0.f});
    ExpectPixel(270, 900, {0.f, 0.f, 0.f});
    // Row 240 + 479 = 719 is the top row of the camera's area. The wider tolerance of 4 steps
    // leaves room for the gradient being sampled inside a row rather than at its edge.
    ExpectPixel(270, 240 + 479, {1.f, 1.f, 1.f}, 4);
    ExpectPixel(270, 240, {0.f, 0.f, 0.f}, 4);
    ExpectPixel(270, 480, {0.5f, 0.5f, 0.5f}, 4);
}

TEST_F(OffscreenRenderTest, ScreenshotIsWrittenAsPng) {
    // A frame has to be drawn before there is a picture to save.
    f.Step(1);
    const auto file = f.TempDir() / "shot.png";
    std::string error;
    ASSERT_TRUE(window->SaveScreenshot(file.string(), error)) << error;
    EXPECT_GT(std::filesystem::file_size(file), 100u);
}

}  // namespace
