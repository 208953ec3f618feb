// Spline evaluation costs on a 20-curve chain: GetPoint and GetVelocity with and without
// distributed evaluation, and FindClosestPoint at accuracy 1000 (1000 samples per call).

#include <cmath>
#include <memory>

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/detail/FieldTraits.h"
#include "toolkit/motion/MotionTypes.h"
#include "toolkit/motion/Spline.h"

namespace {

using PellGameplay::Spline;

// Builds one spline object from JSON, through the same BuildObjects call that takes object
// descriptions. If the build fails, spline stays null, and each benchmark checks that before its
// loop.
struct Scene {
    engine::World world;
    engine::AssetDatabase assets;
    Spline* spline = nullptr;

    explicit Scene(bool distributed) {
        PellGameplay::RegisterMotionTypes();
        world.MakeCurrent();
        engine::Json points = engine::Json::array();
        // 61 points make 20 curves: one starting point, then three more per curve (20 * 3 + 1). x
        // equals the index, so the chain spans 0 to 60.
        for (int i = 0; i <= 60; ++i) {
            float x = static_cast<float>(i);
            points.push_back({x, std::sin(x * 0.7f) * 3.f, std::cos(x * 0.3f) * 2.f});
        }
        engine::Json modes = engine::Json::array();
        // One mode per curve end: 20 curves that share their joints have 21.
        for (int i = 0; i <= 20; ++i) modes.push_back("Free");
        engine::Json component{{"type", "Spline"}, {"m_points", points}, {"m_modes", modes},
                               {"m_distributedEvaluation", distributed}};
        engine::Json object{{"name", "Spline"}, {"components", engine::Json::array({component})}};
        auto built = assets.BuildObjects({{"objects", engine::Json::array({object})}}, "benchmark");
        if (!built.Ok()) {
            engine::Log::Error(built.ErrorText());
            return;
        }
        world.AttachAndActivate(built.Value().front(), nullptr, -1);
        spline = built.Value().front()->GetComponent<Spline>();
    }
};

// Parameters spread over the chain without a pattern the branch predictor could learn quickly.
inline float NextT(float t) {
    // From 0 the values run 0.618, 0.236, 0.854 and so on. With t below 1 and a step below 1, the
    // sum stays under 2, so one subtraction brings it back under 1.
    t += 0.6180339f;
    return t >= 1.f ? t - 1.f : t;
}

// The argument, 0 or 1, becomes the distributed flag of the spline. The scene is built before the
// loop and is not timed.
void BM_GetPoint(benchmark::State& state) {
    Scene scene(state.range(0) != 0);
    if (!scene.spline) return state.SkipWithError("no spline");
    float t = 0.f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.spline->GetPoint(t));
        t = NextT(t);
    }
}
BENCHMARK(BM_GetPoint)->ArgName("distributed")->Arg(0)->Arg(1);

void BM_GetVelocity(benchmark::State& state) {
    Scene scene(state.range(0) != 0);
    if (!scene.spline) return state.SkipWithError("no spline");
    float t = 0.f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.spline->GetVelocity(t));
        t = NextT(t);
    }
}
BENCHMARK(BM_GetVelocity)->ArgName("distributed")->Arg(0)->Arg(1);

void BM_FindClosestPoint(benchmark::State& state) {
    Scene scene(state.range(0) != 0);
    if (!scene.spline) return state.SkipWithError("no spline");
    float t = 0.f;
    float found = 0.f;
    for (auto _ : state) {
        // t * 60 moves the target over the chain's whole x range, while y and z stay fixed, so the
        // closest point keeps changing from call to call.
        engine::Vec3 target(t * 60.f, 1.f, -1.f);
        benchmark::DoNotOptimize(scene.spline->FindClosestPoint(target, found, 1000.f));
        t = NextT(t);
    }
}
BENCHMARK(BM_FindClosestPoint)->ArgName("distributed")->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
