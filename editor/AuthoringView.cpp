#include "editor/AuthoringView.h"

#include <algorithm>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Renderers.h"
#include "engine/render/detail/GraphicsDevice.h"
#include "engine/ui/Canvas.h"
#include "game/CameraFit.h"
#include "game/Level.h"
#include "game/Ragdoll.h"

namespace editor {

namespace {

// Half the width of overlay lines, in world units: thin, but a pixel or more at the editor's zoom.
constexpr float LINE_HALF_WIDTH = 0.05f;
// How much more the editor's camera shows than the game's view and its failure margins.
constexpr float EDITOR_PADDING = 1.08f;

void AddLineQuad(std::vector<engine::detail::ColorVertex>& out, const OverlayLine& l) {
    const engine::Vec3 d = l.to - l.from;
    const float length = glm::length(engine::Vec2(d.x, d.y));
    if (length < 1e-6f) return;
    const engine::Vec3 side = engine::Vec3(-d.y, d.x, 0.f) / length * LINE_HALF_WIDTH;
    const engine::Vec3 a = l.from - side, b = l.from + side, c = l.to + side, e = l.to - side;
    for (const engine::Vec3& p : {a, b, c, a, c, e}) out.push_back({p, engine::Vec2(0.f), l.color});
}

// The screen the view rectangle is framed for: a phone held upright, as in a headless run.
const engine::Vec2 PHONE{static_cast<float>(engine::Screen::DEFAULT_WIDTH), static_cast<float>(engine::Screen::DEFAULT_HEIGHT)};

// Numbers of a JSON array of exactly N numbers; nothing otherwise.
template <int N>
std::optional<glm::vec<N, float>> ReadNumbers(const engine::Json& object, const char* key) {
    if (!object.is_object() || !object.contains(key)) return std::nullopt;
    const engine::Json& v = object[key];
    if (!v.is_array() || v.size() != N) return std::nullopt;
    glm::vec<N, float> out(0.f);
    for (int i = 0; i < N; ++i) {
        if (!v[i].is_number()) return std::nullopt;
        out[i] = v[i].get<float>();
    }
    return out;
}

float ReadNumber(const engine::Json& object, const char* key, float otherwise) {
    return object.contains(key) && object[key].is_number() ? object[key].get<float>() : otherwise;
}

// From the game scene as written: the main camera, its framing, and the canvas the framing's
// insets are measured in. Anything missing or of the wrong kind keeps its default.
GameFraming ReadGameFraming(const engine::Json& scene) {
    GameFraming out;
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) return out;
    for (const auto& o : scene["objects"]) {
        if (!o.is_object()) continue;
        const bool mainCamera = o.value("tag", "") == "MainCamera";
        if (mainCamera)
            if (auto p = ReadNumbers<3>(o, "position")) out.cameraPosition = *p;
        if (!o.contains("components") || !o["components"].is_array()) continue;
        for (const auto& c : o["components"]) {
            if (!c.is_object()) continue;
            const std::string type = c.value("type", "");
            if (mainCamera && type == "Camera") out.orthographicSize = ReadNumber(c, "m_orthographicSize", out.orthographicSize);
            if (mainCamera && type == "CameraFit") {
                out.found = true;
                out.margin = ReadNumber(c, "m_margin", 0.5f);
                out.minSize = ReadNumber(c, "m_minOrthographicSize", 0.f);
                out.portraitInsets = ReadNumbers<4>(c, "m_portraitInsets").value_or(engine::Vec4(0.f));
            }
            if (type == "CanvasScaler") {
                out.referenceResolution = ReadNumbers<2>(c, "m_referenceResolution").value_or(engine::Vec2(0.f));
                out.match = ReadNumber(c, "m_matchWidthOrHeight", 0.f);
            }
        }
    }
    return out;
}

// The picture the game frames for the level on the phone (CameraFit's own arithmetic), into
// centre and half; left as they are for a template or a game scene without framing.
void FitGameView(engine::World& world, const GameFraming& framing, const engine::Camera& camera, engine::Vec3& centre,
                 engine::Vec2& half) {
    const Level* level = world.FindObjectOfType<Level>();
    if (!level || !framing.found) return;  // a template, or a game without framing: the authored view
    const engine::Rect phone{0.f, 0.f, PHONE.x, PHONE.y};
    const float scale = engine::ui::CanvasScaler::ComputeScale(PHONE, framing.referenceResolution, framing.match);
    engine::Rect content = CameraFit::MeasureContent(level->GetObject(), camera);
    // The game frames the ragdoll standing on the start platform too. Here it is a stand-in under
    // an inactive object, so that none of its components comes alive in the editor's world.
    if (const auto& ragdoll = level->RagdollTemplate()) {
        engine::SceneObject* holder = world.CreateObject("Editor Ragdoll Stand-in");
        holder->SetActive(false);
        world.Instantiate(*ragdoll, holder)->GetTransform().SetPosition(level->GetLevelStartPoint());
        const engine::Rect standing = CameraFit::MeasureContent(*holder, camera, true);
        if (standing.width > 0.f || standing.height > 0.f)
            content = content.width > 0.f || content.height > 0.f
                          ? engine::Rect::FromMinMax(glm::min(content.Min(), standing.Min()), glm::max(content.Max(), standing.Max()))
                          : standing;
    }
    if (content.width <= 0.f && content.height <= 0.f) return;
    if (auto fitted = CameraFit::Frame(content, framing.margin, framing.minSize, phone,
                                       CameraFit::Playfield(phone, framing.portraitInsets * scale))) {
        centre = {fitted->centre.x, fitted->centre.y, 0.f};
        half = {fitted->size * PHONE.x / PHONE.y, fitted->size};
    }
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
    // The game scene's main camera gives the view the player gets: framed, as the game frames
    // every level (CameraFit), on a phone held upright. The scene is read once, not at every
    // rebuild (a spline drag rebuilds every frame).
    if (!m_gameFraming) {
        auto scene = world->GetAssets()->ReadJson("Scenes/Game");
        m_gameFraming = scene.Ok() ? ReadGameFraming(scene.Value()) : GameFraming{};
    }
    const GameFraming& framing = *m_gameFraming;
    const engine::Vec3 cameraPosition = framing.cameraPosition;
    gameViewCentre = {cameraPosition.x, cameraPosition.y, 0.f};
    gameViewHalfSize = {framing.orthographicSize * PHONE.x / PHONE.y, framing.orthographicSize};

    engine::SceneObject* cameraObject = world->CreateObject("Editor Camera");
    cameraObject->GetTransform().SetPosition(cameraPosition);
    m_camera = cameraObject->AddComponent<engine::Camera>();
    m_camera->m_projection = engine::CameraProjection::ORTHOGRAPHIC;
    m_camera->SetBackgroundColor({0.16f, 0.2f, 0.33f, 1.f});
    engine::SceneObject* light = world->CreateObject("Editor Light");
    light->GetTransform().SetRotation(engine::QuatFromEulerDegrees({50.f, -30.f, 0.f}));
    light->AddComponent<engine::Light>();
    // Set at once, so the pointer maps into the new camera right after a rebuild.
    FitViewport();

    FitGameView(*world, framing, *m_camera, gameViewCentre, gameViewHalfSize);

    // The editor's camera shows that view with the failure margins beside and below it. It keeps
    // the framing it first had for a file, so that the level does not jump as edits change what
    // the game would frame.
    if (m_framedFile != m_session.Doc().File()) {
        m_framedFile = m_session.Doc().File();
        const float bottom = Ragdoll::BOTTOM_BORDER_OFFSET;
        m_editorCentre = {gameViewCentre.x + 0.5f * (Ragdoll::RIGHT_BORDER_OFFSET - Ragdoll::LEFT_BORDER_OFFSET),
                          gameViewCentre.y - 0.5f * bottom};
        m_editorSize = (gameViewHalfSize.y + 0.5f * bottom) * EDITOR_PADDING;
    }
    cameraObject->GetTransform().SetPosition({m_editorCentre.x, m_editorCentre.y, cameraPosition.z});
    m_camera->m_orthographicSize = m_editorSize;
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
    // The game camera's view rectangle, as the game frames this level.
    const engine::Vec3 c = gameViewCentre;
    const engine::Vec2 h = gameViewHalfSize;
    const engine::Color frame{0.6f, 0.9f, 1.f, 1.f};
    const engine::Vec3 corners[4] = {c + engine::Vec3(-h.x, -h.y, 0), c + engine::Vec3(h.x, -h.y, 0),
                                     c + engine::Vec3(h.x, h.y, 0), c + engine::Vec3(-h.x, h.y, 0)};
    for (int i = 0; i < 4; ++i) out.Line(corners[i], corners[(i + 1) % 4], frame);
    // The ragdoll's failure margins round that view: past the left, right or bottom line the
    // attempt is over. Nothing is tested above the view, so the lines stay open at the top.
    const engine::Color failure{1.f, 0.35f, 0.35f, 1.f};
    const float left = c.x - h.x - Ragdoll::LEFT_BORDER_OFFSET, right = c.x + h.x + Ragdoll::RIGHT_BORDER_OFFSET;
    const float bottom = c.y - h.y - Ragdoll::BOTTOM_BORDER_OFFSET, top = c.y + h.y;
    out.Line({left, top, 0.f}, {left, bottom, 0.f}, failure);
    out.Line({left, bottom, 0.f}, {right, bottom, 0.f}, failure);
    out.Line({right, bottom, 0.f}, {right, top, 0.f}, failure);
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
