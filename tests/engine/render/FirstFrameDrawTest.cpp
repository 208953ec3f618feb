// An object made during a frame is drawn as its first-frame call left it, never as it was made.

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"

#include "tests/engine/render/OffscreenFixture.h"

namespace {

using engine::Color;

// Made red, like a template's placeholder; its first-frame call paints it green.
struct PaintedOnFirstFrame : engine::Component {
    void OnFirstFrame() override { GetObject().GetComponent<engine::MeshRenderer>()->GetSharedMaterial()->SetColor(GREEN); }
    static constexpr Color GREEN{0.f, 1.f, 0.f, 1.f};
};

// Makes the box from its OnFrame, in the frame after its own first frame.
struct BoxMaker : engine::Component {
    void OnFrame() override {
        if (made) return;
        made = true;
        auto* box = GetWorld()->CreateObject("Box");
        auto* renderer = box->AddComponent<engine::MeshRenderer>();
        renderer->m_primitive = engine::PrimitiveType::BOX;
        renderer->SetSharedMaterial(std::make_shared<engine::Material>(Color{1.f, 0.f, 0.f, 1.f}, false));
        box->AddComponent<PaintedOnFirstFrame>();
    }
    bool made = false;
};

struct FirstFrameDrawTest : engine::testing::OffscreenFixture {};

TEST_F(FirstFrameDrawTest, AnObjectMadeDuringAFrameIsFirstDrawnAfterItsFirstFrameCall) {
    OpenWindow(540, 960);
    auto* c = f.world.CreateObject("Camera");
    c->GetTransform().SetPosition({0.f, 0.f, -5.f});
    c->AddComponent<engine::Camera>()->SetBackgroundColor({0.f, 0.f, 1.f, 1.f});
    auto* maker = f.world.CreateObject("Maker")->AddComponent<BoxMaker>();
    f.Step(1);
    ASSERT_TRUE(maker->made);
    ExpectPixel(270, 480, PaintedOnFirstFrame::GREEN);
    ExpectPixel(10, 10, {0.f, 0.f, 1.f});
}

}  // namespace
