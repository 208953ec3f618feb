#pragma once
// What the cameras draw: lights, mesh renderers (plain and skinned) and the background gradient.
// Each registers with its world's render system while enabled and active.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class RenderContext;

// A directional light: it shines along its object's forward axis. The first enabled light is
// the scene's light; its ambient colour lights every side of lit materials.
class Light : public Component {
public:
    static void Describe(TypeBuilder<Light>& t);
    void OnEnable() override;
    void OnDisable() override;

    Color m_color = Color::White();
    float m_intensity = 1.f;
    Color m_ambientColor{0.4f, 0.4f, 0.4f, 1.f};
};

// The base of everything a camera draws.
class Renderer : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    // Adds this renderer's drawing for one camera.
    virtual void Render(RenderContext& context) = 0;
};

// Draws a mesh with a shared material. m_primitive names a built-in shape for authored files;
// a mesh set in code takes its place.
class MeshRenderer : public Renderer {
public:
    static void Describe(TypeBuilder<MeshRenderer>& t);

    const std::shared_ptr<Mesh>& GetMesh() const;
    void SetMesh(std::shared_ptr<Mesh> mesh) { m_mesh = std::move(mesh); }
    // The material other renderers may share: changing its colour changes theirs too.
    const std::shared_ptr<Material>& GetSharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material) { m_material = std::move(material); }
    // The mesh's bounds in world space (the box around the transformed bounds).
    Bounds GetWorldBounds() const;

    void Render(RenderContext& context) override;

    PrimitiveType m_primitive = PrimitiveType::NONE;
    std::shared_ptr<Material> m_material;

protected:
    std::shared_ptr<Mesh> m_mesh;
};

// A mesh whose vertices follow bone transforms. Each vertex belongs to one bone (rigid
// skinning); the bind pose is where the bones are when the renderer is created, so a mesh built
// in the renderer's own coordinates around the bones keeps its shape until the bones move.
class SkinnedMeshRenderer : public MeshRenderer {
public:
    static void Describe(TypeBuilder<SkinnedMeshRenderer>& t);

    void OnCreate() override;
    // One bone index per mesh vertex; vertices past the list follow bone 0.
    void SetBoneIndices(std::vector<int> indices) { m_boneIndices = std::move(indices); }
    // Takes the bones' current poses as the bind pose.
    void Rebind();
    // The mesh as the bones currently pose it, in the renderer's own coordinates.
    const Mesh& GetPosedMesh();

    void Render(RenderContext& context) override;

    std::vector<Ref<SceneObject>> m_bones;

private:
    std::vector<int> m_boneIndices;
    std::vector<Mat4> m_bindPoses;  // renderer-local to bone-local at bind time
    std::shared_ptr<Mesh> m_posed;
};

// A full-screen vertical gradient drawn behind the scene of every camera that clears its colour.
class BackgroundGradient : public Component {
public:
    static void Describe(TypeBuilder<BackgroundGradient>& t);
    void OnEnable() override;
    void OnDisable() override;

    const Color& GetTopColor() const { return m_topColor; }
    void SetTopColor(const Color& c) { m_topColor = c; }
    const Color& GetBottomColor() const { return m_bottomColor; }
    void SetBottomColor(const Color& c) { m_bottomColor = c; }

    Color m_topColor = Color::White();
    Color m_bottomColor = Color::Black();
};

}  // namespace engine
