/*
 * Tests a chain of cubic Bezier curves: the single-curve formulas, evaluation over the whole
 * chain, world space conversion, editing of handles and anchors, and measuring by sampling. A
 * chain of n curves has 3n + 1 control points, with an anchor at each third index and a handle on
 * either side of an inner anchor. Splines come from the fixture's MakeSpline as raw pointers that
 * the tests do not delete. Straight chains with evenly spaced points keep position linear in the
 * local parameter, so expected values can be worked out by hand. Handle editing runs as a table of
 * cases through one shared body that compares the whole chain.
 */
#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/toolkit/motion/MotionTestSupport.h"
#include "toolkit/motion/Spline.h"

namespace {

using engine::Vec3;
using engine::testing::Near;
using motion_test::Mode;
using PellGameplay::Spline;

// gtest constructs a new SplineTest for each test, so the fixture f and the splines made through
// it are not shared between tests.
class SplineTest : public ::testing::Test {
protected:
    motion_test::MotionFixture f;
    // Evenly spaced points on a line turn the cubic into x = 1 + 3t, so t = 0.5 gives 2.5 and the
    // length is 3. Reset and InitSpline are expected to produce the same four points.
    Spline* DefaultChain() {
        Spline* s = f.MakeSpline({Vec3(1, 0, 0), Vec3(2, 0, 0), Vec3(3, 0, 0), Vec3(4, 0, 0)});
        return s;
    }
};

// --- Cubic forms -------------------------------------------------------------------------------

struct CubicCase {
    float t;
    Vec3 point;
    Vec3 derivative;
};

// The expected values are the Bernstein weights written out. At t = 0.25 the point weights are
// 0.75^3 = 0.421875, 3 * 0.25 * 0.75^2 = 0.421875, 3 * 0.25^2 * 0.75 = 0.140625 and 0.25^3 =
// 0.015625, which add up to 1. The derivative weighs the three differences by 3 * 0.5625, 6 *
// 0.1875 and 3 * 0.0625.
TEST(SplineCubicForms, PositionAndDerivativeTable) {
    const Vec3 p0(0, 0, 0), p1(1, 2, 0), p2(3, 2, 1), p3(4, 0, 2);
    const CubicCase cases[] = {
        {0.f, p0, 3.f * (p1 - p0)},
        {1.f, p3, 3.f * (p3 - p2)},
        {0.5f, (p0 + 3.f * p1 + 3.f * p2 + p3) / 8.f, 0.75f * (p1 - p0) + 1.5f * (p2 - p1) + 0.75f * (p3 - p2)},
        {0.25f, 0.421875f * p0 + 0.421875f * p1 + 0.140625f * p2 + 0.015625f * p3,
         3.f * 0.5625f * (p1 - p0) + 6.f * 0.1875f * (p2 - p1) + 3.f * 0.0625f * (p3 - p2)},
        {-2.f, p0, 3.f * (p1 - p0)},  // clamped to 0
        {7.f, p3, 3.f * (p3 - p2)},   // clamped to 1
    };
    for (const CubicCase& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_TRUE(Near(Spline::GetPoint(p0, p1, p2, p3, c.t), c.point, 1e-5f));
        EXPECT_TRUE(Near(Spline::GetFirstDerivative(p0, p1, p2, p3, c.t), c.derivative, 1e-5f));
    }
}

// --- Default chain -----------------------------------------------------------------------------

TEST_F(SplineTest, ResetGivesTheDefaultStraightChain) {
    // Starts from two curves off the default line, so anything Reset left of the old chain would
    // show in the counts, the midpoint or the length.
    Spline* s = f.MakeSpline({Vec3(0, 5, 0), Vec3(1, 5, 0), Vec3(2, 7, 0), Vec3(0, 9, 0), Vec3(1, 1, 1), Vec3(2, 2, 2),
                              Vec3(3, 3, 3)});
    s->SetLoop(false);
    s->Reset();
    EXPECT_EQ(s->CurveCount(), 1);
    EXPECT_EQ(s->ControlPointCount(), 4);
    EXPECT_EQ(s->GetControlPointMode(0), Mode::Free);
    EXPECT_EQ(s->GetControlPointMode(3), Mode::Free);
    EXPECT_TRUE(Near(s->GetPoint(0.5f), Vec3(2.5f, 0, 0)));
    EXPECT_NEAR(s->GetLengthApproximately(0.f, 1.f, 100.f), 3.f, 1e-4f);
}

TEST_F(SplineTest, InitSplineOnlyFillsAnEmptyChain) {
    Spline* s = f.MakeSpline({Vec3(0, 0, 0), Vec3(0, 1, 0), Vec3(0, 2, 0), Vec3(0, 3, 0)});
    // The chain already has points, so this call must leave them alone; the anchor at y = 3 proves
    // it, since the default chain has y = 0 throughout.
    s->InitSpline();
    EXPECT_TRUE(Near(s->GetControlPoint(3), Vec3(0, 3, 0)));
    s->SetPoints({});
    s->InitSpline();
    EXPECT_EQ(s->ControlPointCount(), 4);
    EXPECT_TRUE(Near(s->GetControlPoint(0), Vec3(1, 0, 0)));
    EXPECT_TRUE(Near(s->GetControlPoint(3), Vec3(4, 0, 0)));
}

TEST_F(SplineTest, EndsOfTheParameterRangeGiveTheEndAnchors) {
    for (bool distributed : {false, true}) {
        SCOPED_TRACE(distributed);
        // The arguments after the points are the modes, the loop flag and the switch for
        // distributed evaluation.
        Spline* s = f.MakeSpline({Vec3(0, 0, 0), Vec3(1, 3, 0), Vec3(2, -1, 0), Vec3(3, 0, 0), Vec3(4, 2, 1),
                                  Vec3(5, 5, 0), Vec3(6, 1, 2)},
                                 {}, false, distributed);
        // Compared exactly, without a tolerance: from t = 1 on, the result must be the stored last
        // anchor itself and not a sum of weighted points that may be off by rounding.
        EXPECT_EQ(s->GetPoint(1.f), Vec3(6, 1, 2));
        EXPECT_EQ(s->GetPoint(1.5f), Vec3(6, 1, 2));
        EXPECT_TRUE(Near(s->GetPoint(-0.5f), Vec3(0, 0, 0)));
        EXPECT_TRUE(Near(s->GetPoint(0.f), Vec3(0, 0, 0)));
    }
}

// --- Distributed evaluation --------------------------------------------------------------------

TEST_F(SplineTest, DistributedEvaluationSharesTByLength) {
    // Curves of length 1 and 3: shares 1/4 and 3/4, so distributed t maps to 4 t along x.
    Spline* plain = f.MakeSpline(motion_test::MotionFixture::StraightChain({1.f, 3.f}));
    Spline* shared = f.MakeSpline(motion_test::MotionFixture::StraightChain({1.f, 3.f}), {}, false, true);
    // An assertion rather than an expectation, because the next two lines index into the vector.
    ASSERT_EQ(shared->SegmentDistribution().size(), 2u);
    EXPECT_NEAR(shared->SegmentDistribution()[0], 0.25f, 1e-3f);
    EXPECT_NEAR(shared->SegmentDistribution()[1], 0.75f, 1e-3f);
    struct Row {
        float t, plainX, sharedX;
    };
    // Worked for t = 0.9: plain evaluation gives u = 0.9 * 2 = 1.8, which is 0.8 along the second
    // curve, so x = 1 + 0.8 * 3 = 3.4. With shares it is (0.9 - 0.25) / 0.75 = 0.8667 along that
    // curve, so x = 1 + 2.6 = 3.6.
    const Row rows[] = {{0.f, 0.f, 0.f},     {0.125f, 0.25f, 0.5f}, {0.25f, 0.5f, 1.f},
                        {0.5f, 1.f, 2.f},    {0.75f, 2.5f, 3.f},    {0.9f, 3.4f, 3.6f}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.t);
        EXPECT_TRUE(Near(plain->GetPoint(r.t), Vec3(r.plainX, 0, 0), 1e-4f));
        // The tolerance is wider than for plain evaluation because the shares are measured values,
        // checked above only to 1e-3.
        EXPECT_TRUE(Near(shared->GetPoint(r.t), Vec3(r.sharedX, 0, 0), 5e-3f));
        // Internal evaluation ignores the component's own switch.
        EXPECT_TRUE(Near(shared->GetPointInternal(r.t, false), Vec3(r.plainX, 0, 0), 1e-4f));
    }
}

TEST_F(SplineTest, ParametersJustBelowOneStayOnTheLastCurve) {
    // Shares measured by chords need not add up to 1, and u * n can round up to n: neither may
    // step past the last curve.
    Spline* curved = f.MakeSpline({Vec3(0, 0, 0), Vec3(1, 3, 0), Vec3(2, -1, 0), Vec3(3, 0, 0), Vec3(4, 2, 1),
                                   Vec3(5, 5, 0), Vec3(6, 1, 2), Vec3(7, 0, 0), Vec3(8, 1, 0), Vec3(9, 0, 4)},
                                  {}, false, true);
    Spline* straight = f.MakeSpline(motion_test::MotionFixture::StraightChain(std::vector<float>(20, 0.7f)), {},
                                    false, true);
    // Straight chains whose measured shares add up to a little less than 1 (float error) are
    // common; take the first of a pinned sequence.
    Spline* shortShares = nullptr;
    // The standard fixes the output of mt19937 for a given seed, and the plain modulo avoids the
    // distribution classes, whose results differ between libraries. The same chains are therefore
    // tried on each platform.
    std::mt19937 rng(1);
    for (int trial = 0; trial < 200 && !shortShares; ++trial) {
        std::vector<float> lengths;
        // Gives chains of 2 to 6 curves, each between 0.01 and just under 5.01 long; the 0.01
        // keeps a curve from having zero length.
        for (int i = 0; i < 2 + trial % 5; ++i) lengths.push_back(0.01f + 5.f * static_cast<float>(rng() % 10000) / 10000.f);
        Spline* s = f.MakeSpline(motion_test::MotionFixture::StraightChain(lengths), {}, false, true);
        float sum = 0.f;
        for (float share : s->SegmentDistribution()) sum += share;
        if (sum < 1.f) shortShares = s;
    }
    // Without this check, a change in how shares are measured could leave the case untested, or
    // hand a null pointer to the loop below.
    ASSERT_NE(shortShares, nullptr);
    for (Spline* s : {curved, straight, shortShares}) {
        const int count = s->ControlPointCount();
        const Vec3 end = s->GetControlPoint(count - 1);
        // A point of the last curve lies inside the box of that curve's control points.
        Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        // The last curve owns the final four control points, from its start anchor at count - 4 to
        // the end anchor. A Bezier point is a weighted mean of its control points, so it cannot
        // leave their box by more than rounding.
        for (int i = count - 4; i < count; ++i) {
            lo = glm::min(lo, s->GetControlPoint(i));
            hi = glm::max(hi, s->GetControlPoint(i));
        }
        float t = 1.f;
        for (int i = 0; i < 2000; ++i) {
            // Walks down through 2000 neighbouring floats. Just below 1 they are about 6e-8 apart,
            // so t stays above 0.9998 and on the last curve of even the 20-curve chain.
            t = std::nextafter(t, 0.f);
            for (bool distributed : {false, true}) {
                Vec3 p = s->GetPointInternal(t, distributed);
                ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << t;
                ASSERT_TRUE(glm::all(glm::greaterThanEqual(p, lo - 1e-4f)) && glm::all(glm::lessThanEqual(p, hi + 1e-4f)))
                    << t << (distributed ? " distributed" : "");
                // Only plain evaluation is sure to finish close to the end anchor. With shares
                // that do not add up to 1, the local parameter near t = 1 may stop short, so the
                // box is the only bound for that case.
                if (!distributed) {
                    ASSERT_LT(glm::distance(p, end), 0.01f) << t;
                }
            }
        }
        // Equal straight curves share t evenly: distributed evaluation ends at the end too.
        if (s == straight) {
            EXPECT_LT(glm::distance(s->GetPointInternal(std::nextafter(1.f, 0.f), true), end), 1e-3f);
        }
    }
}

TEST_F(SplineTest, ReplacedPointsKeepTheOldSharesWithoutReadingPastThem) {
    Spline* s = f.MakeSpline(motion_test::MotionFixture::StraightChain({1.f, 3.f}), {}, false, true);
    // SetPoints does not measure again: the chain now has four curves, but the shares still
    // describe the two old ones. Evaluation has to cope with fewer shares than curves.
    s->SetPoints(motion_test::MotionFixture::StraightChain({1.f, 1.f, 1.f, 1.f}));
    ASSERT_EQ(s->SegmentDistribution().size(), 2u);
    for (int i = 0; i <= 100; ++i) {
        Vec3 p = s->GetPoint(i / 100.f);
        // The new chain runs from x = 0 to 4, so a share or point read from beyond its array would
        // most likely land outside this range.
        EXPECT_TRUE(p.x >= -1e-4f && p.x <= 4.0001f) << i;
    }
    EXPECT_EQ(s->GetPoint(1.f), Vec3(4, 0, 0));
}

// --- World space and velocity ------------------------------------------------------------------

TEST_F(SplineTest, WorldSpaceModeConvertsPointsButNotLengthsOrVelocity) {
    Spline* s = DefaultChain();
    engine::Transform& t = s->GetTransform();
    // The transform scales, then rotates, then moves. The local midpoint (2.5, 0, 0) becomes (5,
    // 0, 0), then (0, 5, 0), then (10, 5, 0).
    t.SetLocalPosition(Vec3(10, 0, 0));
    t.SetLocalEulerAngles(Vec3(0, 0, 90));  // local +x becomes world +y
    t.SetLocalScale(Vec3(2.f));
    EXPECT_TRUE(Near(s->GetPoint(0.5f), Vec3(2.5f, 0, 0)));  // local mode: as stored
    s->SetInWorldSpace(true);
    EXPECT_TRUE(Near(s->GetPoint(0.5f), Vec3(10, 5, 0), 1e-4f));
    // Still 3 and not 6: the length is measured on the stored local points, so the scale of 2 has
    // no effect on it.
    EXPECT_NEAR(s->GetLengthApproximately(0, 1, 100), 3.f, 1e-4f);
    // Setting takes a world position and stores it locally.
    s->SetControlPoint(2, Vec3(10, 8, 2));
    // The way back undoes the steps in reverse: (10, 8, 2) less the position is (0, 8, 2), turned
    // back is (8, 0, 2), and halved is (4, 0, 1).
    EXPECT_TRUE(Near(s->GetControlPoint(2), Vec3(4, 0, 1), 1e-4f));
    // The velocity is the local derivative minus the object's local position.
    EXPECT_TRUE(Near(s->GetVelocity(0.f), Vec3(3, 0, 0) - Vec3(10, 0, 0)));
}

// The object stays at its parent's origin here, so the local position that GetVelocity subtracts
// is zero and the bare derivative remains.
TEST_F(SplineTest, VelocityAtTheParentsOriginIsThePlainDerivative) {
    const Vec3 p[] = {Vec3(0, 0, 0), Vec3(1, 2, 0), Vec3(3, 2, 1), Vec3(4, 0, 2), Vec3(5, -2, 3), Vec3(7, -1, 1),
                      Vec3(8, 0, 0)};
    Spline* s = f.MakeSpline({p[0], p[1], p[2], p[3], p[4], p[5], p[6]}, {}, false, true);
    for (float t : {0.f, 0.2f, 0.5f, 0.8f, 1.f, 1.4f}) {
        SCOPED_TRACE(t);
        // Rebuilds the plain mapping of t by hand. For t = 0.8, u = 1.6 selects curve 1 at 0.6.
        // For t = 1, u = 2 would select a third curve, so the index is held at 1 and the local
        // parameter becomes 1.
        float u = std::min(t, 1.f) * 2.f;
        int curve = std::min(static_cast<int>(u), 1);
        Vec3 expected = Spline::GetFirstDerivative(p[3 * curve], p[3 * curve + 1], p[3 * curve + 2], p[3 * curve + 3],
                                                   u - static_cast<float>(curve));
        // Never distributed, whatever the component's switch says.
        EXPECT_TRUE(Near(s->GetVelocity(t), expected, 1e-4f));
    }
}

// --- Editing -----------------------------------------------------------------------------------

// Two curves; for closed chains the last point repeats the first.
std::vector<Vec3> TwoCurves(bool closed) {
    return {Vec3(0, 0, 0), Vec3(1, 1, 0), Vec3(2, 1, 0), Vec3(3, 0, 0),
            Vec3(4, -2, 0), Vec3(5, -1, 0), closed ? Vec3(0, 0, 0) : Vec3(6, 0, 0)};
}

struct EditCase {
    const char* name;
    bool closed;
    int modeIndex;  // a point whose mode entry is set first
    Mode mode;
    int edited;
    Vec3 value;
    std::vector<std::pair<int, Vec3>> moved;  // points expected to change besides the edited one
};

// gtest finds this overload when it prints a parameter, so a failing case shows its name and not a
// dump of the struct's bytes.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class SplineEditTest : public SplineTest, public ::testing::WithParamInterface<EditCase> {};

// Only the edited point and those listed in moved may differ from the snapshot. Comparing the
// whole chain also catches a handle that moved when it should have stayed.
TEST_P(SplineEditTest, HandlesFollowTheirJointsMode) {
    const EditCase& c = GetParam();
    Spline* s = f.MakeSpline(TwoCurves(c.closed), {}, c.closed);
    s->SetControlPointMode(c.modeIndex, c.mode);
    // Taken after the mode is set, so a handle moved by the mode change itself is not counted as
    // an effect of the edit.
    std::vector<Vec3> before = s->Points();
    s->SetControlPoint(c.edited, c.value);
    std::vector<Vec3> expected = before;
    expected[c.edited] = c.value;
    for (auto& [index, value] : c.moved) expected[index] = value;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(Near(s->GetControlPoint(static_cast<int>(i)), expected[i], 1e-4f)) << "point " << i;
}

// Lengths for the Aligned cases, where the opposite handle turns but keeps its own distance from
// the anchor. Handle 4 at offset (1, -3) has length sqrt(10) and handle 2 lies sqrt(2) away, so it
// lands at (-1, 3) * sqrt(2) / sqrt(10) = (-1, 3) / R5. On the closed chain handle 5 lies R26 from
// anchor 0, and the edited offset (1, 2) has length R5.
const float R5 = std::sqrt(5.f), R26 = std::sqrt(26.f);
// The case name becomes part of the test name, so names must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Modes, SplineEditTest,
    ::testing::Values(
        // The joint at anchor 3: the opposite handle (2) follows handle 4.
        EditCase{"OpenFree", false, 3, Mode::Free, 4, Vec3(4, -3, 0), {}},
        EditCase{"OpenMirrored", false, 3, Mode::Mirrored, 4, Vec3(4, -3, 0), {{2, Vec3(2, 3, 0)}}},
        EditCase{"OpenAligned", false, 3, Mode::Aligned, 4, Vec3(4, -3, 0), {{2, Vec3(3 - 1 / R5, 3 / R5, 0)}}},
        EditCase{"ClosedFree", true, 3, Mode::Free, 4, Vec3(4, -3, 0), {}},
        EditCase{"ClosedMirrored", true, 3, Mode::Mirrored, 4, Vec3(4, -3, 0), {{2, Vec3(2, 3, 0)}}},
        EditCase{"ClosedAligned", true, 3, Mode::Aligned, 4, Vec3(4, -3, 0), {{2, Vec3(3 - 1 / R5, 3 / R5, 0)}}},
        // The ends of an open chain never move another handle.
        EditCase{"OpenFirstMirrored", false, 0, Mode::Mirrored, 1, Vec3(1, 2, 0), {}},
        EditCase{"OpenFirstAligned", false, 0, Mode::Aligned, 1, Vec3(1, 2, 0), {}},
        EditCase{"OpenLastMirrored", false, 6, Mode::Mirrored, 5, Vec3(5, 0, 0), {}},
        EditCase{"OpenLastAligned", false, 6, Mode::Aligned, 5, Vec3(5, 0, 0), {}},
        EditCase{"OpenFirstAnchorMirrored", false, 0, Mode::Mirrored, 0, Vec3(0, 1, 0), {{1, Vec3(1, 2, 0)}}},
        // On a closed chain the first joint wraps: handle count-2 follows handle 1.
        EditCase{"ClosedFirstFree", true, 0, Mode::Free, 1, Vec3(1, 2, 0), {}},
        EditCase{"ClosedFirstMirrored", true, 0, Mode::Mirrored, 1, Vec3(1, 2, 0), {{5, Vec3(-1, -2, 0)}}},
        EditCase{"ClosedFirstAligned", true, 0, Mode::Aligned, 1, Vec3(1, 2, 0),
                 {{5, Vec3(-1, -2, 0) / R5 * R26}}},
        // Moving an anchor drags its handles along; on a closed chain anchor 0 moves the last point too.
        EditCase{"OpenAnchorDrag", false, 3, Mode::Free, 3, Vec3(3, 2, 1), {{2, Vec3(2, 3, 1)}, {4, Vec3(4, 0, 1)}}},
        EditCase{"ClosedFirstAnchorDrag", true, 0, Mode::Free, 0, Vec3(1, 1, 0),
                 {{1, Vec3(2, 2, 0)}, {5, Vec3(6, 0, 0)}, {6, Vec3(1, 1, 0)}}},
        EditCase{"ClosedLastAnchorDrag", true, 0, Mode::Free, 6, Vec3(1, 1, 0),
                 {{0, Vec3(1, 1, 0)}, {1, Vec3(2, 2, 0)}, {5, Vec3(6, 0, 0)}}}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// A mode entry serves an anchor and its handles. With seven points, 0 and 1 use the first entry
// and 5 and 6 the last; closing the chain ties these two together, whichever end is set.
TEST_F(SplineTest, ModeOfAClosedChainsEndsIsShared) {
    Spline* s = f.MakeSpline(TwoCurves(true), {}, true);
    s->SetControlPointMode(6, Mode::Mirrored);
    EXPECT_EQ(s->GetControlPointMode(0), Mode::Mirrored);
    s->SetControlPointMode(1, Mode::Aligned);
    EXPECT_EQ(s->GetControlPointMode(5), Mode::Aligned);
    // Points 2, 3 and 4 share the middle entry.
    s->SetControlPointMode(2, Mode::Mirrored);
    EXPECT_EQ(s->GetControlPointMode(4), Mode::Mirrored);
    // Setting the middle entry must leave the joined ends as they were.
    EXPECT_EQ(s->GetControlPointMode(1), Mode::Aligned);
}

TEST_F(SplineTest, ClosingTheChainJoinsItsEnds) {
    Spline* s = f.MakeSpline(TwoCurves(false), {Mode::Mirrored, Mode::Free, Mode::Free});
    s->SetLoop(true);
    EXPECT_TRUE(s->Loop());
    // The last point takes over the position and mode of the first. Handle 5 is not dragged along:
    // it stays at (5, -1, 0), and handle 1 gives way to it.
    EXPECT_EQ(s->GetControlPoint(6), Vec3(0, 0, 0));
    EXPECT_EQ(s->GetControlPointMode(6), Mode::Mirrored);
    // EnforceMode(0): handle 1 mirrors handle count-2 through anchor 0.
    EXPECT_TRUE(Near(s->GetControlPoint(1), Vec3(-5, 1, 0)));
    EXPECT_TRUE(Near(s->GetControlPoint(5), Vec3(5, -1, 0)));
    // Opening the chain only clears the flag; the handle moved by closing does not go back.
    s->SetLoop(false);
    EXPECT_FALSE(s->Loop());
    EXPECT_TRUE(Near(s->GetControlPoint(1), Vec3(-5, 1, 0)));
}

TEST_F(SplineTest, AddPointAtIndexSplitsACurve) {
    Spline* s = DefaultChain();
    // With one curve only index 1 is accepted. The other values must leave the chain untouched,
    // since each would insert outside a curve.
    for (int k : {0, 2, 5, -1}) {
        s->AddPointAtIndex(k);
        EXPECT_EQ(s->ControlPointCount(), 4) << k;
    }
    s->AddPointAtIndex(1);
    // The new anchor is the midpoint of anchors 1 and 4, x = 2.5, with handles at 1.5 and 3.5. The
    // three points go in between the old handles 2 and 3, which keep their places beside the outer
    // anchors, so x does not rise steadily along the list.
    const std::vector<Vec3> expected{Vec3(1, 0, 0),   Vec3(2, 0, 0),   Vec3(1.5f, 0, 0), Vec3(2.5f, 0, 0),
                                     Vec3(3.5f, 0, 0), Vec3(3, 0, 0), Vec3(4, 0, 0)};
    EXPECT_EQ(s->Points(), expected);
    EXPECT_EQ(s->CurveCount(), 2);
    EXPECT_EQ(s->GetControlPointMode(6), Mode::Free);  // a third entry exists
}

TEST_F(SplineTest, AddPointAtIndexOnAClosedChainKeepsItClosed) {
    Spline* s = f.MakeSpline(TwoCurves(true), {Mode::Mirrored, Mode::Free, Mode::Mirrored}, true);
    // Splits the second curve. Three points go in at index 5, so the old handle 5 becomes 8 and
    // the closing anchor 6 becomes 9.
    s->AddPointAtIndex(2);
    ASSERT_EQ(s->ControlPointCount(), 10);
    // The new anchor sits between anchors 3 and 6 with handles one unit either side along x.
    EXPECT_TRUE(Near(s->GetControlPoint(6), Vec3(1.5f, 0, 0)));
    EXPECT_TRUE(Near(s->GetControlPoint(5), Vec3(0.5f, 0, 0)));
    EXPECT_TRUE(Near(s->GetControlPoint(7), Vec3(2.5f, 0, 0)));
    EXPECT_EQ(s->GetControlPoint(9), s->GetControlPoint(0));
    EXPECT_EQ(s->GetControlPointMode(9), Mode::Mirrored);
    // EnforceMode(0) on the closed chain: handle 1 mirrors handle 8 through anchor 0.
    EXPECT_TRUE(Near(s->GetControlPoint(1), -s->GetControlPoint(8)));
}

// --- Measuring ---------------------------------------------------------------------------------

TEST(SplineMeasure, AccuracyToStepSizeTable) {
    // The step is 1 / accuracy with the accuracy held between 5 and 1000, so zero and negative
    // values give 0.2 instead of a division by zero or a step backwards.
    const std::pair<float, float> rows[] = {{0.f, 0.2f},   {-5.f, 0.2f},   {3.f, 0.2f},     {5.f, 0.2f},
                                            {10.f, 0.1f},  {100.f, 0.01f}, {1000.f, 0.001f}, {5000.f, 0.001f}};
    for (auto [accuracy, step] : rows) EXPECT_FLOAT_EQ(Spline::AccuracyToStepSize(accuracy), step) << accuracy;
}

TEST_F(SplineTest, LengthsOfPartsAndSwappedBounds) {
    Spline* s = f.MakeSpline(motion_test::MotionFixture::StraightChain({1.f, 3.f}), {}, false, true);
    EXPECT_NEAR(s->GetLengthApproximately(0.f, 1.f, 100.f), 4.f, 1e-4f);
    // With shares, t = 0.5 would lie at x = 2 and leave a length of 2; the plain mapping puts it
    // at the joint, x = 1.
    EXPECT_NEAR(s->GetLengthApproximately(0.5f, 1.f, 100.f), 3.f, 1e-4f);  // never distributed
    // Accuracy 3 means steps of 0.2, which do not divide the range of 0.5 evenly. The full length
    // of 3 comes out only if the shorter last step is counted too.
    EXPECT_NEAR(s->GetLengthApproximately(1.f, 0.5f, 3.f), 3.f, 1e-4f);
    EXPECT_NEAR(s->GetLengthApproximately(-1.f, 2.f, 0.f), 4.f, 1e-4f);
    EXPECT_FLOAT_EQ(s->GetLengthApproximately(0.3f, 0.3f, 100.f), 0.f);
    // A quarter circle of radius 1 (handles at the usual 0.5523 of the radius): finer is closer to pi/2.
    Spline* arc = f.MakeSpline({Vec3(1, 0, 0), Vec3(1, 0.5523f, 0), Vec3(0.5523f, 1, 0), Vec3(0, 1, 0)});
    float coarse = arc->GetLengthApproximately(0, 1, 5);
    float fine = arc->GetLengthApproximately(0, 1, 1000);
    // The length is a sum of chords, and a chord is shorter than its arc, so coarse steps
    // underestimate.
    EXPECT_LT(coarse, fine);
    EXPECT_NEAR(fine, 1.5708f, 2e-3f);
}

TEST_F(SplineTest, FindClosestPointSamplesBelowOne) {
    Spline* s = DefaultChain();
    float t = 0.f;
    // Accuracy 0 samples 0, 0.2, 0.4, 0.6 and 0.8: beyond the end the nearest is 0.8, never 1.
    Vec3 p = s->FindClosestPoint(Vec3(9, 0, 0), t, 0.f);
    EXPECT_FLOAT_EQ(t, 0.8f);
    EXPECT_TRUE(Near(p, Vec3(3.4f, 0, 0)));
    p = s->FindClosestPoint(Vec3(1.7f, 1, 0), t, -3.f);
    // The samples lie at x = 1, 1.6, 2.2, 2.8 and 3.4, and 1.6 is the nearest to 1.7.
    EXPECT_FLOAT_EQ(t, 0.2f);
    p = s->FindClosestPoint(Vec3(2.2f, 0, 0), t, 1000.f);
    EXPECT_NEAR(t, 0.4f, 1e-3f);
    EXPECT_TRUE(Near(p, Vec3(2.2f, 0, 0), 5e-3f));
}

TEST_F(SplineTest, FindClosestPointReportsTheSmallestOfEqualDistances) {
    // Every sample of a chain collapsed onto the origin is exactly as near as any other.
    Spline* s = f.MakeSpline({Vec3(0.f), Vec3(0.f), Vec3(0.f), Vec3(0.f)});
    // Starts outside the valid range, so the test fails if the search does not write its result.
    float t = 5.f;
    EXPECT_EQ(s->FindClosestPoint(Vec3(1, 2, 2), t, 100.f), Vec3(0.f));
    EXPECT_FLOAT_EQ(t, 0.f);
}

TEST_F(SplineTest, FindClosestPointInWorldSpaceAndWithShares) {
    Spline* s = f.MakeSpline(motion_test::MotionFixture::StraightChain({1.f, 3.f}), {}, false, true);
    s->GetTransform().SetLocalPosition(Vec3(0, 10, 0));
    s->SetInWorldSpace(true);
    float t = 0.f;
    Vec3 p = s->FindClosestPoint(Vec3(2, 10, 0), t, 1000.f);
    EXPECT_TRUE(Near(p, Vec3(2, 10, 0), 1e-2f));
    // The first curve takes a share of 0.25, and x = 2 is a third of the way along the second:
    // 0.25 + 0.75 / 3 = 0.5. Without shares it would be about 0.667.
    EXPECT_NEAR(t, 0.5f, 2e-3f);  // with the shares, half-way is x = 2
}

TEST_F(SplineTest, TooFewPointsAreReportedAndEvaluateSafely) {
    // Must exist before MakeSpline, since the error about the points is logged while the spline is
    // being set up.
    engine::LogCapture log;
    Spline* s = f.MakeSpline({Vec3(1, 2, 3), Vec3(4, 5, 6)}, {Mode::Free});
    EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "m_points"));
    EXPECT_EQ(s->GetPoint(0.5f), Vec3(1, 2, 3));
    EXPECT_EQ(s->GetVelocity(0.5f), Vec3(0.f));
    float t = 0.f;
    // The result is not checked; the call only has to return on a chain without a full curve.
    s->FindClosestPoint(Vec3(0.f), t, 10.f);
    EXPECT_EQ(s->CurveCount(), 0);
    s->SetControlPoint(7, Vec3(0.f));
    EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "outside m_points"));
}

}  // namespace
