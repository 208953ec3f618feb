/*
 * Checks how world position, rotation and scale follow from local values through a chain of
 * parents, and that cached world values do not go stale. The tests build small trees in the
 * fixture's world, write local or world values or change parents, and read back afterwards, since
 * a read is what fills the cache. Hand-worked results are compared with Near; the random test
 * instead compares exactly with WalkChain, which recomputes the values from the root. Euler
 * conversion is tested apart, without a world.
 */
#include <gtest/gtest.h>

#include <random>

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
    // Scale, then rotation, then translation: (1,0,0) doubles to (2,0,0), turns by 90 degrees
    // about z to (0,2,0) and moves by the parent's (1,0,0) to (1,2,0).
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
    // The constructor takes w first, so this is no rotation: the child keeps facing as before
    // although its parent is turned by 45 degrees.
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
    // Transform's Find takes a path below the object itself, the world's Find one that starts at a
    // root.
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

// World values worked out from the local ones along the parent chain, without the cache.
struct Uncached {
    Mat4 matrix{1.f};
    Vec3 position{0.f};
    Quat rotation{1.f, 0.f, 0.f, 0.f};
    Vec3 scale{1.f};
};
// Recurses to the root and combines the values on the way back down. Floating-point results depend
// on the order and rounding of each step, so the steps here must give the same bits as those of
// Transform: a change on one side, such as an extra normalize, needs the same change on the other.
Uncached WalkChain(const Transform& t) {
    Uncached u;
    if (const Transform* parent = t.GetParent()) {
        Uncached p = WalkChain(*parent);
        u.matrix = p.matrix * t.LocalMatrix();
        u.position = Vec3(p.matrix * Vec4(t.GetLocalPosition(), 1.f));
        u.rotation = glm::normalize(p.rotation * t.GetLocalRotation());
        // Multiplied axis by axis without regard to rotation, so a turned child under an unevenly
        // scaled parent gets only an approximation of its true scale.
        u.scale = p.scale * t.GetLocalScale();
    } else {
        u.matrix = t.LocalMatrix();
        u.position = t.GetLocalPosition();
        u.rotation = t.GetLocalRotation();
        u.scale = t.GetLocalScale();
    }
    return u;
}

TEST_F(Transforms, AChildFollowsEveryMoveOfItsAncestorsAfterItsValuesWereRead) {
    auto* grandchild = f.world.CreateObject("Grandchild", child);
    child->GetTransform().SetParent(&parent->GetTransform(), false);
    Transform& p = parent->GetTransform();
    Transform& g = grandchild->GetTransform();
    child->GetTransform().SetLocalPosition({1, 0, 0});
    g.SetLocalPosition({0, 1, 0});
    EXPECT_TRUE(Near(g.GetPosition(), {1, 1, 0}));  // read once, so the values are cached

    p.SetLocalPosition({10, 0, 0});
    EXPECT_TRUE(Near(g.GetPosition(), {11, 1, 0}));
    p.SetLocalRotation(QuatFromEulerDegrees({0, 0, 90}));
    // The offset (1,1,0) from the parent turns into (-1,1,0), and adding (10,0,0) gives (9,1,0).
    EXPECT_TRUE(Near(g.GetPosition(), {9, 1, 0}));
    EXPECT_TRUE(Near(g.GetRotation(), QuatFromEulerDegrees({0, 0, 90})));
    EXPECT_TRUE(Near(g.Up(), {-1, 0, 0}));
    p.SetLocalScale({2, 2, 2});
    EXPECT_TRUE(Near(g.GetLossyScale(), {2, 2, 2}));
    // Doubling the offset first gives (2,2,0), which turns into (-2,2,0), so the position is
    // (8,2,0).
    EXPECT_TRUE(Near(g.GetPosition(), {8, 2, 0}));
    EXPECT_TRUE(Near(g.InverseTransformPoint(g.GetPosition()), {0, 0, 0}));
    EXPECT_TRUE(Near(g.TransformPoint({1, 0, 0}), g.GetPosition() + g.Right() * 2.f));
    // A world write under a moved parent lands where it was asked, and its parent stays.
    g.SetPosition({0, 0, 5});
    EXPECT_TRUE(Near(g.GetPosition(), {0, 0, 5}));
    EXPECT_TRUE(Near(child->GetTransform().GetPosition(), {10, 2, 0}));
}

TEST_F(Transforms, MovingToAnotherParentOrToTheRootChangesTheWorldValuesOfTheWholeSubtree) {
    auto* other = f.world.CreateObject("Other");
    auto* grandchild = f.world.CreateObject("Grandchild", child);
    parent->GetTransform().SetLocalPosition({5, 0, 0});
    other->GetTransform().SetLocalPosition({0, 7, 0});
    child->GetTransform().SetParent(&parent->GetTransform(), false);
    grandchild->GetTransform().SetLocalPosition({0, 0, 1});
    EXPECT_TRUE(Near(grandchild->GetTransform().GetPosition(), {5, 0, 1}));
    child->GetTransform().SetParent(&other->GetTransform(), false);
    EXPECT_TRUE(Near(grandchild->GetTransform().GetPosition(), {0, 7, 1}));
    child->GetTransform().SetParent(nullptr, false);
    EXPECT_TRUE(Near(grandchild->GetTransform().GetPosition(), {0, 0, 1}));
    // A copy made under a parent, and destroying what it was under.
    auto* copy = f.world.Instantiate(*child, parent);
    // The copy keeps its local values, so under parent its child lands at (5,0,0) plus (0,0,1).
    EXPECT_TRUE(Near(copy->GetTransform().GetChild(0)->GetPosition(), {5, 0, 1}));
    child->GetTransform().SetParent(&other->GetTransform(), false);
    f.world.Destroy(other);
    // Runs a step after Destroy so that the world has processed the removal of other, with child
    // and grandchild below it, before the copy is read again.
    f.Step();
    EXPECT_TRUE(Near(copy->GetTransform().GetChild(0)->GetPosition(), {5, 0, 1}));
}

TEST_F(Transforms, CachedWorldValuesAgreeToTheBitWithTheChainAfterRandomWrites) {
    // A tree of 40 objects; random local and world writes at random places, each followed by
    // reads of random objects, as physics and animation do between frames.
    std::mt19937 random(20240611u);
    std::vector<SceneObject*> objects{parent, child};
    for (int i = 0; i < 38; ++i) {
        // Only objects already in the list are chosen, so the tree grows without cycles: 2 plus 38
        // gives 40.
        SceneObject* under = objects[random() % objects.size()];
        objects.push_back(f.world.CreateObject("Node" + std::to_string(i), under));
    }
    std::uniform_real_distribution<float> value(-2.f, 2.f);
    auto vec = [&] { return Vec3(value(random), value(random), value(random)); };
    for (int step = 0; step < 2000; ++step) {
        Transform& t = objects[random() % objects.size()]->GetTransform();
        switch (random() % 6) {
            case 0: t.SetLocalPosition(vec()); break;
            case 1: t.SetLocalRotation(QuatFromEulerDegrees(vec() * 90.f)); break;
            // Each axis gets a factor from 1 to 1.5, well away from zero, so the ancestors'
            // matrices stay invertible for world writes.
            case 2: t.SetLocalScale(Vec3(1.f) + glm::abs(vec()) * 0.25f); break;
            case 3: t.SetPositionAndRotation(vec(), QuatFromEulerDegrees(vec() * 90.f)); break;
            case 4: {
                Transform& to = objects[random() % objects.size()]->GetTransform();
                t.SetParent(random() % 4 == 0 ? nullptr : &to, random() % 2 == 0);  // refused if a cycle
                break;
            }
            default: break;  // reads only
        }
        // The objects read are picked apart from the one written, so a descendant whose cache
        // missed the change can show up, even many steps later.
        for (int r = 0; r < 3; ++r) {
            const Transform& read = objects[random() % objects.size()]->GetTransform();
            const Uncached u = WalkChain(read);
            // The seed is fixed, so with a given standard library the step in the message leads
            // back to the same failing write.
            ASSERT_EQ(read.LocalToWorldMatrix(), u.matrix) << "step " << step;
            ASSERT_EQ(read.GetRotation(), u.rotation) << "step " << step;
            ASSERT_EQ(read.GetLossyScale(), u.scale) << "step " << step;
            ASSERT_EQ(read.GetPosition(), u.position) << "step " << step;
        }
    }
}

TEST(EulerAngles, RoundTripThroughQuaternions) {
    for (Vec3 e : {Vec3(0, 0, 30), Vec3(10, 20, 30), Vec3(80, 200, 350), Vec3(0, 270, 0)}) {
        Vec3 back = EulerDegreesFromQuat(QuatFromEulerDegrees(e));
        // Different angles can describe one rotation, such as 350 and -10 degrees about z, so the
        // rotations are compared and not the angles.
        EXPECT_TRUE(Near(QuatFromEulerDegrees(back), QuatFromEulerDegrees(e), 1e-4f)) << e.x << " " << e.y << " " << e.z;
    }
    // z rotation turns x into y.
    EXPECT_TRUE(Near(QuatFromEulerDegrees({0, 0, 90}) * Vec3(1, 0, 0), {0, 1, 0}));
}

}  // namespace
}  // namespace engine::testing
