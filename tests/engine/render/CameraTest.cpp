/*
 * Checks a camera's conversions between world, viewport and screen space, its main-camera lookup,
 * its rays and its view offset. The fixture sets a static 540 x 960 screen and puts a tagged
 * camera at z = -10, so expected values can be worked out by hand. In the converted points z is
 * the distance in front of the camera, not a world coordinate. The tests then alter projection,
 * rotation, viewport rectangle or offset on that camera and compare the results within a
 * tolerance.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/testing/WorldFixture.h"

using engine::Vec3;
using engine::testing::Near;

namespace {

struct CameraTest : ::testing::Test {
    engine::testing::WorldFixture f;
    engine::Camera* camera = nullptr;

    void SetUp() override {
        engine::Screen::SetSize(540, 960);
        auto* o = f.world.CreateObject("Main Camera");
        o->SetTag("MainCamera");
        o->GetTransform().SetPosition({0.f, 0.f, -10.f});
        camera = o->AddComponent<engine::Camera>();
    }
};

TEST_F(CameraTest, ViewportCornersAtADepthSpanTheFrustum) {
    // Half the default 60 degree vertical field of view is 30 degrees, so at depth 10 the half
    // height is about 5.77 and the half width 5.77 x 0.5625, about 3.25.
    const float halfHeight = 10.f * std::tan(glm::radians(30.f));
    const float halfWidth = halfHeight * 540.f / 960.f;
    EXPECT_TRUE(Near(camera->ViewportToWorldPoint({0.f, 0.f, 10.f}), {-halfWidth, -halfHeight, 0.f}));
    EXPECT_TRUE(Near(camera->ViewportToWorldPoint({1.f, 0.f, 10.f}), {halfWidth, -halfHeight, 0.f}));
    EXPECT_TRUE(Near(camera->ViewportToWorldPoint({0.5f, 0.5f, 4.f}), {0.f, 0.f, -6.f}));

    // In orthographic mode the size is half the visible height, so x and y no longer depend on
    // depth; depth 3 still gives z = -10 + 3 = -7.
    camera->m_projection = engine::CameraProjection::ORTHOGRAPHIC;
    camera->m_orthographicSize = 5.f;
    EXPECT_TRUE(Near(camera->ViewportToWorldPoint({0.f, 0.f, 10.f}), {-5.f * 0.5625f, -5.f, 0.f}));
    EXPECT_TRUE(Near(camera->ViewportToWorldPoint({1.f, 1.f, 3.f}), {5.f * 0.5625f, 5.f, -7.f}));
}

TEST_F(CameraTest, ConversionsRoundTripForBothProjectionsAndATurnedCamera) {
    camera->GetTransform().SetEulerAngles({20.f, -35.f, 5.f});
    // An off-centre rectangle makes screen and viewport coordinates differ by both an offset and a
    // scale, so a conversion that skips either one fails the round trip.
    camera->SetViewportRect({0.1f, 0.2f, 0.8f, 0.5f});
    const Vec3 points[] = {{0.f, 0.f, 0.f}, {3.f, -2.f, 4.f}, {-7.f, 5.f, 12.f}};
    for (auto projection : {engine::CameraProjection::PERSPECTIVE, engine::CameraProjection::ORTHOGRAPHIC}) {
        camera->m_projection = projection;
        for (const Vec3& p : points) {
            const Vec3 viewport = camera->WorldToViewportPoint(p);
            EXPECT_TRUE(Near(camera->ViewportToWorldPoint(viewport), p, 1e-3f));
            const Vec3 screen = camera->WorldToScreenPoint(p);
            EXPECT_TRUE(Near(camera->ScreenToWorldPoint(screen), p, 1e-3f));
            EXPECT_TRUE(Near(camera->ScreenToViewportPoint(screen), viewport, 1e-4f));
        }
    }
}

TEST_F(CameraTest, ScreenAndViewportFollowTheViewportRectangle) {
    camera->SetViewportRect({0.f, 0.25f, 1.f, 0.5f});
    // 0.25 x 960 = 240 and 0.5 x 960 = 480. Viewport (1, 1) therefore lands at y = 240 + 480 =
    // 720, and the aspect comes from this rectangle, not from the whole screen.
    EXPECT_EQ(camera->GetPixelRect(), (engine::Rect{0.f, 240.f, 540.f, 480.f}));
    EXPECT_TRUE(Near(camera->ScreenToViewportPoint({270.f, 240.f, 2.f}), {0.5f, 0.f, 2.f}));
    EXPECT_TRUE(Near(camera->ViewportToScreenPoint({1.f, 1.f, 0.f}), {540.f, 720.f, 0.f}));
    EXPECT_FLOAT_EQ(camera->GetAspect(), 540.f / 480.f);
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    auto* other = f.world.CreateObject("Other")->AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::Main(), camera);
    // The other camera is enabled but untagged, so it is no fallback and the lookup gives null.
    camera->SetEnabled(false);
    EXPECT_EQ(engine::Camera::Main(), nullptr);
    other->GetObject().SetTag("MainCamera");
    EXPECT_EQ(engine::Camera::Main(), other);
}

TEST_F(CameraTest, ScreenPointToRayStartsAtTheNearPlaneAndPointsThroughThePixel) {
    const engine::Ray ray = camera->ScreenPointToRay({270.f, 480.f});
    EXPECT_TRUE(Near(ray.direction, {0.f, 0.f, 1.f}));
    EXPECT_TRUE(Near(ray.origin, {0.f, 0.f, -10.f + camera->m_nearClipPlane}));
}

}  // namespace

namespace {

TEST_F(CameraTest, AViewOffsetMovesOnlyThePictureInTheCamerasOwnAxes) {
    camera->GetTransform().SetEulerAngles({0.f, 90.f, 0.f});  // right is world -z
    // The corner and the old view matrix must be read before the offset is set, as they are the
    // baseline for both comparisons.
    const Vec3 corner = camera->ViewportToWorldPoint({0.f, 0.f, 10.f});
    const engine::Mat4 before = camera->GetViewMatrix();
    camera->SetViewOffset({0.5f, 0.f, 0.f});
    // What the view matrix does to a point half a unit along the camera's right axis now is what
    // it did to the camera's own place.
    const Vec3 right = camera->GetTransform().Right();
    const Vec3 moved = Vec3(camera->GetViewMatrix() * engine::Vec4(camera->GetTransform().GetPosition() + right * 0.5f, 1.f));
    EXPECT_TRUE(Near(moved, Vec3(before * engine::Vec4(camera->GetTransform().GetPosition(), 1.f))));
    EXPECT_TRUE(Near(camera->ViewportToWorldPoint({0.f, 0.f, 10.f}), corner)) << "conversions ignore a shake";
    EXPECT_TRUE(Near(camera->GetTransform().GetPosition(), {0.f, 0.f, -10.f}));
}

}  // namespace
