#include "editor/AuthoringView.h"

#include <algorithm>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderers.h"
#include "engine/render/detail/GraphicsDevice.h"

namespace editor {

namespace {

// Half the width of overlay lines, in world units: thin, but a pixel or more at the editor's zoom.
constexpr float LINE_HALF_WIDTH = 0.05f;
// How much more the editor's camera shows than the game's, so the view rectangle is inside.
constexpr float EDITOR_ZOOM_OUT = 1.3f;

void AddLineQuad(std::vector<engine::detail::ColorVertex>& out, const OverlayLine& l) {
    const engine::Vec3 d = l.to - l.from;
    const float length = glm::length(engine::Vec2(d.x, d.y));
    if (length < 1e-6f) return;
    const engine::Vec3 side = engine::Vec3(-d.y, d.x, 0.f) / length * LINE_HALF_WIDTH;
    const engine::Vec3 a = l.from - side, b = l.from + side, c = l.to + side, e = l.to - side;
    for (const engine::Vec3& p : {a, b, c, a, c, e}) out.push_back({p, engine::Vec2(0.f), l.color});
}

}  // namespace

AuthoringView::AuthoringView(EditSession& session) : m_session(session), m_sphere(engine::Mesh::CreateSphere(1.f, 16, 10)) {
    RegisterComponentDrawings();
}

AuthoringView::~AuthoringView() = default;

void AuthoringView::Prepare() {
    engine::World* world = m_session.GetWorld();
    if (!world || world == m_preparedFor) return;
    m_preparedFor = world;
    // The game scene's main camera gives the view the player gets.
    float orthographicSize = 12.5f;
    engine::Vec3 cameraPosition{0.f, 0.f, -20.f};
    if (auto scene = world->GetAssets()->ReadJson("Scenes/Game"); scene.Ok() && scene.Value().contains("objects")) {
        for (const auto& o : scene.Value()["objects"]) {
            if (o.value("tag", "") != "MainCamera") continue;
            if (o.contains("position") && o["position"].is_array() && o["position"].size() == 3)
                cameraPosition = {o["position"][0].get<float>(), o["position"][1].get<float>(), o["position"][2].get<float>()};
            for (const auto& c : o.value("components", engine::Json::array()))
                if (c.value("type", "") == "Camera") orthographicSize = c.value("m_orthographicSize", orthographicSize);
        }
    }
    gameViewCentre = {cameraPosition.x, cameraPosition.y, 0.f};
    gameViewHalfSize = {orthographicSize * 540.f / 960.f, orthographicSize};

    engine::SceneObject* cameraObject = world->CreateObject("Editor Camera");
    cameraObject->GetTransform().SetPosition(cameraPosition);
    m_camera = cameraObject->AddComponent<engine::Camera>();
    m_camera->m_projection = engine::CameraProjection::ORTHOGRAPHIC;
    m_camera->m_orthographicSize = orthographicSize * EDITOR_ZOOM_OUT;
    m_camera->SetBackgroundColor({0.16f, 0.2f, 0.33f, 1.f});
    engine::SceneObject* light = world->CreateObject("Editor Light");
    light->GetTransform().SetRotation(engine::QuatFromEulerDegrees({50.f, -30.f, 0.f}));
    light->AddComponent<engine::Light>();
    // Set at once, so the pointer maps into the new camera right after a rebuild.
    FitViewport();
}

void AuthoringView::FitViewport() {
    // The level is drawn beside the panel, not under it.
    if (!m_camera || m_width <= 0) return;
    const float left = std::min(panelWidth / static_cast<float>(m_width), 0.5f);
    m_camera->SetViewportRect({left, 0.f, 1.f - left, 1.f});
}

std::optional<engine::Vec3> AuthoringView::TurnHandle() const {
    const DocumentObject* selected = m_session.Selected();
    engine::SceneObject* live = selected ? m_session.LiveObject(*selected) : nullptr;
    if (!live) return std::nullopt;
    const engine::Transform& t = live->GetTransform();
    engine::Vec2 up(t.Up().x, t.Up().y);
    // An object turned to face the view has no up in the level's plane; its right serves.
    if (glm::length(up) < 1e-3f) up = engine::Vec2(-t.Right().y, t.Right().x);
    if (glm::length(up) < 1e-3f) up = engine::Vec2(0.f, 1.f);
    up = glm::normalize(up) * SELECTION_RING_RADIUS;
    return t.GetPosition() + engine::Vec3(up.x, up.y, 0.f);
}

OverlayBuilder AuthoringView::BuildOverlay() const {
    OverlayBuilder out;
    const DocumentObject* selected = m_session.Selected();
    engine::SceneObject* selectedLive = selected ? m_session.LiveObject(*selected) : nullptr;
    if (engine::World* world = m_session.GetWorld()) {
        const auto& drawings = ComponentDrawings();
        world->ForEachActiveObject([&](engine::SceneObject& o) {
            for (engine::Component* c : o.GetComponents<engine::Component>()) {
                auto it = drawings.find(c->GetTypeName());
                if (it == drawings.end()) continue;
                out.selected = selectedLive && (&o == selectedLive || o.GetTransform().IsChildOf(selectedLive->GetTransform()));
                it->second(*c, out);
            }
        });
    }
    out.selected = false;
    // The game camera's view rectangle.
    const engine::Vec3 c = gameViewCentre;
    const engine::Vec2 h = gameViewHalfSize;
    const engine::Color frame{0.6f, 0.9f, 1.f, 1.f};
    const engine::Vec3 corners[4] = {c + engine::Vec3(-h.x, -h.y, 0), c + engine::Vec3(h.x, -h.y, 0),
                                     c + engine::Vec3(h.x, h.y, 0), c + engine::Vec3(-h.x, h.y, 0)};
    for (int i = 0; i < 4; ++i) out.Line(corners[i], corners[(i + 1) % 4], frame);
    // The selection: a ring round the selected object, with the dot that turns it.
    if (selectedLive) {
        const engine::Color orange{1.f, 0.5f, 0.1f, 1.f};
        const engine::Vec3 centre = selectedLive->GetTransform().GetPosition();
        out.Arc(centre, SELECTION_RING_RADIUS, 0.f, 360.f, orange);
        if (auto handle = TurnHandle()) {
            out.Sphere(*handle, 0.2f, orange);
            out.Line(centre + (*handle - centre) * 0.75f, *handle, orange);
        }
    }
    return out;
}

bool AuthoringView::Draw(int width, int height) {
    Prepare();
    m_width = width;
    FitViewport();
    engine::World* world = m_session.GetWorld();
    auto* device = engine::detail::GraphicsDevice::Current();
    if (!world || !device || !m_camera) return false;
    engine::RenderSystem::For(*world).RenderFrame();
    device->BeginFrame(width, height);
    const engine::Rect r = m_camera->GetPixelRect();
    const engine::detail::PixelRect viewport{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                                             static_cast<int>(r.height)};
    device->SetViewport(viewport);
    device->Clear(viewport, nullptr, true);  // the guides show through the level
    const engine::Mat4 viewProjection = m_camera->GetProjectionMatrix() * m_camera->GetViewMatrix();
    const OverlayBuilder overlay = BuildOverlay();
    std::vector<engine::detail::ColorVertex> lines;
    for (const auto& l : overlay.lines) AddLineQuad(lines, l);
    if (!lines.empty())
        device->DrawTriangles(lines, nullptr, viewProjection, engine::detail::BlendMode::ALPHA, false);
    for (const auto& s : overlay.spheres) {
        const engine::Mat4 model = glm::scale(glm::translate(engine::Mat4(1.f), s.centre), engine::Vec3(s.radius));
        engine::detail::MeshDraw draw;
        draw.mesh = m_sphere.get();
        draw.color = s.color;
        draw.lit = false;
        draw.models = &model;
        draw.count = 1;
        device->DrawMeshes(draw, viewProjection, {});
    }
    return true;
}

}  // namespace editor
