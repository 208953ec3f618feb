#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Sprites.h"
#include "game/Cannon.h"
#include "game/LevelManager.h"
#include "game/ObjectPath.h"

namespace GameTest {
namespace {

using engine::Vec3;
using engine::testing::Near;

class Paths : public GameFixture {
protected:
    // A path over the given waypoints moving a "Mover" object; created inactive, activated by Run.
    ObjectPath* Path(const std::vector<Vec3>& points, float speed, bool closed) {
        root = Inactive("Path");
        auto* container = f.world.CreateObject("Points", root);
        for (std::size_t i = 0; i < points.size(); ++i)
            f.world.CreateObject("P" + std::to_string(i), container)->GetTransform().SetPosition(points[i]);
        mover = f.world.CreateObject("Mover", root);
        auto* path = root->AddComponent<ObjectPath>();
        path->m_speed = speed;
        path->m_closed = closed;
        path->m_object = mover->GetRef();
        path->m_pointsContainer = container->GetRef();
        return path;
    }
    Vec3 At() const { return mover->GetTransform().GetPosition(); }
    // Steps frames of STEP seconds until `seconds` of game time have passed since the start.
    void RunTo(double seconds) {
        while (f.world.GetTime().gameTime < seconds - 1e-6) f.Step(1, STEP);
    }
    static constexpr float STEP = 0.25f;  // exact in binary, so times add up exactly

    engine::SceneObject* root = nullptr;
    engine::SceneObject* mover = nullptr;
};

TEST_F(Paths, AClosedPathGoesRoundWithoutStoppingAndCarriesTimeIntoTheNextSegment) {
    ObjectPath* path = Path({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}, 2, true);
    root->SetActive(true);
    const float diagonal = 4.f * std::sqrt(2.f) / 2.f;  // seconds from C back to A
    struct Stop {
        double t;
        Vec3 at;
    } stops[] = {
        {1, {2, 0, 0}}, {2, {4, 0, 0}}, {3, {4, 2, 0}}, {4, {4, 4, 0}},
        {5, Vec3(4, 4, 0) * (1.f - 1.f / diagonal)},
        // The frame that ends a segment leaves the object on its end; the leftover of that frame
        // is carried into the next segment, so no time is lost.
        {7, {0, 0, 0}},
        {7.25, {2 * (3.25f - diagonal), 0, 0}},
        {8, {2 * (4 - diagonal), 0, 0}},
    };
    for (const Stop& s : stops) {
        RunTo(s.t);
        EXPECT_TRUE(Near(At(), s.at, 1e-3f)) << "t = " << s.t;
    }
    EXPECT_EQ(path->PathIndex(), 0);
}

TEST_F(Paths, OpenPathsRunBackAndForthAndTurnAtTheEnds) {
    struct Case {
        const char* name;
        int startIndex;
        bool reverse;
        float firstStepX;             // after the first frame of 0.25 s
        std::vector<float> xPerSecond;  // at t = 1, 2, 3, ...
    } cases[] = {
        {"forwards from A", 0, false, 0.5f, {2, 4, 2, 0, 2, 4}},
        // Placed on A, but the first segment runs from B back to A: the first step jumps next to B.
        {"in reverse from A", 0, true, 1.5f, {0, 2, 4, 2, 0}},
        // From the last waypoint back to the first, then round all of them like a closed loop.
        {"from the last waypoint", 2, false, 3.5f, {2, 0, 2, 4, 2, 0, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (root) f.world.Destroy(root);
        f.Step(1, STEP);
        const double start = f.world.GetTime().gameTime;
        ObjectPath* path = Path({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}}, 2, false);
        path->m_pathIndex = c.startIndex;
        path->m_reverse = c.reverse;
        root->SetActive(true);
        f.Step(1, STEP);
        EXPECT_NEAR(At().x, c.firstStepX, 1e-4f);
        std::vector<float> xs;
        for (std::size_t s = 1; s <= c.xPerSecond.size(); ++s) {
            RunTo(start + static_cast<double>(s));
            xs.push_back(At().x);
        }
        for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.xPerSecond[i], 1e-4f) << "t = " << i + 1;
    }
}

TEST_F(Paths, ReversingHalfwaySendsTheObjectBackTheWayItCame) {
    ObjectPath* path = Path({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}}, 1, false);
    root->SetActive(true);
    RunTo(1);
    EXPECT_NEAR(At().x, 1, 1e-4f);
    path->Reverse();
    EXPECT_TRUE(path->IsReversed());
    RunTo(2);
    EXPECT_NEAR(At().x, 0, 1e-4f);  // back at the start in the time it took to come
    RunTo(3);
    EXPECT_NEAR(At().x, 1, 1e-4f);  // and forwards again from there
    EXPECT_TRUE(path->ReverseObject());
    RunTo(3.5);
    EXPECT_NEAR(At().x, 0.5f, 1e-4f);
}

TEST_F(Paths, ALongFramePassesWholeSegmentsWithoutStoppingOnThem) {
    f.world.GetTime().maximumDeltaTime = 2.f;
    ObjectPath* path = Path({{0, 0, 0}, {0.25f, 0, 0}, {0.25f, 0.25f, 0}, {0, 0.25f, 0}}, 1, true);
    root->SetActive(true);
    f.Step(1, 1.5f);  // six segments' worth: the first one ends on its last waypoint
    EXPECT_TRUE(Near(At(), {0.25f, 0, 0}));
    f.Step(1, 0.125f);  // the other five are passed in one go, and half a segment more
    EXPECT_TRUE(Near(At(), {0.125f, 0.25f, 0}));
    EXPECT_EQ(path->PathIndex(), 2);
}

TEST_F(Paths, AMovingCannonWaitsForTheRagdollAndOptionallyKeepsMoving) {
    auto* lm = Inactive("LevelManager");
    auto* levels = lm->AddComponent<LevelManager>();
    levels->m_levels = {Template("GameTest/Levels/Level1"), Template("GameTest/Levels/Level2")};
    levels->m_levelRepeatBuffer = 1;
    lm->SetActive(true);
    auto* player = f.world.CreateObject("Player");
    player->SetTag("Player");
    auto* playerCollider = player->AddComponent<engine::SphereCollider>();
    for (bool keepMoving : {false, true}) {
        SCOPED_TRACE(keepMoving ? "keeps moving" : "moves only while full");
        if (root) f.world.Destroy(root);
        f.Step(1, STEP);
        ObjectPath* path = Path({{0, 0, 0}, {10, 0, 0}}, 1, false);
        path->m_updateOnlyWhenHasRagdoll = true;
        path->m_onceRagdollEnteredKeepMoving = keepMoving;
        auto* cannon = mover->AddComponent<Cannon>();
        root->SetActive(true);
        f.Step(4, STEP);
        EXPECT_NEAR(At().x, 0, 1e-4f);  // empty: stands still

        cannon->OnTriggerEntered(*playerCollider);
        ASSERT_TRUE(cannon->IsFull());
        f.Step(4, STEP);
        EXPECT_NEAR(At().x, 1, 1e-4f);  // full: moves

        cannon->OnCannonFired();
        ASSERT_FALSE(cannon->IsFull());
        f.Step(4, STEP);
        EXPECT_NEAR(At().x, keepMoving ? 2.f : 1.f, 1e-4f);
        player = f.world.CreateObject("Player");  // the capture destroyed the last one
        player->SetTag("Player");
        playerCollider = player->AddComponent<engine::SphereCollider>();
    }
}

TEST_F(Paths, WithoutACannonARagdollOnlyPathNeverMoves) {
    ObjectPath* path = Path({{0, 0, 0}, {10, 0, 0}}, 1, false);
    path->m_updateOnlyWhenHasRagdoll = true;
    path->m_onceRagdollEnteredKeepMoving = true;
    root->SetActive(true);
    f.Step(8, STEP);
    EXPECT_NEAR(At().x, 0, 1e-4f);
}

TEST_F(Paths, APathSpriteIsStretchedAlongEverySegment) {
    for (bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "open");
        if (root) f.world.Destroy(root);
        f.Step();
        ObjectPath* path = Path({{0, 0, 0}, {4, 0, 0}, {4, 2, 0}}, 1, closed);
        auto* model = f.world.CreateObject("Model");
        auto* sprite = model->AddComponent<engine::SpriteRenderer>();
        sprite->m_drawMode = engine::SpriteDrawMode::TILED;
        sprite->m_size = {0.5f, 1.f};
        path->m_pathModel = engine::MakeRef(sprite);
        root->SetActive(true);
        f.Step();
        std::vector<engine::SpriteRenderer*> drawn;
        for (auto& child : root->GetChildren())
            if (auto* s = child->GetComponent<engine::SpriteRenderer>()) drawn.push_back(s);
        ASSERT_EQ(drawn.size(), closed ? 3u : 2u);
        EXPECT_FALSE(model->IsActiveInHierarchy()) << "the model would stand as a stray segment at its own place";
        for (auto* s : drawn) EXPECT_TRUE(s->IsActiveAndEnabled());
        // Segment from waypoint i-1 to i, in waypoint order, then the closing one.
        struct Expect {
            Vec3 centre;
            float length;
            Vec3 up;
        };
        std::vector<Expect> expected{{{2, 0, 0}, 4, {-1, 0, 0}}, {{4, 1, 0}, 2, {0, -1, 0}}};
        if (closed) expected.insert(expected.begin(), Expect{{2, 1, 0}, std::sqrt(20.f), glm::normalize(Vec3(4, 2, 0))});
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            engine::Transform& t = drawn[i]->GetTransform();
            EXPECT_TRUE(Near(t.GetPosition(), expected[i].centre)) << i;
            EXPECT_NEAR(drawn[i]->m_size.y, expected[i].length, 1e-4f) << i;
            EXPECT_NEAR(drawn[i]->m_size.x, 0.5f, 1e-6f) << i;
            EXPECT_TRUE(Near(t.Up(), expected[i].up, 1e-4f)) << i;
        }
        f.world.Destroy(model);
    }
}

TEST_F(Paths, PathsOutsideTheLimitsAreRefusedAndStayStill) {
    struct Case {
        const char* name;
        std::vector<Vec3> points;
        float speed;
        int startIndex;
        const char* error;
    } cases[] = {
        {"one waypoint", {{1, 0, 0}}, 1, 0, "needs at least 2"},
        {"zero-length segments", {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}, 1, 0, "zero length"},
        {"negative speed", {{1, 0, 0}, {2, 0, 0}}, -1, 0, "m_speed is -1"},
        {"negative start index", {{1, 0, 0}, {2, 0, 0}}, 1, -1, "m_pathIndex is -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (root) f.world.Destroy(root);
        f.Step();
        engine::LogCapture log;
        ObjectPath* path = Path(c.points, c.speed, true);
        path->m_pathIndex = c.startIndex;
        mover->GetTransform().SetPosition({7, 7, 7});
        const std::size_t routines = f.world.RoutineCount();
        root->SetActive(true);
        f.Step(3);
        EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, c.error));
        EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 1);
        EXPECT_TRUE(Near(At(), {7, 7, 7}));
        EXPECT_EQ(f.world.RoutineCount(), routines);
    }
}

}  // namespace
}  // namespace GameTest
