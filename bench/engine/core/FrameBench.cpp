// Cost of the frame loop: one frame with 1,000 live components, and resuming 1,000 routines.
// Prints ns per component and ns per routine as counters.

#include <benchmark/benchmark.h>

#include "engine/core/World.h"

namespace {

// Reads and writes its own transform in each frame, so the figure includes a small real update as
// well as the call.
struct Mover : engine::Component {
    void OnFrame() override { GetTransform().SetLocalPosition(GetTransform().GetLocalPosition() + engine::Vec3(0.001f)); }
};

struct Host : engine::Component {};

// Holds n by reference across suspensions, so the counter must outlive the last resume. Each
// resume runs one increment and suspends until the next frame.
engine::Routine Forever(int& n) {
    for (;;) {
        ++n;
        co_await engine::NextFrame();
    }
}

void BM_FramePerThousandComponents(benchmark::State& state) {
    engine::World world;
    world.MakeCurrent();
    const int count = 1000;
    for (int i = 0; i < count; ++i) world.CreateObject("M")->AddComponent<Mover>();
    // Runs the components' first frame before timing starts.
    world.Frame(1.f / 60.f);
    for (auto _ : state) world.Frame(1.f / 60.f);
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FramePerThousandComponents)->Unit(benchmark::kMicrosecond);

void BM_ResumeThousandRoutines(benchmark::State& state) {
    engine::World world;
    world.MakeCurrent();
    auto* host = world.CreateObject("Host")->AddComponent<Host>();
    const int count = 1000;
    int resumed = 0;
    // All the routines share one host, so the cost of many components stays out of this figure.
    for (int i = 0; i < count; ++i) host->StartRoutine(Forever(resumed));
    world.Frame(1.f / 60.f);
    for (auto _ : state) world.Frame(1.f / 60.f);
    // Inverted rate: 100 frames in 0.01 s make 100,000 resumes, or 100 ns per routine.
    state.counters["ns_per_routine"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ResumeThousandRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
