/*
 * Checks when coroutines hosted by a component run, wait and end. A test starts one through
 * StartRoutine, which runs the body at once up to its first wait, then moves the world on with
 * Step or Simulate and compares counters or logs. The routines write through references to the
 * test's own variables, so those must outlive the last step that can resume them.
 */
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/testing/WorldFixture.h"

namespace engine::testing {
namespace {

struct Host : Component {};

class Routines : public ::testing::Test {
protected:
    WorldFixture f;
    // Declared after f because its initializer uses f.world; members are built in declaration
    // order.
    Host* host = f.world.CreateObject("Host")->AddComponent<Host>();
};

Routine CountFrames(int& counter) {
    for (;;) {
        ++counter;
        co_await NextFrame();
    }
}

Routine SetAfter(double seconds, double& when) {
    co_await WaitSeconds(seconds);
    when = Time::GameTime();
}

TEST_F(Routines, RunAtOnceUpToTheirFirstWaitThenOncePerFrame) {
    int n = 0;
    host->StartRoutine(CountFrames(n));
    EXPECT_EQ(n, 1);
    f.Step(3);
    EXPECT_EQ(n, 4);
}

TEST_F(Routines, WaitInScaledGameTime) {
    double when = -1;
    f.world.GetTime().timeScale = 0.5f;
    host->StartRoutine(SetAfter(1.0, when));
    f.Simulate(1.9);  // 0.95 s of game time
    EXPECT_LT(when, 0);
    // Now 2.1 s have been simulated at half speed, about 1.05 s of game time, so the wait of 1 s
    // has ended.
    f.Simulate(0.2);
    EXPECT_GE(when, 1.0);
    EXPECT_LT(when, 1.0 + WorldFixture::FRAME);

    double held = -1;
    f.world.GetTime().timeScale = 0.f;  // a time scale of 0 holds the routine
    host->StartRoutine(SetAfter(0.1, held));
    f.Simulate(1.0);
    EXPECT_LT(held, 0);
}

TEST_F(Routines, EndWithTheirObjectAndWhenStopped) {
    int a = 0, b = 0;
    auto* other = f.world.CreateObject("Other")->AddComponent<Host>();
    host->StartRoutine(CountFrames(a));
    RoutineHandle hb = other->StartRoutine(CountFrames(b));
    other->StopRoutine(hb);
    f.world.Destroy(&host->GetObject());
    f.Step();
    // Sampled after one step, so the test holds whether or not the routine still ran during the
    // step that followed Destroy.
    int aAfterDestroy = a;
    f.Step(3);
    EXPECT_EQ(a, aAfterDestroy);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(f.world.RoutineCount(), 0u);
}

TEST_F(Routines, EndWhenTheirObjectIsDeactivated) {
    int n = 0;
    host->StartRoutine(CountFrames(n));
    host->GetObject().SetActive(false);
    f.Step(3);
    host->GetObject().SetActive(true);
    f.Step(3);
    // The 1 comes from the start; activating the object again does not revive the routine.
    EXPECT_EQ(n, 1);
}

Routine Inner(std::vector<int>& log) {
    log.push_back(1);
    co_await NextFrame();
    log.push_back(2);
}

Routine Outer(std::vector<int>& log) {
    log.push_back(0);
    co_await Inner(log);
    log.push_back(3);
    co_await Inner(log);
    log.push_back(4);
}

TEST_F(Routines, AwaitingARoutineRunsItToItsEndFirst) {
    std::vector<int> log;
    host->StartRoutine(Outer(log));
    EXPECT_EQ(log, (std::vector<int>{0, 1}));
    f.Step();
    // One step resumes the inner routine, which ends, and the outer one goes on in the same frame:
    // 2, 3, then the 1 of the next inner run.
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3, 1}));
    f.Step();
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3, 1, 2, 4}));
    EXPECT_EQ(f.world.RoutineCount(), 0u);
}

TEST_F(Routines, StoppingAnOuterRoutineEndsTheInnerOneToo) {
    std::vector<int> log;
    RoutineHandle h = host->StartRoutine(Outer(log));
    host->StopRoutine(h);
    f.Step(3);
    EXPECT_EQ(log, (std::vector<int>{0, 1}));
}

Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("boom");
}

TEST_F(Routines, AnErrorInsideARoutineEndsOnlyThatRoutine) {
    LogCapture log;
    int n = 0;
    host->StartRoutine(Throws());
    host->StartRoutine(CountFrames(n));
    f.Step(2);
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "boom"));
    // One run at the start and one in each of two steps: the throw in the first step does not stop
    // its neighbour.
    EXPECT_EQ(n, 3);
}

TEST_F(Routines, CannotStartOnAnInactiveObject) {
    LogCapture log;
    int n = 0;
    host->GetObject().SetActive(false);
    EXPECT_FALSE(host->StartRoutine(CountFrames(n)));
    EXPECT_EQ(n, 0);
    EXPECT_EQ(log.Count(LogLevel::ERROR), 1);
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

Routine WaitForFlag(const bool& flag, int& resumed) {
    // Captures too large for the condition's small-object buffer, so it lives on the heap.
    std::string label = "a label";
    // The temporary lives in the coroutine frame until the wait ends, so stopping the routine must
    // destroy it exactly once, along with label, which it refers to.
    co_await WaitUntil{[&flag, &label, &resumed, padding = std::array<double, 4>{}] { return flag && !label.empty(); }};
    ++resumed;
}

TEST_F(Routines, AWaitOnATemporaryConditionSurvivesTheRoutineBeingStopped) {
    bool flag = false;
    int resumed = 0;
    RoutineHandle h = host->StartRoutine(WaitForFlag(flag, resumed));
    f.Step(2);
    host->StopRoutine(h);  // destroys the routine while it waits on the temporary
    f.Step(2);
    EXPECT_EQ(resumed, 0);
    host->StartRoutine(WaitForFlag(flag, resumed));
    flag = true;
    f.Step();
    EXPECT_EQ(resumed, 1);
}

}  // namespace
}  // namespace engine::testing
