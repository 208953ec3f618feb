/*
 * Checks how Pool lends out copies of a template component and takes them back, and how
 * PoolSpawner uses such a pool over time. Copies wait as inactive children of the given transform;
 * GetElement activates one and ReturnElement puts it back in the queue. A fixed pool answers
 * nullptr when the queue is empty, while a growing one makes another copy. The pool tests call it
 * directly and need frames only where something is destroyed; the spawner tests let simulated time
 * do the work.
 */
#include <set>

#include <gtest/gtest.h>

#include "tests/toolkit/motion/MotionTestSupport.h"
#include "toolkit/motion/Chunk.h"
#include "toolkit/motion/KillMePlease.h"
#include "toolkit/motion/Pool.h"
#include "toolkit/motion/PoolSpawner.h"

namespace {

using engine::Vec3;
using PellGameplay::Chunk;
using PellGameplay::Pool;

class PoolTest : public ::testing::Test {
protected:
    PoolTest() {
        // The template sits under a moved parent, so its local and world placements differ.
        holder = f.world.CreateObject("Holder");
        holder->GetTransform().SetLocalPosition(Vec3(100, 0, 0));
        templateObject = f.world.CreateObject("Coin", holder);
        templateObject->GetTransform().SetLocalPosition(Vec3(1, 2, 3));
        templateChunk = templateObject->AddComponent<Chunk>();
        // An unusual value that shows later whether copies carry the template's fields.
        templateChunk->m_endPoint = Vec3(7, 7, 7);
        waiting = f.world.CreateObject("Waiting");
        waiting->GetTransform().SetLocalPosition(Vec3(0, -50, 0));
    }
    motion_test::MotionFixture f;
    engine::SceneObject* holder;
    engine::SceneObject* templateObject;
    Chunk* templateChunk;
    engine::SceneObject* waiting;
};

TEST_F(PoolTest, FixedPoolHandsOutItsCopiesThenNoneAndReusesReturnedOnes) {
    Pool pool(false, templateChunk, 2, &waiting->GetTransform());
    ASSERT_EQ(waiting->GetChildren().size(), 2u);
    for (auto& child : waiting->GetChildren()) {
        EXPECT_EQ(child->GetName(), "Coin");
        EXPECT_FALSE(child->IsActiveSelf());
        EXPECT_EQ(child->GetTransform().GetLocalPosition(), Vec3(1, 2, 3));  // local placement taken over
    }
    Chunk* a = pool.GetElement<Chunk>();
    Chunk* b = pool.GetElement<Chunk>();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // The template itself is never lent out, only copies of it.
    EXPECT_NE(a, templateChunk);
    EXPECT_EQ(a->m_endPoint, Vec3(7, 7, 7));  // a copy carries the template's values
    EXPECT_TRUE(a->GetObject().IsActiveInHierarchy());
    EXPECT_EQ(pool.GetElement<Chunk>(), nullptr);

    // Under the waiting object at y = -50 this is (5, 55, 5) in local terms, so the check after
    // the return can tell a kept world position from a kept local one.
    a->GetTransform().SetPosition(Vec3(5, 5, 5));
    pool.ReturnElement(a);
    EXPECT_FALSE(a->GetObject().IsActiveSelf());
    EXPECT_EQ(a->GetTransform().GetParent(), &waiting->GetTransform());
    EXPECT_TRUE(engine::testing::Near(a->GetTransform().GetPosition(), Vec3(5, 5, 5)));  // world position kept
    EXPECT_EQ(pool.GetElement<Chunk>(), a);
    EXPECT_EQ(pool.GetElement<Chunk>(), nullptr);
}

TEST_F(PoolTest, OldestWaitingCopyComesFirst) {
    // The pool starts with no copies, so the order seen below comes from the two returns alone. It
    // also accepts components it did not make.
    Pool pool(false, templateChunk, 0, &waiting->GetTransform());
    EXPECT_EQ(pool.GetElement<Chunk>(), nullptr);
    Chunk* first = templateObject->AddComponent<Chunk>();   // stand-ins returned by hand
    auto* other = f.world.CreateObject("Other")->AddComponent<Chunk>();
    pool.ReturnElement(other);
    pool.ReturnElement(first);
    EXPECT_EQ(pool.GetElement<Chunk>(), other);
    EXPECT_EQ(pool.GetElement<Chunk>(), first);
}

TEST_F(PoolTest, GrowingPoolNeverRunsDryAndNamesCopiesLikeTheTemplate) {
    // One copy is made up front, so the first request is served from the queue and the other four
    // need new copies.
    Pool pool(true, templateChunk, 1, &waiting->GetTransform());
    std::set<Chunk*> handedOut;
    for (int i = 0; i < 5; ++i) {
        Chunk* c = pool.GetElement<Chunk>();
        ASSERT_NE(c, nullptr) << i;
        EXPECT_EQ(c->GetObject().GetName(), "Coin");
        EXPECT_TRUE(c->GetObject().IsActiveInHierarchy());
        EXPECT_EQ(c->GetTransform().GetParent(), &waiting->GetTransform());
        handedOut.insert(c);
    }
    // Nothing is returned during the loop, so five different pointers mean that no copy was lent
    // out twice.
    EXPECT_EQ(handedOut.size(), 5u);
    // A new copy keeps the template's world position when asked to.
    Chunk* placed = pool.GetElement<Chunk>(nullptr, true);
    // The holder's 100 plus the template's local (1, 2, 3) gives (101, 2, 3). The queue is empty
    // by now, so this is a freshly made copy.
    EXPECT_TRUE(engine::testing::Near(placed->GetTransform().GetPosition(), Vec3(101, 2, 3)));
}

TEST_F(PoolTest, NewParentAndLocalPlacement) {
    Pool pool(false, templateChunk, 1, &waiting->GetTransform());
    engine::SceneObject* shelf = f.world.CreateObject("Shelf");
    shelf->GetTransform().SetLocalPosition(Vec3(0, 0, 9));
    Chunk* c = pool.GetElement<Chunk>(&shelf->GetTransform(), false);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetTransform().GetParent(), &shelf->GetTransform());
    // With false, the local placement is kept under the new parent, so in the world the copy
    // stands at (1, 2, 3 + 9).
    EXPECT_EQ(c->GetTransform().GetLocalPosition(), Vec3(1, 2, 3));
}

TEST_F(PoolTest, ACopyOfAnotherKindYieldsNoneAndLeavesThePool) {
    Pool pool(false, templateChunk, 1, &waiting->GetTransform());
    EXPECT_EQ(pool.GetElement<PellGameplay::KillMePlease>(), nullptr);
    // The copy is taken from the queue before its type is found not to match, and it is not put
    // back. The next request finds nothing, even with the right type.
    EXPECT_EQ(pool.WaitingCount(), 0);
    EXPECT_EQ(pool.GetElement<Chunk>(), nullptr);
}

TEST_F(PoolTest, ClearDestroysTheWaitingCopiesComponentsOnly) {
    Pool pool(false, templateChunk, 3, &waiting->GetTransform());
    Chunk* out = pool.GetElement<Chunk>();
    pool.Clear();
    EXPECT_EQ(pool.WaitingCount(), 0);
    // A frame is run before counting so that the destruction has been carried out.
    f.Step();
    EXPECT_EQ(waiting->GetChildren().size(), 3u);  // the objects stay
    int withChunk = 0;
    for (auto& child : waiting->GetChildren()) withChunk += child->GetComponent<Chunk>() != nullptr;
    // Two of the three copies were waiting and lost their Chunk. The one lent out is no longer the
    // pool's to destroy, so it keeps its own.
    EXPECT_EQ(withChunk, 1);  // only the copy that was handed out
    EXPECT_EQ(out->GetObject().GetComponent<Chunk>(), out);
}

TEST_F(PoolTest, DestroyedWaitingCopiesAreSkipped) {
    Pool pool(false, templateChunk, 2, &waiting->GetTransform());
    // Both pointers are taken before the destruction, which changes the list of children.
    engine::SceneObject* firstCopy = waiting->GetChildren().front().get();
    engine::SceneObject* secondCopy = waiting->GetChildren().back().get();
    f.world.Destroy(firstCopy);
    f.Step();
    // The destroyed copy was first in the queue. It must be passed over within this one call, not
    // handed out or answered with nullptr.
    Chunk* c = pool.GetElement<Chunk>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(&c->GetObject(), secondCopy);
    EXPECT_EQ(pool.GetElement<Chunk>(), nullptr);
}

}  // namespace

namespace {

TEST(PoolSpawnerTest, CopiesGoOutAndComeBackWithoutTheFountainGrowing) {
    motion_test::MotionFixture f;
    auto* spawner = f.world.CreateObject("Fountain")->AddComponent<PellGameplay::PoolSpawner>();
    auto* element = f.world.CreateObject("Drop", &spawner->GetObject());
    element->AddComponent<Chunk>();
    element->SetActive(false);
    spawner->m_element = engine::MakeRef<engine::Component>(element->GetComponent<Chunk>());
    spawner->m_initialSize = 3;
    spawner->m_interval = 0.5f;
    spawner->m_lifetime = 1.2f;  // at most three copies are ever out at once
    spawner->m_velocity = Vec3(2, 0, 0);
    f.Simulate(6.0);
    // Six seconds at one copy per 0.5 s are about twelve launches. The sum is still the initial
    // three, so copies that come back are used again.
    EXPECT_EQ(spawner->ActiveCount() + spawner->WaitingCount(), 3);
    // Launches 0.5 s apart and a life of 1.2 s mean that two or three copies are out at any moment
    // once the start is over.
    EXPECT_GE(spawner->ActiveCount(), 2);
    // Every copy out has moved away from the fountain along the velocity.
    int out = 0;
    // The element is a child of the fountain too, but it is the template and not a copy, so it is
    // left out of the count.
    for (auto& child : spawner->GetObject().GetChildren())
        if (child->IsActiveSelf() && child.get() != element) {
            ++out;
            EXPECT_GT(child->GetTransform().GetPosition().x, 0.f);
        }
    EXPECT_EQ(out, spawner->ActiveCount());
}

TEST(PoolSpawnerTest, WithoutAnElementItLogsOnceAndStaysInert) {
    motion_test::MotionFixture f;
    engine::LogCapture log;
    // Nothing is assigned, so the spawner has no element to copy. It runs for a second, and the
    // error must still appear only once.
    f.world.CreateObject("Fountain")->AddComponent<PellGameplay::PoolSpawner>();
    f.Simulate(1.0);
    EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "m_element"));
}

}  // namespace
