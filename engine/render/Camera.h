#pragma once
// Cameras: what part of the world is drawn into which part of the screen.
//
// A camera looks along its object's forward axis (+z) with its up axis up and its right axis
// (+x) to the right of the picture. Its viewport is a rectangle of the screen in 0..1 units
// from the bottom-left; screen parts outside every camera's viewport are drawn black.
// Conversions use three spaces: world; viewport (x, y in 0..1 over the viewport, z the distance
// in front of the camera in world units); screen (pixels from the bottom-left, z as viewport).

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Bounds.h"

namespace engine {

enum class CameraProjection { PERSPECTIVE, ORTHOGRAPHIC };
enum class CameraClearFlags { SOLID_COLOR, DEPTH_ONLY, NOTHING };

struct Ray {
    Vec3 origin{0.f};
    Vec3 direction{0.f, 0.f, 1.f};  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    static void Describe(TypeBuilder<Camera>& t);

    // The first enabled camera (in the order cameras were enabled) on an active object tagged
    // "MainCamera", or nullptr.
    static Camera* Main();

    void OnEnable() override;
    void OnDisable() override;

    const Color& GetBackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(const Color& color) { m_backgroundColor = color; }
    Rect GetViewportRect() const { return {m_viewportRect.x, m_viewportRect.y, m_viewportRect.z, m_viewportRect.w}; }
    void SetViewportRect(const Rect& r) { m_viewportRect = {r.x, r.y, r.width, r.height}; }
    // The viewport in screen pixels.
    Rect GetPixelRect() const;
    // Width over height of the viewport in pixels.
    float GetAspect() const;

    Mat4 GetViewMatrix() const;
    // Moves what the camera draws, and nothing else (a shake): picking, viewport conversions and
    // the camera's own transform ignore it. World units, in the camera's own axes.
    void SetViewOffset(const Vec3& offset) { m_viewOffset = offset; }
    const Vec3& GetViewOffset() const { return m_viewOffset; }
    Mat4 GetProjectionMatrix() const;

    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ScreenToViewportPoint(const Vec3& screen) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }
    Vec3 WorldToScreenPoint(const Vec3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
    // The ray from the camera through a screen point (pixels).
    Ray ScreenPointToRay(const Vec2& screen) const;

    CameraProjection m_projection = CameraProjection::PERSPECTIVE;
    float m_fieldOfView = 60.f;       // vertical, degrees
    float m_orthographicSize = 5.f;   // half the viewport's height, world units
    float m_nearClipPlane = 0.3f;
    float m_farClipPlane = 1000.f;
    CameraClearFlags m_clearFlags = CameraClearFlags::SOLID_COLOR;
    Color m_backgroundColor{0.19f, 0.30f, 0.47f, 1.f};
    Vec4 m_viewportRect{0.f, 0.f, 1.f, 1.f};  // x, y, width, height in 0..1
    float m_depth = 0.f;                      // cameras draw in increasing depth
    int m_cullingMask = -1;                   // bit per layer; -1 draws every layer

private:
    // Half the viewport's size at one unit in front (perspective) or in world units (orthographic).
    Vec2 HalfExtent() const;

    Vec3 m_viewOffset{0.f};
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::CameraProjection, {"PERSPECTIVE", engine::CameraProjection::PERSPECTIVE},
                  {"ORTHOGRAPHIC", engine::CameraProjection::ORTHOGRAPHIC});
ENGINE_ENUM_NAMES(engine::CameraClearFlags, {"SOLID_COLOR", engine::CameraClearFlags::SOLID_COLOR},
                  {"DEPTH_ONLY", engine::CameraClearFlags::DEPTH_ONLY}, {"NOTHING", engine::CameraClearFlags::NOTHING});
