#pragma once
// Triangle meshes, and the primitive shapes made in code.
// A mesh is a shared asset: several renderers may draw the same one. Its bounds are in its own
// coordinates (before any object's transform), recomputed whenever the vertices change.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/render/Bounds.h"

namespace engine {

struct MeshVertex {
    Vec3 position{0.f};
    Vec3 normal{0.f, 1.f, 0.f};
    Vec2 uv{0.f};
};

enum class PrimitiveType { NONE, BOX, SPHERE, CAPSULE, CYLINDER, QUAD };

class Mesh : public DataAsset {
public:
    Mesh() = default;
    ~Mesh() override;

    // Replaces the geometry; indices are triangles (three per triangle) into vertices.
    void SetGeometry(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices);
    const std::vector<MeshVertex>& GetVertices() const { return m_vertices; }
    const std::vector<std::uint32_t>& GetIndices() const { return m_indices; }
    const Bounds& GetBounds() const { return m_bounds; }
    // Counts geometry changes, so the graphics backend knows when to upload again.
    std::uint64_t GetVersion() const { return m_version; }

    // Shapes centred on the origin. Box: full size. Sphere: radius. Capsule and cylinder: along
    // the y axis, height the full height including the capsule's caps. Quad: in the x-y plane,
    // facing -z (towards a camera that looks along +z).
    static std::shared_ptr<Mesh> CreateBox(const Vec3& size = Vec3(1.f));
    static std::shared_ptr<Mesh> CreateSphere(float radius = 0.5f, int segments = 24, int rings = 16);
    static std::shared_ptr<Mesh> CreateCapsule(float radius = 0.5f, float height = 2.f, int segments = 24, int capRings = 8);
    static std::shared_ptr<Mesh> CreateCylinder(float radius = 0.5f, float height = 2.f, int segments = 24);
    static std::shared_ptr<Mesh> CreateQuad(const Vec2& size = Vec2(1.f));
    // One shared mesh per primitive, with the default sizes above (a unit box, a sphere of
    // diameter 1, ...); nullptr for NONE.
    static std::shared_ptr<Mesh> Primitive(PrimitiveType type);

private:
    std::vector<MeshVertex> m_vertices;
    std::vector<std::uint32_t> m_indices;
    Bounds m_bounds;
    std::uint64_t m_version = 0;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::PrimitiveType, {"NONE", engine::PrimitiveType::NONE}, {"BOX", engine::PrimitiveType::BOX},
                  {"SPHERE", engine::PrimitiveType::SPHERE}, {"CAPSULE", engine::PrimitiveType::CAPSULE},
                  {"CYLINDER", engine::PrimitiveType::CYLINDER}, {"QUAD", engine::PrimitiveType::QUAD});
