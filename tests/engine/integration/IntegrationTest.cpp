/*
 * Checks that a box collider told to fit its mesh gets its size from the mesh renderer on the same
 * object, by building a scene from text, stepping the world and casting a ray down on the result.
 */
#include <gtest/gtest.h>

#include "engine/integration/IntegrationTypes.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/testing/WorldFixture.h"

namespace engine::testing {
namespace {

TEST(Integration, AColliderFitToItsMeshTakesTheMeshRenderersBounds) {
    RegisterRenderTypes();
    RegisterPhysicsTypes();
    RegisterIntegration();
    WorldFixture f;
    std::string scene = R"({"objects": [
        {"name": "Pillar", "position": [0, 0, 0], "scale": [1, 4, 1], "components": [
            {"type": "MeshRenderer", "m_primitive": "BOX"},
            {"type": "BoxCollider", "m_fitToMesh": true}]}]})";
    LogCapture log;
    auto roots = f.assets.BuildObjectsFromText(scene, "Pillar.json");
    ASSERT_TRUE(roots.Ok()) << roots.ErrorText();
    f.world.AttachAndActivate(roots.Value()[0], nullptr, -1);
    f.Step(2);
    // Cast off centre but within the half width of 0.5. The top lies at 4 / 2 = 2; with the scale
    // ignored a unit box would be hit at 0.5.
    auto hit = Physics::Raycast({0.2f, 10, 0.2f}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 2.f, 1e-3f);  // a unit box scaled to 4 high
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0);
}

}  // namespace
}  // namespace engine::testing
