// The OpenGL ES 3.0 implementation of the graphics device. Only this file talks to GL.
//
// Sections: shaders · resources · device

#include <GLES3/gl3.h>

#include <cstdio>
#include <memory>
#include <unordered_map>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/render/backend/GlDevice.h"
#include "engine/render/detail/GraphicsDevice.h"

namespace engine::detail {

namespace {

// The one device of the program, created by OpenGlDevice and deleted by CloseGlDevice; null means
// there is nothing to draw with.
GraphicsDevice* s_device = nullptr;
GLsync s_previousFrame = nullptr;  // fence after the last frame submitted

// --- shaders ---------------------------------------------------------------------------------

const char* MESH_VS = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in mat4 a_model;
uniform mat4 u_viewProjection;
out vec3 v_normal;
out vec2 v_uv;
void main() {
    gl_Position = u_viewProjection * (a_model * vec4(a_position, 1.0));
    v_normal = transpose(inverse(mat3(a_model))) * a_normal;
    v_uv = a_uv;
}
)";

const char* MESH_FS = R"(#version 300 es
precision highp float;
in vec3 v_normal;
in vec2 v_uv;
uniform vec4 u_color;
uniform int u_lit;
uniform int u_textured;
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
    vec4 c = u_color;
    if (u_textured == 1) c *= texture(u_texture, v_uv);
    if (u_lit == 1) {
        float diffuse = max(dot(normalize(v_normal), -u_lightDirection), 0.0);
        c.rgb *= u_ambient + u_lightColor * diffuse;
    }
    o_color = c;
}
)";

// There is no model matrix here: u_transform takes the positions straight from the buffer to clip
// space.
const char* COLOR_VS = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_transform;
out vec2 v_uv;
out vec4 v_color;
void main() {
    gl_Position = u_transform * vec4(a_position, 1.0);
    v_uv = a_uv;
    v_color = a_color;
}
)";

// A one-channel texture is read as coverage: its red value scales the alpha and the vertex gives
// the colour. Alpha 0.8 over a texel of 0.5 comes out as 0.4.
const char* COLOR_FS = R"(#version 300 es
precision highp float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform int u_alphaTexture;
out vec4 o_color;
void main() {
    vec4 t = texture(u_texture, v_uv);
    o_color = u_alphaTexture == 1 ? vec4(v_color.rgb, v_color.a * t.r) : v_color * t;
}
)";

// A failure is logged and the shader is returned all the same, so linking the program then fails
// and is logged too.
GLuint Compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error(std::string("graphics: a shader did not compile: ") + log);
    }
    return s;
}

GLuint Link(const char* vs, const char* fs) {
    GLuint p = glCreateProgram();
    GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; GL frees it together with the program, so none is
    // left for the destructor to handle.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Error(std::string("graphics: a shader program did not link: ") + log);
    }
    return p;
}

// --- resources -------------------------------------------------------------------------------

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::uint64_t version = ~0ull;
};

// The device's copy of a texture. The version starts with all bits set, a value that texture
// versions counting up from 0 do not reach in practice, so a new entry is uploaded on first use
// even if its texture is still at version 0.
struct GpuTexture {
    GLuint id = 0;
    std::uint64_t version = ~0ull;
};

// Draws meshes and loose triangles, keeping one GPU copy per mesh and texture. Copies are looked
// up by the resource's address, refreshed when its version changes and dropped through Forget.
// Each draw call sets the program, blending and depth state it needs and does not rely on the call
// before. The GL context must be current during every method, the constructor and the destructor
// included.
class GlDevice final : public GraphicsDevice {
public:
    GlDevice() {
        m_meshProgram = Link(MESH_VS, MESH_FS);
        m_colorProgram = Link(COLOR_VS, COLOR_FS);
        // A name the program does not use gives -1, and GL ignores values set at location -1.
        auto uniform = [](GLuint p, const char* name) { return glGetUniformLocation(p, name); };
        m_uViewProjection = uniform(m_meshProgram, "u_viewProjection");
        m_uColor = uniform(m_meshProgram, "u_color");
        m_uLit = uniform(m_meshProgram, "u_lit");
        m_uTextured = uniform(m_meshProgram, "u_textured");
        m_uLightDirection = uniform(m_meshProgram, "u_lightDirection");
        m_uLightColor = uniform(m_meshProgram, "u_lightColor");
        m_uAmbient = uniform(m_meshProgram, "u_ambient");
        m_uMeshTexture = uniform(m_meshProgram, "u_texture");
        m_uTransform = uniform(m_colorProgram, "u_transform");
        m_uAlphaTexture = uniform(m_colorProgram, "u_alphaTexture");
        m_uColorTexture = uniform(m_colorProgram, "u_texture");

        glGenBuffers(1, &m_instanceBuffer);
        glGenVertexArrays(1, &m_colorVao);
        glGenBuffers(1, &m_colorVbo);
        // The vertex array remembers this layout and its buffer, so DrawTriangles only has to
        // refill m_colorVbo. The attribute numbers match the locations in COLOR_VS.
        glBindVertexArray(m_colorVao);
        glBindBuffer(GL_ARRAY_BUFFER, m_colorVbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), reinterpret_cast<void*>(offsetof(ColorVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), reinterpret_cast<void*>(offsetof(ColorVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex), reinterpret_cast<void*>(offsetof(ColorVertex, color)));
        glBindVertexArray(0);
        // GL expects rows padded to 4 bytes by default, but the pixel data is tightly packed: an
        // ALPHA8 row 3 pixels wide is 3 bytes long.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
    }

    ~GlDevice() override {
        for (auto& [key, m] : m_meshes) Release(m);
        for (auto& [key, t] : m_textures) glDeleteTextures(1, &t.id);
        glDeleteBuffers(1, &m_instanceBuffer);
        glDeleteBuffers(1, &m_colorVbo);
        glDeleteVertexArrays(1, &m_colorVao);
        glDeleteProgram(m_meshProgram);
        glDeleteProgram(m_colorProgram);
    }

    void BeginFrame(int width, int height) override {
        m_drawCalls = 0;
        // Scissor and write masks also limit glClear, so whatever was left set would hold back the
        // clearing of the new frame.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, width, height);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }

    void SetViewport(const PixelRect& r) override { glViewport(r.x, r.y, r.width, r.height); }

    void Clear(const PixelRect& r, const Color* color, bool depth) override {
        // glClear ignores the viewport but obeys the scissor, which keeps the clear inside this
        // camera's rectangle. A null color leaves the picture as it is.
        glEnable(GL_SCISSOR_TEST);
        glScissor(r.x, r.y, r.width, r.height);
        GLbitfield bits = 0;
        if (color) {
            glClearColor(color->r, color->g, color->b, color->a);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        if (depth) {
            // Depth is cleared only while depth writing is on.
            glDepthMask(GL_TRUE);
            glClearDepthf(1.f);
            bits |= GL_DEPTH_BUFFER_BIT;
        }
        if (bits) glClear(bits);
        glDisable(GL_SCISSOR_TEST);
    }

    // Draws count copies of one mesh in a single call, with one matrix per copy read from
    // draw.models. The colour, texture and light are shared by all the copies.
    void DrawMeshes(const MeshDraw& draw, const Mat4& viewProjection, const LightParams& light) override {
        if (!draw.mesh || draw.count <= 0) return;
        GpuMesh& gpu = Upload(*draw.mesh);
        if (gpu.indexCount == 0) return;
        glUseProgram(m_meshProgram);
        glUniformMatrix4fv(m_uViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform4f(m_uColor, draw.color.r, draw.color.g, draw.color.b, draw.color.a);
        glUniform1i(m_uLit, draw.lit ? 1 : 0);
        glUniform3fv(m_uLightDirection, 1, glm::value_ptr(light.direction));
        glUniform3fv(m_uLightColor, 1, glm::value_ptr(light.color));
        glUniform3fv(m_uAmbient, 1, glm::value_ptr(light.ambient));
        glUniform1i(m_uTextured, draw.texture ? 1 : 0);
        // The shader does not sample when u_textured is 0; the white pixel just keeps a complete
        // texture bound for the sampler.
        BindTexture(draw.texture ? *draw.texture : *Texture::White());
        glUniform1i(m_uMeshTexture, 0);
        // Only the draw's own colour switches blending on; transparent texels under an alpha of 1
        // do not.
        SetBlend(draw.color.a < 1.f ? BlendMode::ALPHA : BlendMode::OPAQUE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_CULL_FACE);

        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
        // New storage for each draw lets the driver keep the previous matrices alive while the GPU
        // may still be reading them.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(Mat4) * static_cast<std::size_t>(draw.count)),
                     draw.models, GL_STREAM_DRAW);
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, draw.count);
        glBindVertexArray(0);
        ++m_drawCalls;
    }

    // Draws a plain list of triangles, three vertices each, in the order given. With depthTest
    // they are hidden by nearer meshes, but they do not write depth, so they never hide one
    // another and the caller's order decides what lies on top.
    void DrawTriangles(const std::vector<ColorVertex>& vertices, const Texture* texture, const Mat4& transform,
                       BlendMode blend, bool depthTest) override {
        if (vertices.empty()) return;
        glUseProgram(m_colorProgram);
        glUniformMatrix4fv(m_uTransform, 1, GL_FALSE, glm::value_ptr(transform));
        const Texture& t = texture ? *texture : *Texture::White();
        glUniform1i(m_uAlphaTexture, t.GetFormat() == Texture::Format::ALPHA8 ? 1 : 0);
        BindTexture(t);
        glUniform1i(m_uColorTexture, 0);
        SetBlend(blend);
        if (depthTest) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(m_colorVao);
        glBindBuffer(GL_ARRAY_BUFFER, m_colorVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ColorVertex)), vertices.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
        glBindVertexArray(0);
        // Depth writing goes back on so that later work does not inherit the blended state.
        glDepthMask(GL_TRUE);
        ++m_drawCalls;
    }

    // Returns RGBA bytes with the bottom row first, as GL delivers them. A rectangle without area,
    // or with a negative side, gives an empty result.
    std::vector<std::uint8_t> ReadPixels(const PixelRect& r) override {
        std::vector<std::uint8_t> out(static_cast<std::size_t>(std::max(r.width, 0)) *
                                      static_cast<std::size_t>(std::max(r.height, 0)) * 4u);
        if (out.empty()) return out;
        glFinish();
        glReadPixels(r.x, r.y, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        return out;
    }

private:
    // Reached through ForgetResource. Only an address is known, not what kind of object it was, so
    // both maps are searched; an address that was never drawn is in neither and nothing happens.
    void Forget(const void* resource) override {
        if (auto it = m_meshes.find(resource); it != m_meshes.end()) {
            Release(it->second);
            m_meshes.erase(it);
        }
        if (auto it = m_textures.find(resource); it != m_textures.end()) {
            glDeleteTextures(1, &it->second.id);
            m_textures.erase(it);
        }
    }

    static void Release(GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }

    // Returns the GPU copy of a mesh, sending the data only if its version has changed. The first
    // use also creates the buffers and records the attribute layout; later uploads refill the same
    // buffers, so that layout stays valid. References into the map survive later insertions.
    GpuMesh& Upload(const Mesh& mesh) {
        GpuMesh& gpu = m_meshes[&mesh];
        if (gpu.version == mesh.GetVersion()) return gpu;
        if (!gpu.vao) {
            glGenVertexArrays(1, &gpu.vao);
            glGenBuffers(1, &gpu.vbo);
            glGenBuffers(1, &gpu.ibo);
            glBindVertexArray(gpu.vao);
            glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
            // An attribute pointer captures the array buffer bound at that moment, so the instance
            // buffer must be bound before the matrix columns are described.
            glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
            for (GLuint column = 0; column < 4; ++column) {
                glEnableVertexAttribArray(3 + column);
                // A mat4 input takes four locations, here 3 to 6, one per column; column 2 starts
                // at byte 32. The divisor of 1 below moves to the next matrix once per copy
                // instead of once per vertex.
                glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                                      reinterpret_cast<void*>(sizeof(Vec4) * column));
                glVertexAttribDivisor(3 + column, 1);
            }
            // The index buffer binding belongs to the vertex array, so it is made before the array
            // is unbound.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
            glBindVertexArray(0);
        }
        // This also brings back the mesh's index buffer; the array buffer is not part of that
        // state and is bound separately.
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.GetVertices().size() * sizeof(MeshVertex)),
                     mesh.GetVertices().data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.GetIndices().size() * sizeof(std::uint32_t)),
                     mesh.GetIndices().data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        gpu.indexCount = static_cast<GLsizei>(mesh.GetIndices().size());
        gpu.version = mesh.GetVersion();
        return gpu;
    }

    // Binds the texture to unit 0, the unit both programs' samplers are set to, and uploads its
    // pixels first if the version has moved on.
    void BindTexture(const Texture& texture) {
        glActiveTexture(GL_TEXTURE0);
        GpuTexture& gpu = m_textures[&texture];
        if (!gpu.id) glGenTextures(1, &gpu.id);
        glBindTexture(GL_TEXTURE_2D, gpu.id);
        if (gpu.version != texture.GetVersion()) {
            const bool alpha = texture.GetFormat() == Texture::Format::ALPHA8;
            // Rows are stored from the top; uv (0, 0) is the bottom-left, so upload flipped.
            const int rowBytes = texture.GetWidth() * (alpha ? 1 : 4);
            // In a picture of height 4, row 0 lands in row 3 and row 1 in row 2.
            std::vector<std::uint8_t> flipped(texture.GetPixels().size());
            for (int y = 0; y < texture.GetHeight(); ++y)
                std::copy_n(texture.GetPixels().data() + static_cast<std::size_t>(y * rowBytes), rowBytes,
                            flipped.data() + static_cast<std::size_t>((texture.GetHeight() - 1 - y) * rowBytes));
            glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, texture.GetWidth(), texture.GetHeight(), 0,
                         alpha ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
            // No mipmaps are made, and GL's default minifying filter would need them for the
            // texture to count as complete.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            // Tiled sprites repeat by drawing more quads, so pictures never wrap.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            gpu.version = texture.GetVersion();
        }
    }

    void SetBlend(BlendMode blend) {
        if (blend == BlendMode::ALPHA) {
            glEnable(GL_BLEND);
            // Colour is mixed by the source alpha, but the alpha channel adds the source in full:
            // 0.5 drawn over an opaque pixel gives 0.5 + 1 x 0.5 = 1, so an opaque target stays
            // opaque.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
        }
    }

    GLuint m_meshProgram = 0, m_colorProgram = 0;
    GLint m_uViewProjection = -1, m_uColor = -1, m_uLit = -1, m_uTextured = -1, m_uLightDirection = -1,
          m_uLightColor = -1, m_uAmbient = -1, m_uMeshTexture = -1, m_uTransform = -1, m_uAlphaTexture = -1,
          m_uColorTexture = -1;
    GLuint m_instanceBuffer = 0, m_colorVao = 0, m_colorVbo = 0;
    // The keys are addresses only; the maps neither own the resources nor keep them alive.
    std::unordered_map<const void*, GpuMesh> m_meshes;
    std::unordered_map<const void*, GpuTexture> m_textures;
};

}  // namespace

GraphicsDevice::GraphicsDevice() = default;

GraphicsDevice* GraphicsDevice::Current() { return s_device; }

void GraphicsDevice::ForgetResource(const void* resource) {
    // Resources can be destroyed while no device is open, and then there is no copy to drop.
    if (s_device) s_device->Forget(resource);
}

// Needs a current GL context, because the constructor compiles shaders right away. A second call
// keeps the existing device.
void OpenGlDevice() {
    if (!s_device) s_device = new GlDevice();
}

// Must run while the context is still current, since it frees GL objects. Calling it twice is
// harmless: both pointers are null after the first call.
void CloseGlDevice() {
    if (s_previousFrame && s_device) glDeleteSync(s_previousFrame);
    s_previousFrame = nullptr;
    delete s_device;
    s_device = nullptr;
}

// Keeps the CPU at most one frame ahead of the GPU. It marks the end of the commands issued so
// far, then waits for the mark left by the previous call: after frame 5 it waits until frame 4 is
// done. The first call has nothing to wait for.
void LimitFramesInFlight() {
    if (!s_device) return;
    GLsync frame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (s_previousFrame) {
        // The flush bit makes sure the awaited commands are really sent to the GPU; without it the
        // wait might not end.
        glClientWaitSync(s_previousFrame, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
        glDeleteSync(s_previousFrame);
    }
    s_previousFrame = frame;
}

}  // namespace engine::detail
