/*
 * Checks how points along a spline are sampled for drawing and how SplinePlacer turns them into
 * copies of a template. The fixture makes one curved spline and one marker template, and
 * MakePlacer wires them to a placer that does its work in the next Step. A test may therefore
 * still change the placer, or its transform, between the two calls. The expected places come from
 * the spline's own GetPoint or are worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"
#include "tests/toolkit/motion/MotionTestSupport.h"
#include "toolkit/motion/SplinePlacer.h"
#include "toolkit/motion/SplineSampling.h"

namespace {

using engine::Vec3;
using engine::testing::Near;
using PellGameplay::Spline;
using PellGameplay::SplinePlacer;

class PlacementTest : public ::testing::Test {
protected:
    PlacementTest() {
        spline = f.MakeSpline({Vec3(0, 0, 0), Vec3(1, 2, 0), Vec3(3, 2, 0), Vec3(4, 0, 0)});
        marker = std::make_shared<engine::Template>(std::make_shared<engine::SceneObject>("Marker"));
    }
    // A placer on a new object, set up but not yet through its first frame.
    SplinePlacer* MakePlacer(float density, bool withSpline = true, bool withTemplate = true) {
        auto object = f.Detached("Placer");
        auto* placer = object->AddComponent<SplinePlacer>();
        placer->m_density = density;
        if (withSpline) placer->m_spline = engine::MakeRef(spline);
        if (withTemplate) placer->m_objectToSpawn = marker;
        f.Attach(object);
        return placer;
    }
    // Declared before the marker, so it is built first and destroyed last: the constructor body
    // needs the world, and the template is released while the world still exists.
    motion_test::MotionFixture f;
    Spline* spline;
    std::shared_ptr<engine::Template> marker;
};

TEST_F(PlacementTest, LinePointCounts) {
    struct Row {
        float accuracy;
        std::vector<float> ts;  // empty: check only the count
        std::size_t count;
    };
    // Points lie at t = i / accuracy for as long as t is at most 1. An accuracy of 2.5 gives 0,
    // 0.4 and 0.8 and stops short of the end, while 2 reaches t = 1 exactly. Zero still gives the
    // start point; a negative value gives none.
    const Row rows[] = {{100.f, {}, 101}, {2.5f, {0.f, 0.4f, 0.8f}, 3}, {2.f, {0.f, 0.5f, 1.f}, 3},
                        {0.f, {0.f}, 1},   {-1.f, {}, 0},                {0.5f, {0.f}, 1}};
    std::vector<Vec3> points;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.accuracy);
        EXPECT_TRUE(PellGameplay::SampleSplineLine(*spline, r.accuracy, points));
        ASSERT_EQ(points.size(), r.count);
        for (std::size_t i = 0; i < r.ts.size(); ++i) EXPECT_TRUE(Near(points[i], spline->GetPoint(r.ts[i]))) << i;
    }
    PellGameplay::SampleSplineLine(*spline, 100.f, points);
    EXPECT_EQ(points.front(), spline->GetPoint(0.f));
    EXPECT_TRUE(Near(points.back(), Vec3(4, 0, 0)));
    // An accuracy no authored line would use is refused rather than allocated.
    EXPECT_FALSE(PellGameplay::SampleSplineLine(*spline, 1e9f, points));
    EXPECT_TRUE(points.empty());
}

TEST_F(PlacementTest, LinePointsFollowWorldSpaceMode) {
    spline->GetTransform().SetLocalPosition(Vec3(0, 0, 10));
    std::vector<Vec3> points;
    PellGameplay::SampleSplineLine(*spline, 2.f, points);
    // Outside world space mode the spline's own shift of 10 along z is left out of the points.
    EXPECT_TRUE(Near(points.back(), Vec3(4, 0, 0)));
    spline->SetInWorldSpace(true);
    PellGameplay::SampleSplineLine(*spline, 2.f, points);
    EXPECT_TRUE(Near(points.back(), Vec3(4, 0, 10)));
}

TEST_F(PlacementTest, DensitiesTable) {
    struct Row {
        float density;
        std::vector<float> ts;
    };
    // Unlike the drawn line, the copies leave out t = 1: a density of 3 gives three copies at 0,
    // 1/3 and 2/3, where the line would have four points. A density of 0 or less places nothing
    // and logs no error.
    const Row rows[] = {{3.f, {0.f, 1.f / 3.f, 2.f / 3.f}}, {2.5f, {0.f, 0.4f, 0.8f}}, {1.f, {0.f}}, {0.f, {}}, {-2.f, {}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.density);
        engine::LogCapture log;
        SplinePlacer* placer = MakePlacer(r.density);
        f.Step();
        const auto& copies = placer->GetObject().GetChildren();
        ASSERT_EQ(copies.size(), r.ts.size());
        for (std::size_t i = 0; i < copies.size(); ++i) {
            EXPECT_EQ(copies[i]->GetName(), "Marker");
            EXPECT_TRUE(Near(copies[i]->GetTransform().GetPosition(), spline->GetPoint(r.ts[i]), 1e-4f)) << i;
            EXPECT_TRUE(Near(copies[i]->GetTransform().GetRotation(), engine::Quat(1, 0, 0, 0)));
        }
        EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0);
        f.Step();
        EXPECT_EQ(placer->GetObject().GetChildren().size(), r.ts.size());  // placing happens once
    }
}

TEST_F(PlacementTest, CopiesTakeTheSplinesPositionsAsWorldPositions) {
    spline->GetTransform().SetLocalPosition(Vec3(0, 10, 0));
    for (bool worldSpace : {false, true}) {
        SCOPED_TRACE(worldSpace);
        spline->SetInWorldSpace(worldSpace);
        SplinePlacer* placer = MakePlacer(2.f);
        placer->GetTransform().SetLocalPosition(Vec3(0, 0, -5));  // the placer's own place plays no part
        f.Step();
        const auto& copies = placer->GetObject().GetChildren();
        ASSERT_EQ(copies.size(), 2u);
        // At t = 0.5 the curve weighs its points 1, 3, 3, 1 over 8: x = (3 + 9 + 4) / 8 = 2 and y
        // = (6 + 6) / 8 = 1.5. World space mode adds the spline's height of 10.
        Vec3 expected = worldSpace ? Vec3(2, 11.5f, 0) : Vec3(2, 1.5f, 0);  // t = 0.5
        EXPECT_TRUE(Near(copies[1]->GetTransform().GetPosition(), expected, 1e-4f));
        EXPECT_EQ(copies[1]->GetTransform().GetParent(), &placer->GetTransform());
    }
}

TEST_F(PlacementTest, MissingReferencesAreLoggedWithThePlacer) {
    struct Row {
        bool spline, objectToSpawn;
        const char* message;
    };
    // With both references missing, the spline is reported and the placer stops there, so one
    // message is expected and not two.
    for (Row r : {Row{false, true, "Spline is null"}, Row{true, false, "Object to spawn on spline is null"},
                  Row{false, false, "Spline is null"}}) {
        engine::LogCapture log;
        SplinePlacer* placer = MakePlacer(3.f, r.spline, r.objectToSpawn);
        f.Step();
        ASSERT_EQ(log.Count(engine::LogLevel::ERROR), 1);
        EXPECT_EQ(log.Entries()[0].text, r.message);
        EXPECT_EQ(log.Entries()[0].context, "Placer");
        EXPECT_TRUE(placer->GetObject().GetChildren().empty());
    }
}

TEST_F(PlacementTest, CopiesFaceThePointAlongTheVelocityWithThePlacersUp) {
    Spline* straight = f.MakeSpline({Vec3(1, 0, 0), Vec3(2, 0, 0), Vec3(3, 0, 0), Vec3(4, 0, 0)});
    // The copies stand at x = 1 and x = 2.5, both short of the point (3, 0, 0) they look at, so
    // both face +x. A copy beyond x = 3 would face the other way.
    SplinePlacer* placer = MakePlacer(2.f);
    // Swapped in before the first Step, which is when the placer reads its spline.
    placer->m_spline = engine::MakeRef(straight);
    placer->m_faceDirection = true;
    placer->m_rotationDirection = SplinePlacer::DirectionVector::BACKWARD;  // the placer's -z is "up"
    f.Step();
    const auto& copies = placer->GetObject().GetChildren();
    ASSERT_EQ(copies.size(), 2u);
    // The placer sits at the origin, so each copy looks at the world point velocity = (3, 0, 0).
    for (auto& copy : copies) {
        EXPECT_TRUE(Near(copy->GetTransform().Forward(), Vec3(1, 0, 0), 1e-4f));
        EXPECT_TRUE(Near(copy->GetTransform().Up(), Vec3(0, 0, -1), 1e-4f));
    }
}

}  // namespace
