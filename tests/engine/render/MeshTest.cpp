/*
 * Checks mesh geometry, the bounds renderers derive from it, skinning, line and sprite sizes, and
 * renderer creation in the middle of a frame. Geometry tests work on a bare mesh, while renderer
 * tests build a world and read bounds or sizes directly without stepping it. Just the render
 * system test steps frames, because it depends on objects being made while the world runs its
 * systems.
 */
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderers.h"
#include "engine/render/Sprites.h"
#include "engine/testing/WorldFixture.h"

using engine::Mesh;
using engine::Vec3;
using engine::testing::Near;

namespace {

// Sizes are full extents: a sphere of radius 0.5 is 1 across, and a capsule's height of 2 includes
// its round ends. The quad is flat, so its z size is 0. The index count must divide by 3 since the
// indices form triangles.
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
    // With three vertices the valid indices are 0 to 2, so the 7 drops its whole triangle, not
    // just the one index.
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
    // The bone must be listed and the mesh set before the rebind, which takes the current pose as
    // the rest pose. Moving the bone by 3 afterwards then moves the posed centre by 3.
    skinned->Rebind();
    EXPECT_TRUE(Near(skinned->GetPosedMesh().GetBounds().center, Vec3(0.f)));
    bone->GetTransform().SetLocalPosition({0.f, 3.f, 0.f});
    EXPECT_TRUE(Near(skinned->GetPosedMesh().GetBounds().center, {0.f, 3.f, 0.f}));
}

}  // namespace

namespace {

// A system that adds a renderer from inside its own call, so the render system is created
// while the world is calling its systems.
class SpawningSystem : public engine::WorldSystem {
public:
    explicit SpawningSystem(engine::World& w) : world(w) {}
    void OnAnimate(float) override {
        // The counter is compared before it goes up, so calls 0, 1 and 2 each add a renderer and
        // later calls add none.
        if (spawned++ < 3) world.CreateObject("Late")->AddComponent<engine::MeshRenderer>();
    }
    engine::World& world;
    int spawned = 0;
};

TEST(RenderSystemTest, RenderersCreatedDuringASystemCallFindTheirSystem) {
    engine::testing::WorldFixture f;
    f.world.AddSystem<SpawningSystem>(f.world);
    struct Quiet : engine::WorldSystem {};
    f.world.AddSystem<Quiet>();  // a system after the spawning one is called after the list grew
    // Four steps give the spawner one call more than it uses, so exactly three renderers are
    // expected.
    f.Step(4);
    EXPECT_NE(f.world.GetSystem<engine::RenderSystem>(), nullptr);
    EXPECT_EQ(f.world.FindObjectsOfType<engine::MeshRenderer>().size(), 3u);
}

}  // namespace

namespace {

TEST(LineRendererTest, PointsCanBeCountedSetAndReadAndWidthFollowsTheCurve) {
    engine::testing::WorldFixture f;
    auto* line = f.world.CreateObject("Line")->AddComponent<engine::LineRenderer>();
    line->SetPositionCount(3);
    line->SetPosition(1, {1.f, 2.f, 3.f});
    line->SetPosition(7, {9.f, 9.f, 9.f});  // outside the line: ignored
    ASSERT_EQ(line->GetPositionCount(), 3);
    EXPECT_TRUE(Near(line->GetPosition(1), {1.f, 2.f, 3.f}));
    EXPECT_TRUE(Near(line->GetPosition(7), Vec3(0.f)));
    // A negative count is taken as 0 and empties the line.
    line->SetPositionCount(-1);
    EXPECT_EQ(line->GetPositionCount(), 0);

    line->m_widthMultiplier = 2.f;
    EXPECT_FLOAT_EQ(line->GetWidthAt(0.5f), 2.f);  // no curve: 1 wide
    // The curve's value is multiplied by the width multiplier: at 0.5 the curve gives 1, times 2
    // is 2; at the ends 0.5 gives 1 and 1.5 gives 3.
    line->SetWidthCurve(engine::Curve::Linear(0.f, 0.5f, 1.f, 1.5f));
    EXPECT_FLOAT_EQ(line->GetWidthAt(0.f), 1.f);
    EXPECT_FLOAT_EQ(line->GetWidthAt(0.5f), 2.f);
    EXPECT_FLOAT_EQ(line->GetWidthAt(1.f), 3.f);
}

TEST(SpriteRendererTest, DrawnSizeIsThePicturesOwnWhenSimpleAndTheSetSizeOtherwise) {
    engine::testing::WorldFixture f;
    auto* sprite = f.world.CreateObject("Sprite")->AddComponent<engine::SpriteRenderer>();
    // Without a sprite the drawn size falls back to 1 x 1.
    EXPECT_TRUE(Near(sprite->GetDrawnSize(), engine::Vec2(1.f)));
    sprite->SetSprite(std::make_shared<engine::Sprite>(
        std::make_shared<engine::Texture>(200, 50, engine::Texture::Format::RGBA8, std::vector<std::uint8_t>(200 * 50 * 4, 255))));
    // 200 x 50 pixels become 2 x 0.5 units, which is 100 pixels to a unit.
    EXPECT_TRUE(Near(sprite->GetDrawnSize(), {2.f, 0.5f}));
    sprite->m_drawMode = engine::SpriteDrawMode::TILED;
    sprite->m_size = {1.f, 6.f};
    EXPECT_TRUE(Near(sprite->GetDrawnSize(), {1.f, 6.f}));
}

}  // namespace
