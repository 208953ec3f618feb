/*
 * Drives PatternMovement and Pattern frame by frame and compares positions, timers and playing
 * states with values worked out by hand. AddMove fills in a movement on a detached object, Attach
 * puts that object in the world, and Step advances time by a chosen dt. PatternTest covers single
 * movements; PatternSequenceTest builds on it to check how a Pattern hands play, and the time left
 * over, from one movement to the next. Where a test starts play by hand, it runs one Step first,
 * so the frame in which things start by themselves is already past.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/toolkit/motion/MotionTestSupport.h"
#include "toolkit/motion/Pattern.h"
#include "toolkit/motion/PatternDrawer.h"
#include "toolkit/motion/PatternMovement.h"

namespace {

using engine::Vec3;
using engine::testing::Near;
using PellGameplay::Pattern;
using PellGameplay::PatternMovement;
using TYPE = PatternMovement::TYPE;

class PatternTest : public ::testing::Test {
protected:
    motion_test::MotionFixture f;

    // A position movement from (0,0,0) to (1,0,0) with linear easing, on a new detached object.
    static PatternMovement* AddMove(engine::SceneObject& object, float duration, TYPE type = TYPE::POSITION) {
        auto* m = object.AddComponent<PatternMovement>();
        m->m_type = type;
        m->m_initial = Vec3(0.f);
        m->m_end = Vec3(1, 0, 0);
        m->m_duration = duration;
        // The easing runs straight from (0,0) to (1,1), so x equals the fraction of the pass that
        // is done: 0.25 s into a 1 s pass gives x = 0.25.
        m->m_curve = engine::Curve::Linear(0, 0, 1, 1);
        return m;
    }
    // Steps frames of `dt` and records the moved object's x after each.
    std::vector<float> Run(engine::SceneObject& object, int frames, float dt) {
        // Positions are read after the step, so the first entry already includes one dt and the
        // starting position is not in the list.
        std::vector<float> xs;
        for (int i = 0; i < frames; ++i) {
            f.Step(1, dt);
            xs.push_back(object.GetTransform().GetLocalPosition().x);
        }
        return xs;
    }
    static void ExpectSequence(const std::vector<float>& actual, const std::vector<float>& expected) {
        // A size mismatch leaves this helper before the loop can index past the shorter list. It
        // does not end the calling test, whose later checks still run.
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "frame " << i;
    }
};

// --- One movement ------------------------------------------------------------------------------

TEST_F(PatternTest, InitialTimeStartsMidPassAndWrapsWithoutCap) {
    auto object = f.Detached("Mover");
    PatternMovement* m = AddMove(*object, 1.f);
    m->m_initialTime = 0.25f;
    f.Attach(object);
    f.Step();
    // No real leftover is negative, so -1 would show that the callback never ran.
    float leftover = -1.f;
    m->Play([&](float left) { leftover = left; }, 0.f, 1.f);
    // 0.25 -> 0.55, 0.85, then past the end of the range 0.15 and the last frame 0.45 (no cap at 0.25).
    ExpectSequence(Run(*object, 4, 0.3f), {0.55f, 0.85f, 0.15f, 0.45f});
    EXPECT_FALSE(m->IsActive());
    // The pass ends once a full second has been played, which is when the wrapped time is back at
    // 0.25. Four frames played 1.2 s, so 0.45 - 0.25 = 0.2 s is left for the callback.
    EXPECT_NEAR(leftover, 0.2f, 1e-4f);
}

TEST_F(PatternTest, PassWithoutInitialTimeEndsOnTheEndValueAndCarriesTheOvershoot) {
    auto object = f.Detached("Mover");
    PatternMovement* m = AddMove(*object, 1.f);
    // One loop means one repeat after the first pass, so two passes in all.
    m->SetLoops(1);
    f.Attach(object);
    f.Step();
    int calls = 0;
    m->Play([&](float) { ++calls; }, 0.f, 1.f);
    // The fourth frame reaches 1.2 s: capped at the end value; the repeat starts 0.2 s in.
    ExpectSequence(Run(*object, 5, 0.3f), {0.3f, 0.6f, 0.9f, 1.f, 0.5f});
    // Five frames are 1.5 s of the 2 s that two passes take. The movement is still playing, and
    // the callback waits for the last pass, not for the end of the first.
    EXPECT_TRUE(m->IsActive());
    EXPECT_EQ(calls, 0);
}

TEST_F(PatternTest, PingPongWithThreeRepeatsGoesThereAndBackTwice) {
    auto object = f.Detached("Mover");
    PatternMovement* m = AddMove(*object, 1.f);
    m->m_pingpong = true;
    // Three repeats make four passes, and with m_pingpong each pass turns round: up, down, up,
    // down.
    m->SetLoops(3);
    f.Attach(object);
    f.Step();
    int calls = 0;
    m->Play([&](float) { ++calls; }, 0.f, 1.f);
    // A pass takes four frames of 0.25 s, so the four passes fill 16 frames. The seventeenth shows
    // that x stays at 0 after the end and that the callback is not called again.
    ExpectSequence(Run(*object, 17, 0.25f), {0.25f, 0.5f, 0.75f, 1.f, 0.75f, 0.5f, 0.25f, 0.f, 0.25f, 0.5f, 0.75f, 1.f,
                                             0.75f, 0.5f, 0.25f, 0.f, 0.f});
    EXPECT_FALSE(m->IsActive());
    EXPECT_EQ(calls, 1);
}

TEST_F(PatternTest, ReversedAndBackwardsPlaySwapTheEnds) {
    struct Row {
        bool reversed, backwards;
        float x;  // after a quarter of the pass
    };
    // The two switches cancel each other. With one of them set, a quarter of the pass gives x = 1
    // - 0.25 = 0.75; with both set it is 0.25 again, as with neither.
    for (Row r : {Row{false, false, 0.25f}, Row{true, false, 0.75f}, Row{false, true, 0.75f}, Row{true, true, 0.25f}}) {
        auto object = f.Detached("Mover");
        PatternMovement* m = AddMove(*object, 1.f);
        m->m_reversed = r.reversed;
        f.Attach(object);
        f.Step();
        if (r.backwards)
            m->PlayBackwards(nullptr, 0.f, 1.f);
        else
            m->Play(nullptr, 0.f, 1.f);
        f.Step(1, 0.25f);
        EXPECT_NEAR(object->GetTransform().GetLocalPosition().x, r.x, 1e-4f) << r.reversed << r.backwards;
    }
}

TEST_F(PatternTest, SpeedMultiplierAndTimeOffsetScaleAndShiftThePass) {
    auto object = f.Detached("Mover");
    PatternMovement* m = AddMove(*object, 2.f);
    f.Attach(object);
    f.Step();
    m->Play(nullptr, 0.5f, 2.f);
    // The offset is in seconds of the movement and is not multiplied by the speed: the timer reads
    // 0.5, not 1, before a frame has run.
    EXPECT_FLOAT_EQ(m->Timer(), 0.5f);
    ExpectSequence(Run(*object, 1, 0.25f), {0.5f});  // 0.5 + 0.25 * 2 = 1 s of 2
}

TEST_F(PatternTest, EasingThatOvershootsStopsAtTheEndValue) {
    auto object = f.Detached("Mover");
    PatternMovement* m = AddMove(*object, 1.f);
    m->m_curve = engine::Curve::Linear(0, 0, 0.5f, 1.5f);  // 1.5 from half-way on
    f.Attach(object);
    f.Step();
    m->Play(nullptr, 0.f, 1.f);
    // The curve climbs by 3 per unit of time, so the first frame gives 0.25 * 3 = 0.75. The second
    // would give 1.5, which is held at 1, so the object never passes m_end.
    ExpectSequence(Run(*object, 4, 0.25f), {0.75f, 1.f, 1.f, 1.f});
}

TEST_F(PatternTest, ZeroDurationAppliesNothingAndEndsInTheFirstFrame) {
    auto object = f.Detached("Mover");
    // This position is neither end of the movement, so a write of either end would be noticed
    // below.
    object->GetTransform().SetLocalPosition(Vec3(5, 5, 5));
    PatternMovement* m = AddMove(*object, 0.f);
    f.Attach(object);
    f.Step();
    float leftover = -1.f;
    m->Play([&](float left) { leftover = left; }, 0.3f, 1.f);
    f.Step(1, 0.25f);
    EXPECT_FALSE(m->IsActive());
    // The 0.3 s offset comes back whole: none of it is used up by a movement without length, and
    // the 0.25 s of the frame is not added to it.
    EXPECT_NEAR(leftover, 0.3f, 1e-6f);
    EXPECT_EQ(object->GetTransform().GetLocalPosition(), Vec3(5, 5, 5));
}

TEST_F(PatternTest, EndlessRepeatsThenStopWithResetReturnsToTheStart) {
    auto object = f.Detached("Mover");
    PatternMovement* m = AddMove(*object, 0.5f);
    m->m_pingpong = true;
    m->m_reversed = true;
    // A loop count of -1 repeats without end, so only Stop can finish this movement.
    m->SetLoops(-1);
    m->m_initial = Vec3(2, 0, 0);
    f.Attach(object);
    f.Step();
    m->Play(nullptr, 0.f, 1.f);
    // 41 frames are 10.25 s, which is twenty passes of 0.5 s and half of the next, so Stop arrives
    // in the middle of a pass.
    f.Step(41, 0.25f);
    EXPECT_TRUE(m->IsActive());
    m->Stop(true);
    EXPECT_FALSE(m->IsActive());
    // The reset goes to m_initial, although a reversed movement begins its first pass at m_end,
    // here (1,0,0).
    EXPECT_EQ(object->GetTransform().GetLocalPosition(), Vec3(2, 0, 0));
    EXPECT_FLOAT_EQ(m->Timer(), 0.f);
}

TEST_F(PatternTest, RotationAndScaleInterpolateComponentWise) {
    auto object = f.Detached("Mover");
    PatternMovement* turn = AddMove(*object, 1.f, TYPE::ROTATION);
    // The angles themselves are blended. As rotations, 0 and 360 degrees are the same, so a blend
    // between the two rotations would not turn the object at all.
    turn->m_end = Vec3(0, 360, 0);
    auto target = f.Detached("Scaled");
    PatternMovement* grow = AddMove(*object, 1.f, TYPE::SCALE);
    grow->m_initial = Vec3(1.f);
    grow->m_end = Vec3(3, 1, 2);
    f.Attach(object);
    f.Attach(target);
    // The target is set after both objects are attached and before Play. Without it the movement
    // would scale its own object, which must stay at 1.
    grow->SetMovementTarget(&target->GetTransform());
    f.Step();
    turn->Play(nullptr, 0.f, 1.f);
    grow->Play(nullptr, 0.f, 1.f);
    f.Step(3, 0.25f);  // three quarters: 270 degrees about y
    EXPECT_TRUE(Near(object->GetTransform().GetLocalRotation(), engine::QuatFromEulerDegrees(Vec3(0, 270, 0))));
    // At three quarters each axis goes its own way: 1 + 0.75 * 2 = 2.5, 1 + 0, and 1 + 0.75 * 1 =
    // 1.75.
    EXPECT_TRUE(Near(target->GetTransform().GetLocalScale(), Vec3(2.5f, 1, 1.75f)));
    EXPECT_EQ(object->GetTransform().GetLocalScale(), Vec3(1.f));  // the target moved, not the owner
    turn->Stop(true);
    EXPECT_TRUE(Near(object->GetTransform().GetLocalRotation(), engine::Quat(1, 0, 0, 0)));
}

TEST_F(PatternTest, SplineMovementRidesTheSplineAndFacesAlongIt) {
    // Evenly spaced points on a line give x = 1 + 3t, so half of the pass is x = 2.5. Starting at
    // 1 rather than 0 lets the test tell the spline's start from an object that was never moved.
    PellGameplay::Spline* spline = f.MakeSpline({Vec3(1, 0, 0), Vec3(2, 0, 0), Vec3(3, 0, 0), Vec3(4, 0, 0)});
    auto object = f.Detached("Rider");
    PatternMovement* m = AddMove(*object, 1.f, TYPE::SPLINE);
    m->m_spline = engine::MakeRef(spline);
    m->SetOrientate(true);
    m->SetRotationDirectionVector(PatternMovement::DirectionVector::UP);
    f.Attach(object);
    f.Step();
    m->Play(nullptr, 0.f, 1.f);
    f.Step(2, 0.25f);
    EXPECT_TRUE(Near(object->GetTransform().GetLocalPosition(), Vec3(2.5f, 0, 0)));
    EXPECT_TRUE(Near(object->GetTransform().Forward(), Vec3(1, 0, 0), 1e-3f));
    // Backwards: 1 - ratio is fed to the curve.
    m->PlayBackwards(nullptr, 0.f, 1.f);
    f.Step(1, 0.25f);
    // A quarter of the pass played backwards is t = 1 - 0.25 = 0.75, so x = 1 + 3 * 0.75 = 3.25.
    EXPECT_TRUE(Near(object->GetTransform().GetLocalPosition(), Vec3(3.25f, 0, 0)));
    m->Stop(true);
    // The reset puts the object at the t = 0 end of the spline, even though the last play was
    // backwards and set out from the other end. The facing goes back to no rotation as well.
    EXPECT_TRUE(Near(object->GetTransform().GetLocalPosition(), Vec3(1, 0, 0)));
    EXPECT_TRUE(Near(object->GetTransform().GetLocalRotation(), engine::Quat(1, 0, 0, 0)));
}

TEST_F(PatternTest, SplineMovementWithoutASplineLogsOnceAndStaysStill) {
    engine::LogCapture log;
    auto object = f.Detached("Rider");
    PatternMovement* m = AddMove(*object, 1.f, TYPE::SPLINE);
    f.Attach(object);
    f.Step();
    m->Play(nullptr, 0.f, 1.f);
    f.Step(3, 0.25f);
    // Three frames run without a spline, yet there is one message: the error must not repeat with
    // each frame.
    EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "Spline is null"));
    EXPECT_EQ(object->GetTransform().GetLocalPosition(), Vec3(0.f));
}

TEST_F(PatternTest, PlayAtStartPlaysBeforeTheFirstFrameWithItsOffset) {
    auto object = f.Detached("Mover");
    PatternMovement* m = AddMove(*object, 1.f);
    m->m_playAtStart = true;
    m->m_timeOffset = 0.5f;
    f.Attach(object);
    // This single step both starts the movement and advances it: 0.5 s of offset plus 0.25 s of
    // frame time gives 0.75. A start that used up a frame of its own would leave x at 0.5.
    f.Step(1, 0.25f);
    EXPECT_TRUE(m->IsActive());
    EXPECT_NEAR(object->GetTransform().GetLocalPosition().x, 0.75f, 1e-4f);
}

// --- Pattern -----------------------------------------------------------------------------------

class PatternSequenceTest : public PatternTest {
protected:
    // A pattern object with movements of the given durations (not yet attached).
    std::shared_ptr<engine::SceneObject> Build(const std::vector<float>& durations, Pattern** pattern,
                                               std::vector<PatternMovement*>* movements = nullptr) {
        auto object = f.Detached("Patterned");
        for (float d : durations) {
            // The sequence tests look at indexes, directions and timers but at no positions, so
            // the movements are of type DELAY. Their index in the pattern follows the order in
            // which they are added here.
            PatternMovement* m = AddMove(*object, d, TYPE::DELAY);
            if (movements) movements->push_back(m);
        }
        *pattern = object->AddComponent<Pattern>();
        return object;
    }
    // (index, walking backwards) each time the playing movement changes, over the frames.
    std::vector<std::pair<int, bool>> Walk(Pattern& pattern, int frames, float dt) {
        // The state is read before each step, so the first entry is the state on entry and the
        // result of the last step is not recorded. Movements shorter than dt could pass unseen.
        std::vector<std::pair<int, bool>> seen;
        for (int i = 0; i < frames; ++i) {
            std::pair<int, bool> now{pattern.Current(), pattern.IsWalkingBackwards()};
            // The direction is part of the comparison, so a movement that plays again in reverse
            // counts as a change: (2, false) is followed by (2, true).
            if (seen.empty() || seen.back() != now) seen.push_back(now);
            f.Step(1, dt);
        }
        return seen;
    }
};

TEST_F(PatternSequenceTest, WalksForwardsEndlessly) {
    Pattern* pattern;
    auto object = Build({0.5f, 0.5f, 0.5f}, &pattern);
    f.Attach(object);
    f.Step(1, 0.25f);  // the first frame starts the sequence
    // The readings fall at 0.25 s, 0.5 s and so on up to 4 s of play. At 0.5 s a movement, the
    // reading at 4 s is the very start of the ninth, hence nine entries.
    auto walk = Walk(*pattern, 16, 0.25f);
    std::vector<std::pair<int, bool>> expected{{0, false}, {1, false}, {2, false}, {0, false}, {1, false},
                                               {2, false}, {0, false}, {1, false}, {2, false}};
    EXPECT_EQ(walk, expected);
}

TEST_F(PatternSequenceTest, PingPongPlaysTheEndsTwiceInReverse) {
    Pattern* pattern;
    auto object = Build({0.5f, 0.5f, 0.5f}, &pattern);
    pattern->m_pingpong = true;
    f.Attach(object);
    f.Step(1, 0.25f);
    // The readings fall at the same times as in the forward walk. A full round is six movements
    // long, because both ends play twice, so the seventh entry is (0, false) again.
    auto walk = Walk(*pattern, 16, 0.25f);
    std::vector<std::pair<int, bool>> expected{{0, false}, {1, false}, {2, false}, {2, true}, {1, true},
                                               {0, true},  {0, false}, {1, false}, {2, false}};
    EXPECT_EQ(walk, expected);
}

TEST_F(PatternSequenceTest, TimeOffsetsPlaceTheStartWithinTheSequence) {
    struct Row {
        float offset;
        std::vector<float> durations;
        int current;
        float timer;
    };
    const Row rows[] = {
        {2.5f, {1.f, 1.f, 1.f}, 2, 0.5f},   // half-way through the third
        {-0.5f, {2.f, 1.f, 1.f}, 0, 1.5f},  // 1.5 s into the first
        {0.f, {1.f, 1.f}, 0, 0.f},
        {3.25f, {1.f, 2.f}, 0, 0.25f},      // past the whole sequence: round again
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.offset);
        Pattern* pattern;
        std::vector<PatternMovement*> movements;
        auto object = Build(r.durations, &pattern, &movements);
        // Starting by hand lets the index and timer be read straight after PlayPattern, before a
        // frame adds time to them.
        pattern->m_playOnStart = false;
        pattern->m_timeOffset = r.offset;
        f.Attach(object);
        f.Step();
        pattern->PlayPattern();
        // Whole movements are taken off the offset until it falls within one: 2.5 - 1 - 1 = 0.5 in
        // the third, and 3.25 - 3 = 0.25 in the first. A negative offset has length added instead:
        // -0.5 + 2 = 1.5.
        ASSERT_EQ(pattern->Current(), r.current);
        EXPECT_TRUE(movements[r.current]->IsActive());
        EXPECT_NEAR(movements[r.current]->Timer(), r.timer, 1e-5f);
    }
}

TEST_F(PatternSequenceTest, LeftoverTimeCarriesIntoTheNextMovement) {
    Pattern* pattern;
    std::vector<PatternMovement*> movements;
    // 0.6 s is not a multiple of the 0.25 s frame, so the first movement has to end in the middle
    // of one.
    auto object = Build({0.6f, 1.f}, &pattern, &movements);
    f.Attach(object);
    f.Step(1, 0.25f);               // first: 0.25
    f.Step(2, 0.25f);               // 0.75: ends 0.15 s over
    EXPECT_EQ(pattern->Current(), 1);
    // The second movement begins with the leftover as its timer in that same frame. Dropping it
    // would make the whole sequence fall behind by up to a frame at every change.
    EXPECT_NEAR(movements[1]->Timer(), 0.15f, 1e-5f);
}

TEST_F(PatternSequenceTest, MovementsInsideAPatternDoNotPlayByThemselves) {
    Pattern* pattern;
    std::vector<PatternMovement*> movements;
    auto object = Build({1.f, 1.f}, &pattern, &movements);
    // Left as they are, these settings would start the movement outside the sequence, or make it
    // repeat before it hands over to the next.
    movements[1]->m_playAtStart = true;
    movements[1]->SetLoops(4);
    movements[1]->m_pingpong = true;
    pattern->m_playOnStart = false;
    f.Attach(object);
    f.Step(3, 0.25f);
    EXPECT_FALSE(movements[1]->IsActive());
    // The pattern clears the settings on its movements even though it is not playing itself, and
    // its own index stays at -1, the value for a sequence that has not begun.
    EXPECT_EQ(movements[1]->Loops(), 0);
    EXPECT_FALSE(movements[1]->PlayAtStart());
    EXPECT_EQ(pattern->Current(), -1);
}

TEST_F(PatternSequenceTest, StopPatternEndsTheChainAndDoesNothingBeforeItStarts) {
    Pattern* pattern;
    std::vector<PatternMovement*> movements;
    auto object = Build({0.5f, 0.5f}, &pattern, &movements);
    pattern->m_playOnStart = false;
    f.Attach(object);
    f.Step();
    pattern->StopPattern();  // nothing to stop yet
    EXPECT_EQ(pattern->Current(), -1);
    pattern->PlayPattern();
    f.Step(1, 0.25f);
    pattern->StopPattern();
    // Eight frames are 2 s, twice the length of the whole sequence, so a chain that was still
    // running would have moved on by now.
    f.Step(8, 0.25f);
    EXPECT_EQ(pattern->Current(), 0);
    EXPECT_FALSE(movements[0]->IsActive());
    EXPECT_FALSE(movements[1]->IsActive());
    // Playing again resumes with the next movement.
    pattern->PlayPattern();
    EXPECT_EQ(pattern->Current(), 1);
}

TEST_F(PatternSequenceTest, PatternsThatCannotAdvanceAreRefusedOnce) {
    struct Row {
        const char* name;
        std::vector<float> durations;
        const char* message;
    };
    // Each message is a part of the expected log text. The negative row begins with a playable
    // movement, which shows that the lengths are checked before anything plays.
    const Row rows[] = {{"all zero", {0.f, 0.f}, "m_duration is above 0"},
                        {"negative", {1.f, -1.f}, "negative m_duration"},
                        {"none", {}, "no PatternMovement"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        engine::LogCapture log;
        Pattern* pattern;
        std::vector<PatternMovement*> movements;
        auto object = Build(r.durations, &pattern, &movements);
        f.Attach(object);
        f.Step(5, 0.25f);
        // Asking by hand after the refusal at the start must neither begin the sequence nor log a
        // second error.
        pattern->PlayPattern();
        EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 1);
        EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, r.message));
        EXPECT_EQ(pattern->Current(), -1);
        for (PatternMovement* m : movements) EXPECT_FALSE(m->IsActive());
    }
}

TEST_F(PatternSequenceTest, AnOffsetThatCannotBePlacedStopsWithAnError) {
    // A negative offset facing a movement of no length never grows towards zero.
    engine::LogCapture log;
    Pattern* pattern;
    // The sequence has one movement with length, so it is not refused like the all-zero one. The
    // trouble shows only when the offset is placed: -1 + 0 is still -1, however often it is added.
    auto object = Build({0.f, 1.f}, &pattern);
    pattern->m_timeOffset = -1.f;
    f.Attach(object);
    // That this step returns at all is part of the test, since a search that went on until the
    // offset fitted would never end.
    f.Step(1, 0.25f);
    EXPECT_EQ(log.Count(engine::LogLevel::ERROR), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::ERROR, "time offset"));
}

TEST_F(PatternTest, PatternDrawerLinesAreThePositionMovementsEnds) {
    auto object = f.Detached("Drawn");
    PatternMovement* a = AddMove(*object, 1.f, TYPE::POSITION);
    a->SetPositionInitial(Vec3(1, 2, 3));
    a->SetPositionEnd(Vec3(4, 5, 6));
    AddMove(*object, 1.f, TYPE::ROTATION);
    PatternMovement* c = AddMove(*object, 1.f, TYPE::POSITION);
    // The offset shifts both ends, so the default line from (0,0,0) to (1,0,0) becomes (0,1,0) to
    // (1,1,0).
    c->ApplyOffset(Vec3(0, 1, 0));
    auto lines = PellGameplay::PatternDrawer::LineSegments(*object);
    // The rotation movement between the two gives no line. The object is never attached, so the
    // segments come straight from the component values.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::make_pair(Vec3(1, 2, 3), Vec3(4, 5, 6)));
    EXPECT_EQ(lines[1], std::make_pair(Vec3(0, 1, 0), Vec3(1, 1, 0)));
}

}  // namespace
