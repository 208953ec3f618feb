/*
 * Checks that generated primitives, hand-set geometry, transformed renderers and skinned meshes
 * report the expected bounds and indices. The first two kinds need a mesh alone; the others place
 * objects in a world and read bounds straight after changing a transform, with no frame stepped.
 */
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "engine/render/Renderers.h"
#include "engine/testing/WorldFixture.h"

using engine::Mesh;
using engine::Vec3;
using engine::testing::Near;

namespace {

TEST(MeshTest, PrimitivesHaveTheirSizeAsBoundsInTheirOwnCoordinates) {
    struct Case {
        std::shared_ptr<Mesh> mesh;
        Vec3 size;
    } cases[] = {
        {Mesh::CreateBox({2.f, 1.f, 4.f}), {2.f, 1.f, 4.f}},
        {Mesh::CreateSphere(0.5f), {1.f, 1.f, 1.f}},
        {Mesh::CreateCapsule(0.5f, 2.f), {1.f, 2.f, 1.f}},
        {Mesh::CreateCylinder(1.f, 3.f), {2.f, 3.f, 2.f}},
        {Mesh::CreateQuad({2.f, 3.f}), {2.f, 3.f, 0.f}},
    };
    // The size tolerance is looser than the centre's, and normals must have unit length on every
    // vertex.
    for (auto& c : cases) {
        EXPECT_TRUE(Near(c.mesh->GetBounds().center, Vec3(0.f), 1e-4f));
        EXPECT_TRUE(Near(c.mesh->GetBounds().size, c.size, 1e-3f));
        EXPECT_FALSE(c.mesh->GetIndices().empty());
        EXPECT_EQ(c.mesh->GetIndices().size() % 3, 0u);
        for (auto& v : c.mesh->GetVertices()) EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f);
    }
}

TEST(MeshTest, IndicesOutsideTheVerticesAreDropped) {
    Mesh mesh;
    // One bad index costs the full triangle, leaving the index list empty rather than holding 0
    // and 1.
    mesh.SetGeometry({{}, {}, {}}, {0, 1, 7});
    EXPECT_TRUE(mesh.GetIndices().empty());
    mesh.SetGeometry({{}, {}, {}}, {0, 1, 2});
    EXPECT_EQ(mesh.GetIndices().size(), 3u);
}

TEST(MeshTest, RendererWorldBoundsFollowTheTransform) {
    engine::testing::WorldFixture f;
    auto* o = f.world.CreateObject("Box");
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->m_primitive = engine::PrimitiveType::BOX;
    o->GetTransform().SetPosition({1.f, 2.f, 3.f});
    // The box is 1 unit wide by default, so the scale itself is the expected world size.
    o->GetTransform().SetLocalScale({2.f, 4.f, 1.f});
    EXPECT_TRUE(Near(r->GetWorldBounds().center, {1.f, 2.f, 3.f}));
    EXPECT_TRUE(Near(r->GetWorldBounds().size, {2.f, 4.f, 1.f}));
}

TEST(MeshTest, SkinnedMeshFollowsItsBones) {
    engine::testing::WorldFixture f;
    auto* root = f.world.CreateObject("Body");
    auto* bone = f.world.CreateObject("Arm", root);
    auto* skinned = root->AddComponent<engine::SkinnedMeshRenderer>();
    skinned->m_bones = {bone->GetRef()};
    skinned->SetMesh(Mesh::CreateBox());
    // Rebinding while the bone is at its starting place makes that place the rest pose, so the
    // first bounds stay centred on zero.
    skinned->Rebind();
    EXPECT_TRUE(Near(skinned->GetPosedMesh().GetBounds().center, Vec3(0.f)));
    bone->GetTransform().SetLocalPosition({0.f, 3.f, 0.f});
    EXPECT_TRUE(Near(skinned->GetPosedMesh().GetBounds().center, {0.f, 3.f, 0.f}));
}

}  // namespace
