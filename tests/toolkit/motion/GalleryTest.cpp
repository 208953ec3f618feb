/*
 * Runs the MotionGallery scene for about three seconds and checks that its riders, dancer and
 * fountain work together. The log capture opens before the scene loads, so an error logged during
 * loading counts at the end just as one from a later frame does. Find is called again for
 * "Fleeting" after the run, when the object must be gone.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/toolkit/motion/MotionTestSupport.h"
#include "toolkit/motion/PatternMovement.h"
#include "toolkit/motion/PoolSpawner.h"

namespace {

using engine::Vec3;

TEST(MotionGallery, LoadsAndRuns) {
    motion_test::MotionFixture f;
    engine::LogCapture log;
    ASSERT_TRUE(f.world.LoadScene("Scenes/MotionGallery"));
    f.Step();
    engine::SceneObject* markers = f.world.Find("Markers");
    ASSERT_NE(markers, nullptr);
    EXPECT_EQ(markers->GetChildren().size(), 12u);
    engine::SceneObject* rider = f.world.Find("Rider");
    engine::SceneObject* dancer = f.world.Find("Dancer");
    ASSERT_NE(rider, nullptr);
    ASSERT_NE(dancer, nullptr);
    EXPECT_TRUE(rider->GetComponent<PellGameplay::PatternMovement>()->IsActive());
    Vec3 riderStart = rider->GetTransform().GetPosition();
    f.Simulate(3.0);
    EXPECT_GT(glm::distance(rider->GetTransform().GetPosition(), riderStart), 1.f);
    EXPECT_EQ(f.world.Find("Fleeting"), nullptr);
    int playing = 0;
    // A bool adds 0 or 1, so the sum is the number of movements playing now.
    for (auto* m : dancer->GetComponents<PellGameplay::PatternMovement>()) playing += m->IsActive();
    EXPECT_EQ(playing, 1);
    auto* fountain = f.world.FindObjectOfType<PellGameplay::PoolSpawner>();
    ASSERT_NE(fountain, nullptr);
    EXPECT_GT(fountain->ActiveCount(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0);
}

}  // namespace
