/*
 * Puts lights, renderers and background gradients into their world's render system when enabled
 * and takes them out when disabled. To draw, a mesh renderer hands the context a mesh, a material
 * and its object's matrix, filling in the built-in shape or default material on first use. A
 * skinned renderer first rebuilds a posed copy of its source mesh, comparing each bone's matrix
 * now with the one Rebind stored. Rebind therefore has to run again after m_bones changes.
 */
#include "engine/render/Renderers.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/core/detail/FieldTraits.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Light::Describe(TypeBuilder<Light>& t) {
    t.Field("m_color", &Light::m_color).Field("m_intensity", &Light::m_intensity).Field("m_ambientColor", &Light::m_ambientColor);
}

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
    t.Field("m_primitive", &MeshRenderer::m_primitive).Field("m_material", &MeshRenderer::m_material);
}

void SkinnedMeshRenderer::Describe(TypeBuilder<SkinnedMeshRenderer>& t) {
    t.Field("m_bones", &SkinnedMeshRenderer::m_bones);
}

void BackgroundGradient::Describe(TypeBuilder<BackgroundGradient>& t) {
    t.Field("m_topColor", &BackgroundGradient::m_topColor).Field("m_bottomColor", &BackgroundGradient::m_bottomColor);
}

namespace {
template <class T>
void Enroll(T* self) {
    RenderSystem::For(*self->GetWorld()).Register(self);
}
template <class T>
void Withdraw(T* self) {
    // A world without a render system gives null here, and there is then nothing to leave.
    if (auto* s = self->GetWorld()->template GetSystem<RenderSystem>()) s->Unregister(self);
}
}  // namespace

void Light::OnEnable() { Enroll(this); }
void Light::OnDisable() { Withdraw(this); }
void Renderer::OnEnable() { Enroll(this); }
void Renderer::OnDisable() { Withdraw(this); }
void BackgroundGradient::OnEnable() { Enroll(this); }
void BackgroundGradient::OnDisable() { Withdraw(this); }

const std::shared_ptr<Mesh>& MeshRenderer::GetMesh() const {
    // The built shape is kept, so changing m_primitive later has no effect while m_mesh is set.
    // With NONE and no mesh the result is null, which callers must check.
    if (!m_mesh && m_primitive != PrimitiveType::NONE) const_cast<MeshRenderer*>(this)->m_mesh = Mesh::Primitive(m_primitive);
    return m_mesh;
}

const std::shared_ptr<Material>& MeshRenderer::GetSharedMaterial() const {
    if (!m_material) const_cast<MeshRenderer*>(this)->m_material = Material::Default();
    return m_material;
}

// Transforms the eight corners and boxes them again, so a rotated mesh gets a larger box: a 2 x 2
// square turned 45 degrees about z becomes about 2.83 wide. Without a mesh it is a point at the
// object's position.
Bounds MeshRenderer::GetWorldBounds() const {
    const auto& mesh = GetMesh();
    if (!mesh) return {GetTransform().GetPosition(), Vec3(0.f)};
    const Bounds& b = mesh->GetBounds();
    const Mat4 m = GetTransform().LocalToWorldMatrix();
    Vec3 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        // The low three bits of i pick the signs: i = 5 is +x, -y, +z.
        Vec3 corner = b.center + b.Extents() * Vec3(i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f);
        Vec3 w = Vec3(m * Vec4(corner, 1.f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return Bounds::FromMinMax(lo, hi);
}

void MeshRenderer::Render(RenderContext& context) {
    const auto& mesh = GetMesh();
    if (!mesh) return;
    context.AddMesh(*mesh, *GetSharedMaterial(), GetTransform().LocalToWorldMatrix());
}

void SkinnedMeshRenderer::OnCreate() { Rebind(); }

void SkinnedMeshRenderer::Rebind() {
    m_bindPoses.clear();
    const Mat4 rendererToWorld = GetTransform().LocalToWorldMatrix();
    for (auto& bone : m_bones) {
        SceneObject* b = bone.Get();
        // A missing bone still gets an entry, so that m_bindPoses keeps the same indices as
        // m_bones.
        m_bindPoses.push_back(b ? b->GetTransform().WorldToLocalMatrix() * rendererToWorld : Mat4(1.f));
    }
}

// Each matrix goes from renderer to bone as bound, then through the bone's present pose back to
// the renderer. An unmoved bone cancels to identity; one moved 2 up in renderer space lifts its
// vertices by 2. The same m_posed is refilled on every call, so an earlier result changes too.
const Mesh& SkinnedMeshRenderer::GetPosedMesh() {
    if (!m_posed) m_posed = std::make_shared<Mesh>();
    const auto& source = GetMesh();
    if (!source) {
        m_posed->SetGeometry({}, {});
        return *m_posed;
    }
    const Mat4 worldToRenderer = GetTransform().WorldToLocalMatrix();
    std::vector<Mat4> skin(m_bones.size(), Mat4(1.f));
    for (std::size_t i = 0; i < m_bones.size() && i < m_bindPoses.size(); ++i)
        if (SceneObject* b = m_bones[i].Get())
            skin[i] = worldToRenderer * b->GetTransform().LocalToWorldMatrix() * m_bindPoses[i];
    std::vector<MeshVertex> vertices = source->GetVertices();
    for (std::size_t v = 0; v < vertices.size() && !skin.empty(); ++v) {
        int bone = v < m_boneIndices.size() ? m_boneIndices[v] : 0;
        // A negative or too large index falls back to bone 0; skin is not empty inside this loop.
        if (bone < 0 || static_cast<std::size_t>(bone) >= skin.size()) bone = 0;
        const Mat4& m = skin[static_cast<std::size_t>(bone)];
        vertices[v].position = Vec3(m * Vec4(vertices[v].position, 1.f));
        vertices[v].normal = glm::normalize(glm::mat3(m) * vertices[v].normal);
    }
    m_posed->SetGeometry(std::move(vertices), source->GetIndices());
    return *m_posed;
}

void SkinnedMeshRenderer::Render(RenderContext& context) {
    if (!GetMesh()) return;
    context.AddMesh(GetPosedMesh(), *GetSharedMaterial(), GetTransform().LocalToWorldMatrix());
}

}  // namespace engine
