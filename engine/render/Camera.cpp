/*
 * Registers enabled cameras with the world's render system and converts points between world,
 * viewport and screen space. The pixel rectangle is worked out from the current screen size at
 * each call; it gives the aspect, and the aspect gives the half extent that the conversions and
 * the orthographic projection share. Nothing is cached, so a new screen size or field value counts
 * from the next call. Screen conversions rescale x and y within the rectangle and pass depth
 * through.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"
#include "engine/core/detail/FieldTraits.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace engine {

void Camera::Describe(TypeBuilder<Camera>& t) {
    t.Field("m_projection", &Camera::m_projection)
        .Field("m_fieldOfView", &Camera::m_fieldOfView)
        .Field("m_orthographicSize", &Camera::m_orthographicSize)
        .Field("m_nearClipPlane", &Camera::m_nearClipPlane)
        .Field("m_farClipPlane", &Camera::m_farClipPlane)
        .Field("m_clearFlags", &Camera::m_clearFlags)
        .Field("m_backgroundColor", &Camera::m_backgroundColor)
        .Field("m_viewportRect", &Camera::m_viewportRect)
        .Field("m_depth", &Camera::m_depth)
        .Field("m_cullingMask", &Camera::m_cullingMask);
}

Camera* Camera::Main() {
    World* world = World::Current();
    // Looks the system up without creating it, so a world without one simply has no main camera.
    auto* system = world ? world->GetSystem<RenderSystem>() : nullptr;
    if (!system) return nullptr;
    for (Camera* c : system->GetCameras())
        if (c->GetObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

void Camera::OnEnable() { RenderSystem::For(*GetWorld()).Register(this); }
// Uses GetSystem rather than For, so disabling never creates a render system just to leave it.
void Camera::OnDisable() {
    if (auto* s = GetWorld()->GetSystem<RenderSystem>()) s->Unregister(this);
}

Rect Camera::GetPixelRect() const {
    const auto w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    // Both corners are clamped, not the size, so a viewport hanging off the screen is cut rather
    // than moved: x -0.5 with width 1 on an 800 pixel screen gives 0 to 400. The max below turns a
    // negative width or height into zero.
    const Vec2 lo = glm::clamp(Vec2(m_viewportRect.x, m_viewportRect.y), Vec2(0.f), Vec2(1.f));
    const Vec2 hi = glm::clamp(Vec2(m_viewportRect.x + m_viewportRect.z, m_viewportRect.y + m_viewportRect.w), Vec2(0.f),
                               Vec2(1.f));
    return Rect::FromMinMax(lo * Vec2(w, h), glm::max(lo, hi) * Vec2(w, h));
}

float Camera::GetAspect() const {
    Rect r = GetPixelRect();
    return r.height > 0.f ? r.width / r.height : 1.f;
}

// With a 90 degree field of view and aspect 2 this gives (2, 1), to be scaled by distance; with
// orthographic size 5 it gives (10, 5) at any distance.
Vec2 Camera::HalfExtent() const {
    const float halfHeight = m_projection == CameraProjection::PERSPECTIVE
                                 ? std::tan(glm::radians(glm::clamp(m_fieldOfView, 0.01f, 179.f)) * 0.5f)
                                 : m_orthographicSize;
    return {halfHeight * GetAspect(), halfHeight};
}

Mat4 Camera::GetViewMatrix() const {
    const Transform& t = GetTransform();
    // Rotation and position only: a camera's scale does not change what it sees.
    Mat4 cameraToWorld = glm::translate(Mat4(1.f), t.GetPosition() + t.GetRotation() * m_viewOffset) *
                         glm::mat4_cast(t.GetRotation());
    return glm::inverse(cameraToWorld);
}

Mat4 Camera::GetProjectionMatrix() const {
    // View space has +z in front of the camera and +x to the right, hence the left-handed forms.
    const float nearPlane = std::max(m_nearClipPlane, 1e-4f);
    // Keeps the far plane beyond the near one, since both projections divide by their difference.
    const float farPlane = std::max(m_farClipPlane, nearPlane + 1e-3f);
    if (m_projection == CameraProjection::PERSPECTIVE)
        return glm::perspectiveLH_NO(glm::radians(glm::clamp(m_fieldOfView, 0.01f, 179.f)), GetAspect(), nearPlane,
                                     farPlane);
    const Vec2 e = HalfExtent();
    return glm::orthoLH_NO(-e.x, e.x, -e.y, e.y, nearPlane, farPlane);
}

// Maps 0..1 to -1..1 and scales by the half extent. In perspective with half extent (2, 1),
// viewport (0.75, 0.5, 10) becomes (10, 0, 10) in the camera's axes.
Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
    const Vec2 e = HalfExtent();
    Vec2 ndc = Vec2(viewport.x, viewport.y) * 2.f - 1.f;
    Vec3 local = m_projection == CameraProjection::PERSPECTIVE ? Vec3(ndc * e * viewport.z, viewport.z)
                                                               : Vec3(ndc * e, viewport.z);
    const Transform& t = GetTransform();
    return t.GetPosition() + t.GetRotation() * local;
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Transform& t = GetTransform();
    const Vec3 local = glm::inverse(t.GetRotation()) * (world - t.GetPosition());
    const Vec2 e = HalfExtent();
    Vec2 ndc;
    if (m_projection == CameraProjection::PERSPECTIVE) {
        // A point in the camera's plane has no picture position; keep it finite.
        const float z = std::abs(local.z) < 1e-6f ? 1e-6f : local.z;
        ndc = Vec2(local.x, local.y) / (e * z);
    } else {
        ndc = Vec2(local.x, local.y) / e;
    }
    // Depth keeps its sign: a negative z means the point is behind the camera, where x and y alone
    // can still look like a visible position.
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, local.z};
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& screen) const {
    Rect r = GetPixelRect();
    return {(screen.x - r.x) / std::max(r.width, 1e-6f), (screen.y - r.y) / std::max(r.height, 1e-6f), screen.z};
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& viewport) const {
    Rect r = GetPixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

// Joins two points one unit apart in depth at the same viewport position: perspective rays fan out
// from the camera, orthographic ones run parallel to its forward axis. The origin lies on the near
// plane.
Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    const Vec3 vp = ScreenToViewportPoint(Vec3(screen, 0.f));
    const Vec3 nearPoint = ViewportToWorldPoint(Vec3(vp.x, vp.y, m_nearClipPlane));
    const Vec3 farPoint = ViewportToWorldPoint(Vec3(vp.x, vp.y, m_nearClipPlane + 1.f));
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

}  // namespace engine
