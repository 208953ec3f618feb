/*
 * Checks the line that SplineDrawer and PatternDrawer build as a child object when the world runs
 * its first frame. Tests configure a drawer, step the world, then read the LineRenderer. A
 * SplineDrawer samples its spline at regular parameters, while a PatternDrawer joins the two ends
 * of a position movement. Either can copy an authored template in place of making its own line,
 * and a template without a line renderer leaves the drawer with nothing to write to.
 */
#include <gtest/gtest.h>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/render/Sprites.h"
#include "tests/toolkit/motion/MotionTestSupport.h"
#include "toolkit/motion/PatternDrawer.h"
#include "toolkit/motion/PatternMovement.h"
#include "toolkit/motion/SplineDrawer.h"

namespace {

using engine::LineRenderer;
using engine::Vec3;
using engine::testing::Near;
using PellGameplay::PatternDrawer;
using PellGameplay::PatternMovement;
using PellGameplay::SplineDrawer;

class DrawerTest : public ::testing::Test {
protected:
    DrawerTest() {
        spline = f.MakeSpline({Vec3(0, 0, 0), Vec3(1, 2, 0), Vec3(3, 2, 0), Vec3(4, 0, 0)});
        material = std::make_shared<engine::Material>();
        auto lineRoot = std::make_shared<engine::SceneObject>("AuthoredLine");
        // The multiplier of 0.25 marks the template's own styling, so a test can tell whether a
        // drawer overwrote it.
        lineRoot->AddComponent<LineRenderer>()->m_widthMultiplier = 0.25f;
        lineTemplate = std::make_shared<engine::Template>(lineRoot);
        bareTemplate = std::make_shared<engine::Template>(std::make_shared<engine::SceneObject>("NoLine"));
    }
    // Components are configured while the object is detached. Set-up of the line waits for the
    // first frame, so a test can still change fields on the returned drawer until it calls Step.
    SplineDrawer* MakeDrawer(bool withSpline = true) {
        auto object = f.Detached("Drawer");
        auto* drawer = object->AddComponent<SplineDrawer>();
        if (withSpline) drawer->m_spline = engine::MakeRef(spline);
        drawer->m_lineMat = material;
        drawer->m_lineCurve = engine::Curve::Constant(0.5f);
        f.Attach(object);
        return drawer;
    }
    static int CountChildrenNamed(const engine::SceneObject& o, const std::string& name) {
        int n = 0;
        for (auto& c : o.GetChildren()) n += c->GetName() == name;
        return n;
    }
    motion_test::MotionFixture f;
    PellGameplay::Spline* spline;
    std::shared_ptr<engine::Material> material;
    std::shared_ptr<engine::Template> lineTemplate, bareTemplate;
};

TEST_F(DrawerTest, SplineDrawerMakesItsOwnLineThroughTheSamples) {
    SplineDrawer* drawer = MakeDrawer();
    EXPECT_EQ(drawer->LineRender(), nullptr);  // set up before the first frame, not at creation
    f.Step();
    LineRenderer* line = drawer->LineRender();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetObject().GetName(), "LineRender");
    EXPECT_EQ(line->GetObject().GetParent(), &drawer->GetObject());
    // Positions run from index 0 at parameter 0 to index 100 at parameter 1, hence 101 points for
    // 100 intervals.
    ASSERT_EQ(line->GetPositionCount(), 101);
    EXPECT_EQ(line->GetPosition(0), spline->GetPoint(0.f));
    EXPECT_TRUE(Near(line->GetPosition(100), Vec3(4, 0, 0)));
    EXPECT_EQ(line->GetSharedMaterial(), material);
    EXPECT_FLOAT_EQ(line->GetWidthAt(0.3f), 0.5f);
}

TEST_F(DrawerTest, SplineDrawerFillsAnAuthoredLineWithoutRestylingIt) {
    SplineDrawer* drawer = MakeDrawer();
    drawer->m_lineRenderTemplate = lineTemplate;
    // Samples lie at i / m_accuracy, so 2.5 gives the parameters 0, 0.4 and 0.8. The next would be
    // 1.2, beyond the end, so the line has three points and stops short of the spline's last
    // control point.
    drawer->m_accuracy = 2.5f;
    f.Step();
    LineRenderer* line = drawer->LineRender();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetObject().GetName(), "AuthoredLine");
    EXPECT_EQ(line->GetPositionCount(), 3);
    EXPECT_TRUE(Near(line->GetPosition(2), spline->GetPoint(0.8f)));
    EXPECT_EQ(line->GetSharedMaterial(), nullptr);
    EXPECT_FLOAT_EQ(line->m_widthMultiplier, 0.25f);
}

TEST_F(DrawerTest, SplineDrawerWithATemplateWithoutLineDrawsNothing) {
    engine::LogCapture log;
    SplineDrawer* drawer = MakeDrawer();
    drawer->m_lineRenderTemplate = bareTemplate;
    drawer->m_updateInRealtime = true;
    f.Step(5);  // physics steps have nothing to write to
    EXPECT_EQ(drawer->LineRender(), nullptr);
    // The template is still copied, and its lack of a line does not lead to a fallback LineRender
    // child.
    EXPECT_EQ(CountChildrenNamed(drawer->GetObject(), "NoLine"), 1);
    EXPECT_EQ(CountChildrenNamed(drawer->GetObject(), "LineRender"), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 0);
}

TEST_F(DrawerTest, SplineDrawerWithoutASplineLogsAndStaysInert) {
    engine::LogCapture log;
    SplineDrawer* drawer = MakeDrawer(false);
    // With realtime updates on, a drawer that retried would log again during the five frames; a
    // single entry shows that it gave up.
    drawer->m_updateInRealtime = true;
    f.Step(5);
    ASSERT_EQ(log.Count(engine::LogLevel::ERROR), 1);
    EXPECT_EQ(log.Entries()[0].text, "Spline is null");
    EXPECT_EQ(log.Entries()[0].context, "Drawer");
    EXPECT_EQ(drawer->LineRender(), nullptr);
    EXPECT_TRUE(drawer->GetObject().GetChildren().empty());
}

TEST_F(DrawerTest, RealtimeDrawersFollowEditsOnEachPhysicsStep) {
    for (bool realtime : {false, true}) {
        SCOPED_TRACE(realtime);
        SplineDrawer* drawer = MakeDrawer();
        drawer->m_updateInRealtime = realtime;
        f.Step();
        // The edit comes after the first frame has drawn the line, so only a drawer that samples
        // again can show the new end point.
        spline->SetControlPoint(3, Vec3(4, 5, 0));
        f.Step(3);  // at least one physics step of 0.02 s
        Vec3 last = drawer->LineRender()->GetPosition(100);
        EXPECT_TRUE(Near(last, realtime ? Vec3(4, 5, 0) : Vec3(4, 0, 0)));
        // Both passes share the fixture's spline, so the end point is restored for the next one.
        spline->SetControlPoint(3, Vec3(4, 0, 0));
    }
}

TEST_F(DrawerTest, RefusedAccuracyIsLoggedOnce) {
    engine::LogCapture log;
    SplineDrawer* drawer = MakeDrawer();
    // Sampling in steps of 1 / m_accuracy would need about a billion points. The drawer refuses
    // and leaves the line empty, and the ten realtime frames do not repeat the error.
    drawer->m_accuracy = 1e9f;
    drawer->m_updateInRealtime = true;
    f.Step(10);
    EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "m_accuracy"));
    EXPECT_EQ(drawer->LineRender()->GetPositionCount(), 0);
}

TEST_F(DrawerTest, PatternDrawerDrawsEachPositionMovement) {
    auto object = f.Detached("Patterned");
    auto* a = object->AddComponent<PatternMovement>();
    a->m_type = PatternMovement::TYPE::POSITION;
    a->m_initial = Vec3(1, 2, 3);
    a->m_end = Vec3(4, 5, 6);
    // The rotation movement sits between two position movements to show that it is skipped and
    // that the lines keep component order.
    object->AddComponent<PatternMovement>()->m_type = PatternMovement::TYPE::ROTATION;
    object->AddComponent<PatternMovement>()->m_type = PatternMovement::TYPE::POSITION;
    auto* drawer = object->AddComponent<PatternDrawer>();
    drawer->m_lineMat = material;
    f.Attach(object);
    f.Step();
    std::vector<LineRenderer*> lines;
    for (auto& child : object->GetChildren()) {
        EXPECT_EQ(child->GetName(), "LineRender");
        lines.push_back(child->GetComponent<LineRenderer>());
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->GetPositions(), (std::vector<Vec3>{Vec3(1, 2, 3), Vec3(4, 5, 6)}));
    // The third movement sets no ends, so its line shows the defaults, from zero to one on each
    // axis.
    EXPECT_EQ(lines[1]->GetPositions(), (std::vector<Vec3>{Vec3(0.f), Vec3(1.f)}));
    EXPECT_EQ(lines[0]->GetSharedMaterial(), material);
}

TEST_F(DrawerTest, PatternDrawerTemplatesAndTheMovementItNeeds) {
    // A template copy without a line renderer draws nothing and gets no fallback line.
    auto bare = f.Detached("Bare");
    bare->AddComponent<PatternMovement>()->m_type = PatternMovement::TYPE::POSITION;
    bare->AddComponent<PatternDrawer>()->m_lineRenderTemplate = bareTemplate;
    // An authored line is filled with the two ends.
    auto authored = f.Detached("Authored");
    auto* m = authored->AddComponent<PatternMovement>();
    m->m_type = PatternMovement::TYPE::POSITION;
    m->m_end = Vec3(0, 3, 0);
    authored->AddComponent<PatternDrawer>()->m_lineRenderTemplate = lineTemplate;
    // A drawer alone brings its movement along.
    auto alone = f.Detached("Alone");
    alone->AddComponent<PatternDrawer>();
    f.Attach(bare);
    f.Attach(authored);
    f.Attach(alone);
    f.Step();
    EXPECT_EQ(CountChildrenNamed(*bare, "NoLine"), 1);
    EXPECT_EQ(CountChildrenNamed(*bare, "LineRender"), 0);
    ASSERT_EQ(authored->GetChildren().size(), 1u);
    // m_initial was left at its default of zero, which gives the first end.
    EXPECT_EQ(authored->GetChildren()[0]->GetComponent<LineRenderer>()->GetPositions(),
              (std::vector<Vec3>{Vec3(0.f), Vec3(0, 3, 0)}));
    EXPECT_NE(alone->GetComponent<PatternMovement>(), nullptr);
    EXPECT_TRUE(alone->GetChildren().empty());  // a DELAY movement is not drawn
}

}  // namespace
