#pragma once
// The render system: once per frame (World stage 7) it draws every camera in increasing depth,
// then the overlay (the UI canvases). Each camera: clear its viewport, the background gradient,
// opaque meshes batched by mesh and material (one draw call per batch), then sprites and lines
// in ascending sorting order and, within one order, in the order they were enabled.
// Without a graphics device (headless runs, tests without a context) it draws nothing.

#include <functional>
#include <map>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/detail/GraphicsDevice.h"

namespace engine {

class Camera;
class Light;
class Renderer;
class BackgroundGradient;
class Material;
class Mesh;

// What a renderer sees while it adds its drawing for one camera.
class RenderContext {
public:
    const Camera& camera;
    Mat4 viewProjection{1.f};
    Vec3 cameraPosition{0.f};
    Vec3 cameraForward{0.f, 0.f, 1.f};

    explicit RenderContext(const Camera& c) : camera(c) {}
    // An opaque (or, with alpha below 1, blended) mesh instance; batched with every other
    // instance of the same mesh and material.
    void AddMesh(const Mesh& mesh, const Material& material, const Mat4& model);
    // Blended triangles drawn after the meshes, in ascending sorting order.
    void AddTriangles(int sortingOrder, const Texture* texture, std::vector<detail::ColorVertex> vertices);

private:
    friend class RenderSystem;
    struct Batch {
        const Mesh* mesh;
        const Material* material;
        std::vector<Mat4> models;
    };
    struct Triangles {
        int order;
        const Texture* texture;
        std::vector<detail::ColorVertex> vertices;
    };
    std::vector<Batch> m_batches;
    std::map<std::pair<const Mesh*, const Material*>, std::size_t> m_batchIndex;
    std::vector<Triangles> m_triangles;
};

class RenderSystem : public WorldSystem {
public:
    // The world's render system, created on first use.
    static RenderSystem& For(World& world);

    void Register(Camera* camera);
    void Unregister(Camera* camera);
    // Enabled cameras on active objects, in the order they were enabled.
    const std::vector<Camera*>& GetCameras() const { return m_cameras; }
    void Register(Light* light);
    void Unregister(Light* light);
    void Register(Renderer* renderer);
    void Unregister(Renderer* renderer);
    void Register(BackgroundGradient* gradient);
    void Unregister(BackgroundGradient* gradient);

    // Drawn after every camera, over the whole screen (the UI system installs its canvases here).
    using OverlayPass = std::function<void(detail::GraphicsDevice&)>;
    void SetOverlayPass(OverlayPass pass) { m_overlay = std::move(pass); }

    void OnRender() override;
    // Draws one frame now (what OnRender does); false when there is no graphics device.
    bool RenderFrame();
    int GetDrawCallsLastFrame() const { return m_drawCalls; }

private:
    void RenderCamera(detail::GraphicsDevice& device, const Camera& camera);

    std::vector<Camera*> m_cameras;
    std::vector<Light*> m_lights;
    std::vector<Renderer*> m_renderers;
    std::vector<BackgroundGradient*> m_gradients;
    OverlayPass m_overlay;
    int m_drawCalls = 0;
};

}  // namespace engine
