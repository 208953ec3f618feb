/*
 * Turns the loaded level into a rectangle in the camera's axes, then turns that rectangle into an
 * orthographic size and position. Fit measures the level once through MeasureContent and keeps the
 * result in m_content; Apply combines it with the current screen through GetPlayfield and Frame
 * and writes the camera. OnAfterFrame calls only Apply, when the screen, safe area or canvas scale
 * differs from the values Apply stored last. The measurement and the final placement both use the
 * camera's rotation without its position, so the two must change together.
 */
#include "game/CameraFit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/core/detail/FieldTraits.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/detail/FieldTraits.h"
#include "engine/render/Renderers.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprites.h"
#include "game/Cannon.h"
#include "game/GameplayEvents.h"
#include "game/LevelManager.h"
#include "game/ObjectPath.h"

using engine::Rect;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float PI = 3.14159265358979f;

// The corners of what a renderer draws, in world space.
void AppendCorners(const engine::Renderer& renderer, std::vector<Vec3>& out) {
    const engine::Mat4 m = renderer.GetTransform().LocalToWorldMatrix();
    auto add = [&](const Vec3& local) { out.push_back(Vec3(m * engine::Vec4(local, 1.f))); };
    if (const auto* mesh = dynamic_cast<const engine::MeshRenderer*>(&renderer)) {
        // A renderer without a mesh adds no points, and MeasureContent then skips it.
        if (!mesh->GetMesh()) return;
        const engine::Bounds b = mesh->GetMesh()->GetBounds();
        // The three low bits of i pick the signs: i = 5 is the corner at +x, -y, +z.
        for (int i = 0; i < 8; ++i)
            add(b.center + b.Extents() * Vec3(i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f));
    } else if (const auto* sprite = dynamic_cast<const engine::SpriteRenderer*>(&renderer)) {
        const Vec2 half = sprite->GetDrawnSize() * 0.5f;
        for (int i = 0; i < 4; ++i) add({i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, 0.f});
    }
}

// Every place the points reach while they turn about the world z axis through pivot by
// lo..hi degrees: the two ends and the angles at which a point is furthest along x or y.
void SweepRotation(std::vector<Vec3>& points, const Vec3& pivot, float lo, float hi) {
    std::vector<Vec3> swept;
    swept.reserve(points.size() * 6);
    auto rotated = [&](const Vec3& p, float degrees) {
        const float a = degrees * PI / 180.f, c = std::cos(a), s = std::sin(a);
        const Vec3 v = p - pivot;
        return Vec3(pivot.x + v.x * c - v.y * s, pivot.y + v.x * s + v.y * c, p.z);
    };
    for (const Vec3& p : points) {
        swept.push_back(rotated(p, lo));
        swept.push_back(rotated(p, hi));
        // The bearing of the point from the pivot, in degrees. A point is furthest along an axis
        // when bearing plus turn is a multiple of 90. With bearing 30 and a sweep of -45..90, k
        // starts at 0 and gives turns of -30 and 60; k = 2 would need 150, which is past hi, so
        // the loop ends.
        const float phase = std::atan2(p.y - pivot.y, p.x - pivot.x) * 180.f / PI;
        // Angles phase + t = k * 90 with t inside lo..hi.
        for (float k = std::ceil((lo + phase) / 90.f); k * 90.f - phase <= hi; k += 1.f)
            swept.push_back(rotated(p, k * 90.f - phase));
    }
    points = std::move(swept);
}

// Replaces the points by a copy of the whole set at each offset: 8 points and 3 offsets give 24.
// The original places survive only if one offset is zero, and an empty offset list leaves no
// points.
void SweepOffsets(std::vector<Vec3>& points, const std::vector<Vec3>& offsets) {
    std::vector<Vec3> moved;
    moved.reserve(points.size() * offsets.size());
    for (const Vec3& offset : offsets)
        for (const Vec3& p : points) moved.push_back(p + offset);
    points = std::move(moved);
}

}  // namespace

void CameraFit::Describe(engine::TypeBuilder<CameraFit>& t) {
    t.Field("m_margin", &CameraFit::m_margin)
        .Field("m_minOrthographicSize", &CameraFit::m_minOrthographicSize)
        .Field("m_portraitInsets", &CameraFit::m_portraitInsets)
        .Field("m_landscapeInsets", &CameraFit::m_landscapeInsets)
        .Field("m_canvas", &CameraFit::m_canvas);
}

Rect CameraFit::MeasureContent(const engine::SceneObject& root, const engine::Camera& camera, bool includeInactive) {
    // Where paths carry their objects: the offsets from where each stands now to every waypoint.
    std::map<const engine::SceneObject*, std::vector<Vec3>> carried;
    for (const ObjectPath* path : root.GetComponentsInChildren<ObjectPath>()) {
        const engine::SceneObject* object = path->m_object.Get();
        const engine::SceneObject* points = path->m_pointsContainer.Get();
        // Skipped before carried[object] creates an entry: an entry without offsets would make
        // SweepOffsets drop all points of the object, and it would vanish from the measurement.
        if (!object || !points || points->GetChildren().empty()) continue;
        // Two paths that carry the same object add their waypoints to one list.
        auto& offsets = carried[object];
        for (const auto& point : points->GetChildren())
            offsets.push_back(point->GetTransform().GetPosition() - object->GetTransform().GetPosition());
    }

    // For a unit quaternion the conjugate is the inverse. Only the rotation is undone, so the
    // measured coordinates are in the camera's axes but counted from the world origin, and do not
    // depend on where the camera stands now.
    const engine::Quat toCamera = glm::conjugate(camera.GetTransform().GetRotation());
    // Starts inside out, so the first point sets both ends and an untouched pair can be told apart
    // afterwards.
    Vec2 lo(1e30f), hi(-1e30f);
    std::vector<Vec3> points;
    for (const engine::Renderer* renderer : root.GetComponentsInChildren<engine::Renderer>(includeInactive)) {
        if (!renderer->IsEnabled()) continue;
        points.clear();
        AppendCorners(*renderer, points);
        if (points.empty()) continue;
        // The motions above the renderer, innermost first: a cannon turns what it carries, and
        // a path carries the cannon with its swing.
        for (const engine::SceneObject* o = &renderer->GetObject(); o; o = o->GetParent()) {
            if (const Cannon* cannon = o->GetComponent<Cannon>()) {
                // The swing is swept about the pose at the time of measuring. The sign of the
                // amplitude does not change the range, and with zero speed the sine in
                // Cannon::OnFrame stays 0, so no swing is added.
                const float amplitude = std::abs(cannon->m_cannonMoveAngle);
                if (amplitude >= Cannon::FULL_TURN)
                    SweepRotation(points, o->GetTransform().GetPosition(), 0.f, 360.f);
                else if (amplitude > 0.f && cannon->m_cameraRotationSpeed != 0.f)
                    SweepRotation(points, o->GetTransform().GetPosition(), -amplitude, amplitude);
            }
            // Must follow the cannon's sweep on the same object: the pivot is where the cannon
            // stands now, so points already moved to a waypoint would turn about the wrong place.
            if (auto it = carried.find(o); it != carried.end()) SweepOffsets(points, it->second);
            if (o == &root) break;
        }
        for (const Vec3& p : points) {
            const Vec3 local = toCamera * p;
            lo = glm::min(lo, Vec2(local));
            hi = glm::max(hi, Vec2(local));
        }
    }
    // Still inside out means that no renderer gave a point; the empty rectangle makes Fit keep
    // what it had.
    if (lo.x > hi.x) return {};
    return Rect::FromMinMax(lo, hi);
}

void CameraFit::OnCreate() {
    GameplayEvents::LevelLoaded += GameplayEvents::BasicDelegate(this, &CameraFit::OnLevelLoaded);
    // Read before the first framing overwrites the camera's size; Apply divides by it to scale the
    // object.
    if (const auto* camera = GetObject().GetComponent<engine::Camera>()) m_authoredSize = camera->m_orthographicSize;
}

void CameraFit::OnDestroy() {
    GameplayEvents::LevelLoaded -= GameplayEvents::BasicDelegate(this, &CameraFit::OnLevelLoaded);
}

// A level loaded before this camera was live is framed at its first frame.
void CameraFit::OnFirstFrame() {
    // Content already measured by OnLevelLoaded is not measured a second time.
    if (!m_hasContent) Fit();
}

void CameraFit::OnLevelLoaded() { Fit(); }

void CameraFit::OnAfterFrame() {
    if (!m_hasContent) return;
    const engine::ui::Canvas* canvas = m_canvas.Get();
    const float canvasScale = canvas ? canvas->GetScaleFactor() : 1.f;
    const Vec2 screen(static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height()));
    // The canvas scale counts too, because the insets are multiplied by it to become pixels.
    if (screen != m_fittedScreen || engine::Screen::SafeArea() != m_fittedSafeArea || canvasScale != m_fittedCanvasScale)
        Apply();
}

engine::Camera* CameraFit::UsableCamera() {
    engine::Camera* camera = GetObject().GetComponent<engine::Camera>();
    if (camera && camera->m_projection == engine::CameraProjection::ORTHOGRAPHIC) return camera;
    // One flag serves both messages, so only the first fault met is logged, though Fit and Apply
    // both come through here.
    if (!m_reported)
        engine::Log::Error(camera ? "CameraFit: the camera is not orthographic, so the level is not framed"
                                  : "CameraFit: the object has no Camera, so the level is not framed",
                           &GetObject());
    m_reported = true;
    return nullptr;
}

void CameraFit::Fit() {
    // Asked for before the level is looked up, so a wrong camera is reported even when no level is
    // active.
    engine::Camera* camera = UsableCamera();
    // Found, not made: a scene without a level manager has nothing to frame.
    const LevelManager* levels = GetWorld()->FindObjectOfType<LevelManager>();
    const Level* level = levels ? levels->ActiveLevel() : nullptr;
    if (!camera || !level) return;
    const Rect content = MeasureContent(level->GetObject(), *camera);
    // Only content without any extent is refused, and the previous measurement then stays. A flat
    // line, with one side zero, is still framed.
    if (content.width <= 0.f && content.height <= 0.f) return;
    m_content = content;
    m_hasContent = true;
    Apply();
}

Rect CameraFit::GetPlayfield() const {
    const engine::ui::Canvas* canvas = m_canvas.Get();
    const float scale = canvas ? canvas->GetScaleFactor() : 1.f;
    return Playfield(engine::Screen::SafeArea(), (engine::Screen::IsLandscape() ? m_landscapeInsets : m_portraitInsets) * scale);
}

Rect CameraFit::Playfield(const Rect& safe, const engine::Vec4& insets) {
    // Pixel y grows upwards, so the bottom inset (w) raises the lower edge and the top inset (z)
    // lowers the upper one. A safe area of 1000 by 2000 at the origin with insets 50, 50, 300, 200
    // gives x 50..950 and y 200..1700.
    const Rect field = Rect::FromMinMax({safe.x + insets.x, safe.y + insets.w},
                                        {safe.x + safe.width - insets.y, safe.y + safe.height - insets.z});
    // Insets that leave (almost) nothing would hide the level: frame it on the whole safe area.
    if (field.width < safe.width * 0.2f || field.height < safe.height * 0.2f) return safe;
    return field;
}

std::optional<CameraFit::Framing> CameraFit::Frame(const Rect& content, float margin, float minSize, const Rect& pixels,
                                                   const Rect& playfield) {
    // Without a picture the divisions below would be by zero; Apply then leaves the camera as it
    // is.
    if (pixels.width <= 0.f || pixels.height <= 0.f) return std::nullopt;
    // The playfield as fractions of the camera's picture.
    const Vec2 from = (playfield.Min() - pixels.Min()) / pixels.Size();
    const Vec2 to = (playfield.Max() - pixels.Min()) / pixels.Size();
    const float aspect = pixels.width / pixels.height;
    const Vec2 needed = content.Size() + Vec2(2.f * margin);
    // The view is 2 * size high and 2 * size * aspect wide, and the playfield's share of it must
    // hold the content. Content 8 by 6 with margin 0.5 needs 9 by 7; at aspect 0.5, with a
    // playfield of full width from 0.1 to 0.8 of the height, the axes ask for 9 and 5, so size is
    // 9. The centre then moves up by 9 * (1 - 0.9) = 0.9, which puts the content lower in the
    // picture. The last floor keeps the size above zero.
    const float size = std::max({needed.x / (2.f * aspect * (to.x - from.x)), needed.y / (2.f * (to.y - from.y)), minSize, 1e-3f});
    // Centre the content in the playfield; the spare room of the looser axis is split evenly.
    return Framing{size, content.Center() + Vec2(size * aspect, size) * (Vec2(1.f) - (from + to))};
}

void CameraFit::Apply() {
    engine::Camera* camera = UsableCamera();
    if (!camera || !m_hasContent) return;
    const engine::ui::Canvas* canvas = m_canvas.Get();
    // Stored before framing is tried, so a picture without area is not retried each frame, only
    // after one of these values changes.
    m_fittedScreen = {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
    m_fittedSafeArea = engine::Screen::SafeArea();
    m_fittedCanvasScale = canvas ? canvas->GetScaleFactor() : 1.f;

    const auto framing = Frame(m_content, m_margin, m_minOrthographicSize, camera->GetPixelRect(), GetPlayfield());
    if (!framing) return;
    const float size = framing->size;
    const Vec2 centre = framing->centre;

    engine::Transform& t = GetTransform();
    const engine::Quat rotation = t.GetRotation();
    // Only the two axes across the view are replaced; the depth along the view direction keeps its
    // value.
    const Vec3 local = glm::conjugate(rotation) * t.GetPosition();
    t.SetPosition(rotation * Vec3(centre, local.z));
    camera->m_orthographicSize = size;
    // Stays 0 when OnCreate found no camera, and the scale is then left alone. An authored size of
    // 5 framed at 10 gives k = 2.
    if (m_authoredSize > 0.f) {
        const float k = size / m_authoredSize;
        t.SetLocalScale({k, k, 1.f});
    }
}
