/*
 * Tests the smaller helpers of the motion toolkit: shuffling, range mapping, canvas positions, the
 * letterboxing camera fit, component lookup, timed destruction and scene loading. The pure
 * functions are checked against tables of worked values. The others run in a fixture's world,
 * where the tests step time forward before looking at the result. Tests that change the screen
 * size use a fixture that restores it, because that size outlives a single test.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/toolkit/motion/MotionTestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "toolkit/motion/CameraAutoFit.h"
#include "toolkit/motion/CanvasPositioningExtensions.h"
#include "toolkit/motion/Chunk.h"
#include "toolkit/motion/KillMePlease.h"
#include "toolkit/motion/MathHelper.h"
#include "toolkit/motion/SceneHelper.h"
#include "toolkit/motion/SceneObjectExtensions.h"
#include "toolkit/motion/UtilHelper.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// --- Shuffle -----------------------------------------------------------------------------------

TEST(UtilHelperShuffle, ShortListsAndTwoElements) {
    std::vector<int> empty;
    UtilHelper::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
    std::vector<std::string> one{"A"};
    UtilHelper::Shuffle(one);
    EXPECT_EQ(one, std::vector<std::string>{"A"});
    // Shuffle must form a single cycle, and for two elements the only one is the swap. Repeating
    // it shows that the outcome does not depend on the random draw.
    for (int i = 0; i < 50; ++i) {
        std::vector<std::string> two{"A", "B"};
        UtilHelper::Shuffle(two);
        EXPECT_EQ(two, (std::vector<std::string>{"B", "A"}));
    }
}

// A single cycle is stricter than no element staying in place. For n = 4, {1, 0, 3, 2} moves each
// element but returns to 0 after two steps, so its length of 2 fails the check.
TEST(UtilHelperShuffle, AlwaysOneSingleCycle) {
    for (int n = 3; n <= 12; ++n) {
        for (int round = 0; round < 40; ++round) {
            std::vector<int> list(static_cast<std::size_t>(n));
            std::iota(list.begin(), list.end(), 0);
            UtilHelper::Shuffle(list);
            std::vector<int> sorted = list;
            std::sort(sorted.begin(), sorted.end());
            std::vector<int> identity(list.size());
            std::iota(identity.begin(), identity.end(), 0);
            // Has to be asserted first: the walk below uses the elements as indices and relies on
            // each value occurring once.
            ASSERT_EQ(sorted, identity) << "not a permutation";
            // Following position -> element from 0 must visit every position before coming back.
            int length = 0, at = 0;
            do {
                ASSERT_NE(list[static_cast<std::size_t>(at)], at) << "element stayed in place, n=" << n;
                at = list[static_cast<std::size_t>(at)];
                ++length;
            } while (at != 0 && length <= n);
            EXPECT_EQ(length, n);
        }
    }
}

// --- Range mapping -----------------------------------------------------------------------------

TEST(MathHelperMap, Table) {
    struct Row {
        float value, inMin, inMax, outMin, outMax, unclamped, clamped;
    };
    // Worked for 15: 15 / 10 = 1.5 of the input range gives 100 + 1.5 * 100 = 250, held at 200
    // when clamped. The last row has a falling input range: (2 - 4) / (0 - 4) = 0.5, so clamping
    // must not assume that inMin is the smaller bound.
    const Row rows[] = {
        {5, 0, 10, 100, 200, 150, 150},  {15, 0, 10, 100, 200, 250, 200}, {-5, 0, 10, 100, 200, 50, 100},
        {0, 0, 10, 100, 200, 100, 100},  {2, 4, 0, 0, 1, 0.5f, 0.5f},
    };
    for (const Row& r : rows) {
        EXPECT_FLOAT_EQ(MathHelper::MapFloatUnclamped(r.value, r.inMin, r.inMax, r.outMin, r.outMax), r.unclamped);
        EXPECT_FLOAT_EQ(MathHelper::MapFloatClamped(r.value, r.inMin, r.inMax, r.outMin, r.outMax), r.clamped);
    }
}

// --- Canvas positions and the camera fit -------------------------------------------------------

TEST(CanvasPositions, ViewportAndScreenToCanvas) {
    for (Vec2 canvas : {Vec2(1080, 1920), Vec2(100, 50)}) {
        for (float z : {0.f, -3.f, 12.f})
            EXPECT_EQ(CanvasPositioningExtensions::ViewportToCanvasPosition(canvas, Vec3(0.5f, 0.5f, z)), Vec3(0.f));
        EXPECT_EQ(CanvasPositioningExtensions::ViewportToCanvasPosition(canvas, Vec3(0, 0, 1)), Vec3(-canvas / 2.f, 0));
        EXPECT_EQ(CanvasPositioningExtensions::ViewportToCanvasPosition(canvas, Vec3(1, 0.75f, 1)),
                  Vec3(canvas.x / 2.f, canvas.y / 4.f, 0));
    }
    // The last argument is the screen size. A point above the screen is not clamped: 1440 / 960 =
    // 1.5, and (1.5 - 0.5) * 1920 = 1920.
    EXPECT_EQ(CanvasPositioningExtensions::ScreenToCanvasPosition(Vec2(1080, 1920), Vec3(540, 1440, 9), Vec2(540, 960)),
              Vec3(540, 1920, 0));  // viewport (1, 1.5)
}

TEST(CameraAutoFitViewport, LetterboxesToTheTargetAspect) {
    struct Row {
        float w, h;
        engine::Rect expected;
    };
    // Here a is the screen's aspect divided by the target's. Above 1 the width shrinks to 1 / a,
    // and below 1 the height shrinks to a; the rest is split evenly. For 900 x 1950, (1 - 0.8227)
    // / 2 = 0.0886 is left below and above.
    const Row rows[] = {
        {1080, 1920, {0.00136f, 0.f, 0.99727f, 1.f}},   // 9:16, a = 1.0027: thin bars left and right
        {900, 1950, {0.f, 0.08864f, 1.f, 0.82273f}},    // 9:19.5, a = 0.8227: bars above and below
        {561.0f, 1000.06f, {0.f, 0.f, 1.f, 1.f}},       // the target itself
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.h);
        engine::Rect v = PellGameplay::CameraAutoFit::FitViewport(r.w, r.h);
        EXPECT_NEAR(v.x, r.expected.x, 1e-4f);
        EXPECT_NEAR(v.y, r.expected.y, 1e-4f);
        EXPECT_NEAR(v.width, r.expected.width, 1e-4f);
        EXPECT_NEAR(v.height, r.expected.height, 1e-4f);
        // Centred and of the target aspect in pixels.
        EXPECT_NEAR(v.x * 2 + v.width, 1.f, 1e-5f);
        EXPECT_NEAR(v.y * 2 + v.height, 1.f, 1e-5f);
        EXPECT_NEAR((v.width * r.w) / (v.height * r.h), PellGameplay::CameraAutoFit::TARGET_ASPECT, 1e-4f);
    }
}

// The screen size is process-wide: tests that change it put the default back.
class ScreenSizeTest : public ::testing::Test {
protected:
    // Done in the destructor so that it also runs when an assertion ends the test early.
    ~ScreenSizeTest() override { engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT); }
    motion_test::MotionFixture f;
};

TEST_F(ScreenSizeTest, CameraAutoFitSetsItsCamerasViewportBeforeTheFirstFrame) {
    engine::Screen::SetSize(900, 1950);
    auto* object = f.world.CreateObject("Camera");
    auto* camera = object->AddComponent<engine::Camera>();
    object->AddComponent<PellGameplay::CameraAutoFit>();
    f.Step();
    EXPECT_EQ(camera->GetViewportRect(), PellGameplay::CameraAutoFit::FitViewport(900, 1950));
    // The fit is made once.
    engine::Screen::SetSize(1080, 1920);
    // Another step with a different size must not change the rectangle.
    f.Step();
    EXPECT_EQ(camera->GetViewportRect(), PellGameplay::CameraAutoFit::FitViewport(900, 1950));

    // Created before the component, so the error logged during the next step is caught.
    engine::LogCapture log;
    f.world.CreateObject("NoCamera")->AddComponent<PellGameplay::CameraAutoFit>();
    f.Step();
    EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "needs a camera"));
}

TEST_F(ScreenSizeTest, CanvasPositionsOnARealCanvas) {
    auto* canvasObject = f.world.CreateObject("Canvas");
    auto* canvas = canvasObject->AddComponent<engine::ui::Canvas>();
    f.Step();
    const engine::Vec2 size = canvas->GetSize();
    // With an empty canvas the centre and the corners would coincide, and the comparisons below
    // would pass without proving anything.
    ASSERT_GT(size.x, 0.f);
    EXPECT_EQ(CanvasPositioningExtensions::ViewportToCanvasPosition(*canvas, Vec3(0.5f, 0.5f, 7)), Vec3(0.f));
    EXPECT_EQ(CanvasPositioningExtensions::ScreenToCanvasPosition(*canvas, Vec3(0, 0, 0)), Vec3(-size / 2.f, 0));
    EXPECT_EQ(CanvasPositioningExtensions::ScreenToCanvasPosition(
                  *canvas, Vec3(engine::Screen::Width(), engine::Screen::Height(), 0)),
              Vec3(size / 2.f, 0));

    engine::LogCapture log;
    // These fallbacks need a world without a main camera, so they are checked before one is
    // created: the conversion gives zero and logs an error, and the random point keeps only its
    // depth.
    EXPECT_EQ(CanvasPositioningExtensions::WorldToCanvasPosition(*canvas, Vec3(1, 1, 10)), Vec3(0.f));
    EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "no main camera"));
    EXPECT_EQ(CanvasPositioningExtensions::GetRandomVisableWorldPoint(4.f), Vec3(0, 0, 4));

    // A camera at the origin looking along +z: a point straight ahead is the canvas's centre.
    auto* cameraObject = f.world.CreateObject("Main");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // In an orthographic view the visible x and y range is the same at each depth. That lets the
    // loop below test its points at depth 1 although they were requested at z = -3, behind the
    // camera.
    camera->m_projection = engine::CameraProjection::ORTHOGRAPHIC;
    EXPECT_TRUE(engine::testing::Near(CanvasPositioningExtensions::WorldToCanvasPosition(*canvas, Vec3(0, 0, 10)),
                                      Vec3(0.f), 1e-3f));
    // A round trip: the viewport's upper right corner goes to world space and has to come back as
    // the canvas corner. The camera is passed explicitly here, not looked up.
    Vec3 corner = CanvasPositioningExtensions::WorldToCanvasPosition(
        *canvas, camera->ViewportToWorldPoint(Vec3(1, 1, 5)), camera);
    EXPECT_TRUE(engine::testing::Near(corner, Vec3(size / 2.f, 0), 1e-2f));
    for (int i = 0; i < 20; ++i) {
        Vec3 p = CanvasPositioningExtensions::GetRandomVisableWorldPoint(-3.f);
        EXPECT_EQ(p.z, -3.f);
        Vec3 v = camera->WorldToViewportPoint(Vec3(p.x, p.y, 1.f));
        EXPECT_TRUE(v.x >= -1e-4f && v.x <= 1.0001f && v.y >= -1e-4f && v.y <= 1.0001f) << v.x << ", " << v.y;
    }
}

// --- Objects and scenes ------------------------------------------------------------------------

TEST(SceneObjectExtensionsTest, SelfThenNearestParent) {
    motion_test::MotionFixture f;
    auto* root = f.world.CreateObject("Root");
    auto* rootChunk = root->AddComponent<PellGameplay::Chunk>();
    auto* middle = f.world.CreateObject("Middle", root);
    auto* middleChunk = middle->AddComponent<PellGameplay::Chunk>();
    auto* leaf = f.world.CreateObject("Leaf", middle);
    auto* lone = f.world.CreateObject("Lone");
    using PellCore::Extensions::SceneObjectExtensions;
    EXPECT_EQ(SceneObjectExtensions::GetComponentInSelfOrFirstParent<PellGameplay::Chunk>(leaf), middleChunk);
    EXPECT_EQ(SceneObjectExtensions::GetComponentInSelfOrFirstParent<PellGameplay::Chunk>(middle), middleChunk);
    EXPECT_EQ(SceneObjectExtensions::GetComponentInSelfOrFirstParent<PellGameplay::Chunk>(root), rootChunk);
    EXPECT_EQ(SceneObjectExtensions::GetComponentInSelfOrFirstParent<PellGameplay::Chunk>(lone), nullptr);
    EXPECT_EQ(SceneObjectExtensions::GetComponentInSelfOrFirstParent<PellGameplay::Chunk>(nullptr), nullptr);
}

TEST(KillMePleaseTest, DestroysItsObjectAfterTheKillTime) {
    motion_test::MotionFixture f;
    auto object = f.Detached("Doomed");
    // Set while the object is still detached, so the value is in place before the world first
    // updates the component.
    object->AddComponent<PellGameplay::KillMePlease>()->m_killTime = 0.5f;
    engine::Ref<engine::SceneObject> ref = f.Attach(object)->GetRef();
    // Drops the test's own hold on the object, so that it cannot keep the object alive after the
    // world has let go of it.
    object.reset();
    // Nine steps make 0.45 s, short of the kill time, and twelve make 0.6 s, past it. Ten steps
    // would land on 0.5, where rounding decides.
    f.Step(9, 0.05f);
    EXPECT_TRUE(ref);
    f.Step(3, 0.05f);
    EXPECT_FALSE(ref);
}

// Writes a small scene file under a temporary asset root before each test, so scenes are named
// relative to that root and without the extension.
class SceneHelperTest : public ::testing::Test {
protected:
    SceneHelperTest() {
        f.assets.AddRoot(f.TempDir());
        std::filesystem::create_directories(f.TempDir() / "Scenes");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a test reads it.
        std::ofstream(f.TempDir() / "Scenes" / "Board.json")
            << R"({ "objects": [ { "name": "Board", "components": [ { "type": "Chunk", "m_endPoint": [0, 0, 5] } ] } ] })";
    }
    motion_test::MotionFixture f;
};

TEST_F(SceneHelperTest, ValidityLoadingAndUnloading) {
    using PellGameplay::SceneHelper;
    EXPECT_TRUE(SceneHelper::IsSceneValid("Scenes/Board"));
    EXPECT_FALSE(SceneHelper::IsSceneValid("Scenes/Missing"));
    EXPECT_FALSE(SceneHelper::IsSceneValid(""));
    EXPECT_FALSE(SceneHelper::LoadSceneByName("Scenes/Missing", engine::SceneLoadMode::ADD));
    EXPECT_FALSE(SceneHelper::UnloadScene("Scenes/Board"));  // valid, but not loaded

    ASSERT_TRUE(SceneHelper::LoadSceneByName("Scenes/Board", engine::SceneLoadMode::ADD));
    f.Step();
    engine::SceneObject* board = f.world.Find("Board");
    ASSERT_NE(board, nullptr);
    // The value comes from the scene file, which shows that component fields were loaded and not
    // just the object's name.
    EXPECT_EQ(board->GetComponent<PellGameplay::Chunk>()->EndPoint(), Vec3(0, 0, 5));

    // Reloading replaces the scene with a fresh copy.
    engine::Ref<engine::SceneObject> before = board->GetRef();
    SceneHelper::ReloadScene();
    f.Step();
    EXPECT_FALSE(before);
    ASSERT_NE(f.world.Find("Board"), nullptr);

    EXPECT_TRUE(SceneHelper::UnloadScene("Scenes/Board"));
    f.Step();
    EXPECT_EQ(f.world.Find("Board"), nullptr);
    // The scene file still exists, but the scene is no longer loaded, so a second unload has to
    // report failure.
    EXPECT_FALSE(SceneHelper::UnloadScene("Scenes/Board"));
}

}  // namespace
