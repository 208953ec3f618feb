/*
 * Draws a frame by visiting the cameras in depth order and giving each a fresh RenderContext.
 * Renderers first add meshes and triangles to that context, and only when all have done so are the
 * batches ordered and sent to the device. The registration lists hold plain pointers in the order
 * of registering, and that order decides ties in depth, which light and gradient are used, and the
 * sequence in which renderers add their drawing. A registered object must therefore unregister
 * before it is destroyed.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/render/Screen.h"

namespace engine {

// Batches are keyed by address, so two equal materials held as separate objects make two batches.
// Only pointers are kept: mesh and material must live until RenderCamera has drawn the batches.
// The map stores an index because growing m_batches may move its elements.
void RenderContext::AddMesh(const Mesh& mesh, const Material& material, const Mat4& model) {
    auto key = std::make_pair(&mesh, &material);
    auto it = m_batchIndex.find(key);
    if (it == m_batchIndex.end()) {
        it = m_batchIndex.emplace(key, m_batches.size()).first;
        m_batches.push_back({&mesh, &material, {}});
    }
    m_batches[it->second].models.push_back(model);
}

void RenderContext::AddTriangles(int sortingOrder, const Texture* texture, std::vector<detail::ColorVertex> vertices) {
    // Only the last entry is tried for merging. Pictures A, B, A at one order stay three entries,
    // since joining the two As would draw one of them on the wrong side of B.
    if (vertices.empty()) return;
    // Consecutive triangles with the same picture and order share one draw call.
    if (!m_triangles.empty() && m_triangles.back().order == sortingOrder && m_triangles.back().texture == texture) {
        auto& v = m_triangles.back().vertices;
        v.insert(v.end(), vertices.begin(), vertices.end());
        return;
    }
    m_triangles.push_back({sortingOrder, texture, std::move(vertices)});
}

RenderSystem& RenderSystem::For(World& world) {
    if (auto* s = world.GetSystem<RenderSystem>()) return *s;
    return world.AddSystem<RenderSystem>();
}

namespace {
template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
    // Registering twice has no effect, so nothing is drawn twice, and the item keeps its first
    // place.
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void RemoveKeepingOrder(std::vector<T*>& list, T* item) {
    std::erase(list, item);
}
}  // namespace

void RenderSystem::Register(Camera* c) { AddOnce(m_cameras, c); }
void RenderSystem::Unregister(Camera* c) { RemoveKeepingOrder(m_cameras, c); }
void RenderSystem::Register(Light* l) { AddOnce(m_lights, l); }
void RenderSystem::Unregister(Light* l) { RemoveKeepingOrder(m_lights, l); }
void RenderSystem::Register(Renderer* r) { AddOnce(m_renderers, r); }
void RenderSystem::Unregister(Renderer* r) { RemoveKeepingOrder(m_renderers, r); }
void RenderSystem::Register(BackgroundGradient* g) { AddOnce(m_gradients, g); }
void RenderSystem::Unregister(BackgroundGradient* g) { RemoveKeepingOrder(m_gradients, g); }

void RenderSystem::OnRender() { RenderFrame(); }

bool RenderSystem::RenderFrame() {
    detail::GraphicsDevice* device = detail::GraphicsDevice::Current();
    // Without a device the draw call count keeps the value of the last drawn frame.
    if (!device) return false;
    const int w = Screen::Width(), h = Screen::Height();
    device->BeginFrame(w, h);
    // Black everywhere first: the letterbox bars around viewports that don't cover the screen.
    const Color black = Color::Black();
    device->Clear({0, 0, w, h}, &black, true);

    // Sorts a copy, because Camera::Main relies on m_cameras staying in the order of enabling. The
    // sort is stable: A, B, C with depths 1, 0, 0 draw as B, C, A.
    std::vector<Camera*> cameras = m_cameras;
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->m_depth < b->m_depth; });
    for (Camera* camera : cameras) RenderCamera(*device, *camera);

    // The last camera left its own viewport set, so the whole screen is restored for the overlay.
    // The count is read after the overlay so that its draws can be included.
    device->SetViewport({0, 0, w, h});
    if (m_overlay) m_overlay(*device);
    m_drawCalls = device->GetDrawCalls();
    return true;
}

void RenderSystem::RenderCamera(detail::GraphicsDevice& device, const Camera& camera) {
    const Rect r = camera.GetPixelRect();
    const detail::PixelRect pixels{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
                                   static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height))};
    // A viewport that rounds to no pixels ends here, before any renderer is asked to draw.
    if (pixels.width <= 0 || pixels.height <= 0) return;
    device.SetViewport(pixels);
    const bool clearColor = camera.m_clearFlags == CameraClearFlags::SOLID_COLOR;
    // DEPTH_ONLY passes no colour, so the picture of earlier cameras stays while their depth no
    // longer hides this camera's objects. NOTHING keeps both.
    if (camera.m_clearFlags != CameraClearFlags::NOTHING)
        device.Clear(pixels, clearColor ? &camera.m_backgroundColor : nullptr, true);

    // Drawn only after a colour clear, as it would otherwise cover earlier cameras. The identity
    // matrix makes the corners at -1 and 1 the edges of the viewport.
    if (clearColor && !m_gradients.empty()) {
        const BackgroundGradient& g = *m_gradients.front();
        const Color top = g.GetTopColor(), bottom = g.GetBottomColor();
        std::vector<detail::ColorVertex> quad = {
            {{-1, -1, 0}, {0, 0}, bottom}, {{1, -1, 0}, {1, 0}, bottom}, {{1, 1, 0}, {1, 1}, top},
            {{-1, -1, 0}, {0, 0}, bottom}, {{1, 1, 0}, {1, 1}, top},     {{-1, 1, 0}, {0, 1}, top}};
        device.DrawTriangles(quad, nullptr, Mat4(1.f), detail::BlendMode::ALPHA, false);
    }

    RenderContext context(camera);
    context.viewProjection = camera.GetProjectionMatrix() * camera.GetViewMatrix();
    // The transform's position, without the view offset that GetViewMatrix adds.
    context.cameraPosition = camera.GetTransform().GetPosition();
    context.cameraForward = camera.GetTransform().Forward();
    const auto mask = static_cast<unsigned>(camera.m_cullingMask);
    for (Renderer* renderer : m_renderers) {
        const int layer = renderer->GetObject().GetLayer();
        // Mask 5 (binary 101) draws layers 0 and 2 and skips layer 1. A layer outside 0..31 has no
        // bit to test and is drawn; the range check also keeps the shift valid.
        if (layer >= 0 && layer < 32 && !(mask & (1u << layer))) continue;
        renderer->Render(context);
    }

    detail::LightParams light;
    // Only the first registered light counts; with none, LightParams keeps its defaults.
    if (!m_lights.empty()) {
        const Light& l = *m_lights.front();
        light.direction = glm::normalize(l.GetTransform().Forward());
        light.color = Vec3(l.m_color.r, l.m_color.g, l.m_color.b) * l.m_intensity;
        light.ambient = Vec3(l.m_ambientColor.r, l.m_ambientColor.g, l.m_ambientColor.b);
    }
    // Opaque batches first so blended ones and the sprites see the scene's depth.
    std::stable_partition(context.m_batches.begin(), context.m_batches.end(),
                          [](const RenderContext::Batch& b) { return b.material->GetColor().a >= 1.f; });
    for (auto& batch : context.m_batches) {
        detail::MeshDraw draw;
        draw.mesh = batch.mesh;
        draw.color = batch.material->GetColor();
        draw.lit = batch.material->IsLit();
        draw.texture = batch.material->GetTexture() ? batch.material->GetTexture()->GetTexture().get() : nullptr;
        // Borrowed from the batch, which lives as long as the context.
        draw.models = batch.models.data();
        draw.count = static_cast<int>(batch.models.size());
        device.DrawMeshes(draw, context.viewProjection, light);
    }
    // Stable, so entries of equal order keep the sequence in which they were added: orders 1, 0, 1
    // draw as 0, then the first 1, then the second.
    std::stable_sort(context.m_triangles.begin(), context.m_triangles.end(),
                     [](const auto& a, const auto& b) { return a.order < b.order; });
    for (auto& t : context.m_triangles)
        device.DrawTriangles(t.vertices, t.texture, context.viewProjection, detail::BlendMode::ALPHA, true);
}

}  // namespace engine
