// Cost of tearing a level down and building it again as the object count grows. Every object
// carries a component with every per-frame call (so it sits in every call list) and a routine.
// The figure to read is ns_per_object: flat from 1k to 10k objects means linear cost.
//
//   BM_ReloadRoots/N              N root objects destroyed, the frame flushed, N made again
//   BM_DestroyChildrenOneByOne/N  N children of one parent, each destroyed on its own
//   BM_DelayedDestroy/N           N objects destroyed after the same delay

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/World.h"

namespace {

struct Busy : engine::Component {
    void OnEnable() override { StartRoutine(Tick()); }
    void OnFirstFrame() override { ++m_calls; }
    void OnFrame() override { ++m_calls; }
    void OnAfterFrame() override { ++m_calls; }
    void OnPhysicsStep() override { ++m_calls; }
    engine::Routine Tick() {
        for (;;) co_await engine::NextFrame();
    }
    int m_calls = 0;
};

constexpr float FRAME = 1.f / 60.f;

std::vector<engine::SceneObject*> MakeObjects(engine::World& world, int count, engine::SceneObject* parent) {
    std::vector<engine::SceneObject*> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* o = world.CreateObject("Item", parent);
        o->AddComponent<Busy>();
        out.push_back(o);
    }
    return out;
}

// One reload per iteration: every object destroyed as `destroy` does it, the frames that flush
// it run, and the objects are made again (with their first frame).
template <class DestroyOne>
void Reloads(benchmark::State& state, bool underOneParent, DestroyOne destroy) {
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    world.MakeCurrent();
    engine::SceneObject* parent = underOneParent ? world.CreateObject("Parent") : nullptr;
    auto objects = MakeObjects(world, count, parent);
    world.Frame(FRAME);
    for (auto _ : state) {
        for (engine::SceneObject* o : objects) destroy(world, o);
        world.Frame(FRAME);
        objects = MakeObjects(world, count, parent);
        world.Frame(FRAME);
    }
    state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ReloadRoots(benchmark::State& state) {
    Reloads(state, false, [](engine::World& w, engine::SceneObject* o) { w.Destroy(o); });
}
BENCHMARK(BM_ReloadRoots)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_DestroyChildrenOneByOne(benchmark::State& state) {
    Reloads(state, true, [](engine::World& w, engine::SceneObject* o) { w.Destroy(o); });
}
BENCHMARK(BM_DestroyChildrenOneByOne)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The delay is shorter than a frame: due in the next frame.
void BM_DelayedDestroy(benchmark::State& state) {
    Reloads(state, false, [](engine::World& w, engine::SceneObject* o) { w.Destroy(o, 0.01); });
}
BENCHMARK(BM_DelayedDestroy)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
