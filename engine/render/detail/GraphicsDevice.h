#pragma once
// The drawing operations the renderer needs from the graphics backend, in engine types only.
// Exactly one device exists while a graphics context is open (backend/GlDevice.cpp implements
// it); Current() is nullptr in headless runs, and the render and UI systems then draw nothing.
//
// Resources (meshes, textures) are uploaded on first use and kept in the device by address;
// their destructors call ForgetResource so a later object at the same address is uploaded anew.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Mesh;
class Texture;
}  // namespace engine

namespace engine::detail {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct LightParams {
    Vec3 direction{0.f, -1.f, 0.f};  // where the light travels, world space, unit length
    Vec3 color{0.f};                 // colour times intensity; zero when there is no light
    Vec3 ambient{0.4f};
};

struct MeshDraw {
    const Mesh* mesh = nullptr;
    Color color;
    bool lit = true;
    const Texture* texture = nullptr;  // nullptr: plain colour
    const Mat4* models = nullptr;      // one object-to-world matrix per instance
    int count = 0;
};

// A vertex of the coloured, textured triangles used for sprites, lines, the background and UI.
struct ColorVertex {
    Vec3 position{0.f};
    Vec2 uv{0.f};
    Color color;
};

enum class BlendMode { OPAQUE, ALPHA };

class GraphicsDevice {
public:
    virtual ~GraphicsDevice() = default;

    static GraphicsDevice* Current();
    static void ForgetResource(const void* resource);

    // The whole drawable area, in pixels; called once at the start of each rendered frame.
    virtual void BeginFrame(int width, int height) = 0;
    virtual void SetViewport(const PixelRect& rect) = 0;
    // Clears rect (pixels) to a colour and/or the depth buffer.
    virtual void Clear(const PixelRect& rect, const Color* color, bool depth) = 0;
    virtual void DrawMeshes(const MeshDraw& draw, const Mat4& viewProjection, const LightParams& light) = 0;
    // Triangles (three vertices each); texture nullptr draws white; alphaTexture reads the
    // texture as coverage (font atlases). depthTest compares against the scene's depth.
    virtual void DrawTriangles(const std::vector<ColorVertex>& vertices, const Texture* texture,
                               const Mat4& transform, BlendMode blend, bool depthTest) = 0;
    // RGBA rows from the bottom of the drawable area, as drawn so far this frame.
    virtual std::vector<std::uint8_t> ReadPixels(const PixelRect& rect) = 0;

    int GetDrawCalls() const { return m_drawCalls; }

protected:
    GraphicsDevice();
    int m_drawCalls = 0;

private:
    virtual void Forget(const void* resource) = 0;
};

}  // namespace engine::detail
