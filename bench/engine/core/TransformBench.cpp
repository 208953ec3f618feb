// Cost of reading world transforms in a chain of parents, and of the write-then-read pattern
// that physics and animation follow every step.
//
//   BM_ReadWorldPosition/D      the leaf of a chain D deep reads its world position
//   BM_ReadWorldMatrix/D        the same for the local-to-world matrix (what rendering reads)
//   BM_MoveRootReadLeaf/D       the root moves, then the leaf reads (a write invalidates the chain)
//   BM_MoveLeafReadLeaf/D       the leaf moves, then reads itself (its ancestors stay valid)

#include <benchmark/benchmark.h>

#include "engine/core/World.h"

namespace {

struct Chain {
    engine::World world;
    engine::Transform* root = nullptr;
    engine::Transform* leaf = nullptr;

    explicit Chain(int depth) {
        world.MakeCurrent();
        engine::SceneObject* parent = nullptr;
        for (int i = 0; i < depth; ++i) {
            engine::SceneObject* o = world.CreateObject("Link", parent);
            o->GetTransform().SetLocalPosition({0.5f, 1.f, 0.f});
            o->GetTransform().SetLocalRotation(engine::QuatFromEulerDegrees({0.f, 10.f, 5.f}));
            if (!root) root = &o->GetTransform();
            parent = o;
        }
        leaf = &parent->GetTransform();
    }
};

void BM_ReadWorldPosition(benchmark::State& state) {
    Chain chain(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(chain.leaf->GetPosition());
}
BENCHMARK(BM_ReadWorldPosition)->Arg(1)->Arg(4)->Arg(16);

void BM_ReadWorldMatrix(benchmark::State& state) {
    Chain chain(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(chain.leaf->LocalToWorldMatrix());
}
BENCHMARK(BM_ReadWorldMatrix)->Arg(1)->Arg(4)->Arg(16);

void BM_MoveRootReadLeaf(benchmark::State& state) {
    Chain chain(static_cast<int>(state.range(0)));
    float x = 0.f;
    for (auto _ : state) {
        chain.root->SetLocalPosition({x += 0.001f, 0.f, 0.f});
        benchmark::DoNotOptimize(chain.leaf->GetPosition());
    }
}
BENCHMARK(BM_MoveRootReadLeaf)->Arg(1)->Arg(4)->Arg(16);

void BM_MoveLeafReadLeaf(benchmark::State& state) {
    Chain chain(static_cast<int>(state.range(0)));
    float x = 0.f;
    for (auto _ : state) {
        chain.leaf->SetPosition({x += 0.001f, 0.f, 0.f});
        benchmark::DoNotOptimize(chain.leaf->GetPosition());
    }
}
BENCHMARK(BM_MoveLeafReadLeaf)->Arg(1)->Arg(4)->Arg(16);

}  // namespace

BENCHMARK_MAIN();
