#include <gtest/gtest.h>

#include "engine/testing/WorldFixture.h"

namespace engine::testing {
namespace {

class Transforms : public ::testing::Test {
protected:
    WorldFixture f;
    SceneObject* parent = f.world.CreateObject("Parent");
    SceneObject* child = f.world.CreateObject("Child");
};

TEST_F(Transforms, WorldAndLocalValuesFollowTheParent) {
    parent->GetTransform().SetPosition({1, 0, 0});
    parent->GetTransform().SetRotation(QuatFromEulerDegrees({0, 0, 90}));
    parent->GetTransform().SetLocalScale({2, 2, 2});
    child->GetTransform().SetParent(&parent->GetTransform(), false);
    child->GetTransform().SetLocalPosition({1, 0, 0});
    EXPECT_TRUE(Near(child->GetTransform().GetPosition(), {1, 2, 0}));
    child->GetTransform().SetPosition({0, 0, 5});
    EXPECT_TRUE(Near(child->GetTransform().GetPosition(), {0, 0, 5}));
    EXPECT_TRUE(Near(parent->GetTransform().InverseTransformPoint(parent->GetTransform().TransformPoint({3, 4, 5})),
                     {3, 4, 5}));
}

TEST_F(Transforms, SetParentKeepsTheWorldPlacementOrTheLocalOne) {
    parent->GetTransform().SetPosition({10, 0, 0});
    parent->GetTransform().SetRotation(QuatFromEulerDegrees({0, 45, 0}));
    child->GetTransform().SetPosition({1, 2, 3});
    child->GetTransform().SetParent(&parent->GetTransform(), true);
    EXPECT_TRUE(Near(child->GetTransform().GetPosition(), {1, 2, 3}));
    EXPECT_TRUE(Near(child->GetTransform().GetRotation(), Quat(1, 0, 0, 0)));

    auto* other = f.world.CreateObject("Other");
    other->GetTransform().SetLocalPosition({1, 2, 3});
    other->GetTransform().SetParent(&parent->GetTransform(), false);
    EXPECT_TRUE(Near(other->GetTransform().GetLocalPosition(), {1, 2, 3}));
    other->GetTransform().SetParent(nullptr, true);
    EXPECT_EQ(other->GetParent(), nullptr);
    EXPECT_EQ(f.world.Find("Other"), other);
}

TEST_F(Transforms, SiblingOrderAndPaths) {
    auto* a = f.world.CreateObject("A", parent);
    auto* b = f.world.CreateObject("B", parent);
    auto* c = f.world.CreateObject("C", b);
    EXPECT_EQ(b->GetTransform().GetSiblingIndex(), 1);
    b->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(parent->GetTransform().GetChild(0), &b->GetTransform());
    EXPECT_EQ(a->GetTransform().GetSiblingIndex(), 1);
    EXPECT_EQ(c->GetPath(), "Parent/B/C");
    EXPECT_EQ(parent->GetTransform().Find("B/C"), &c->GetTransform());
    EXPECT_EQ(f.world.Find("Parent/B/C"), c);
    // A parent cannot become its own descendant.
    parent->GetTransform().SetParent(&c->GetTransform());
    EXPECT_EQ(parent->GetParent(), nullptr);
}

TEST_F(Transforms, DeactivatingAParentDeactivatesItsChildren) {
    child->GetTransform().SetParent(&parent->GetTransform());
    parent->SetActive(false);
    EXPECT_TRUE(child->IsActiveSelf());
    EXPECT_FALSE(child->IsActiveInHierarchy());
    // Moving it out from under the inactive parent makes it active again.
    child->GetTransform().SetParent(nullptr);
    EXPECT_TRUE(child->IsActiveInHierarchy());
}

TEST(EulerAngles, RoundTripThroughQuaternions) {
    for (Vec3 e : {Vec3(0, 0, 30), Vec3(10, 20, 30), Vec3(80, 200, 350), Vec3(0, 270, 0)}) {
        Vec3 back = EulerDegreesFromQuat(QuatFromEulerDegrees(e));
        EXPECT_TRUE(Near(QuatFromEulerDegrees(back), QuatFromEulerDegrees(e), 1e-4f)) << e.x << " " << e.y << " " << e.z;
    }
    // z rotation turns x into y.
    EXPECT_TRUE(Near(QuatFromEulerDegrees({0, 0, 90}) * Vec3(1, 0, 0), {0, 1, 0}));
}

}  // namespace
}  // namespace engine::testing
