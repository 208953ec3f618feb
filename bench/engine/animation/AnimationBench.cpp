// Cost of animation per frame: 50 ragdoll-like controllers, each posing 11 bones with a looping
// clip of 34 curves (Euler angles of every bone and the root's height), 5 keys a curve.
// Prints ns per controller and ns per curve as counters.

#include <string>

#include <benchmark/benchmark.h>

#include "engine/animation/AnimationController.h"
#include "engine/core/World.h"

namespace {

constexpr int CONTROLLERS = 50;
constexpr int BONES = 11;
// Three Euler axes for each of 11 bones plus the root's height: 11 * 3 + 1 = 34. It must match the
// curves WalkController adds, or ns_per_curve is scaled wrongly.
constexpr int CURVES = BONES * 3 + 1;

engine::Curve Wave(float amplitude) {
    std::vector<engine::Keyframe> keys;
    // Keys fall at 0, 0.25, 0.5, 0.75 and 1 s with alternating sign. The first and last are both
    // -amplitude, so the loop closes without a jump.
    for (int i = 0; i <= 4; ++i) keys.push_back({i * 0.25f, (i % 2 ? amplitude : -amplitude), 0.f, 0.f});
    return engine::Curve(std::move(keys));
}

std::shared_ptr<engine::AnimationControllerAsset> WalkController() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->SetLength(1.f);
    clip->SetLooping(true);
    for (int b = 0; b < BONES; ++b)
        for (const char* axis : {"x", "y", "z"})
            clip->AddCurve("Bone" + std::to_string(b), std::string("localEulerAngles.") + axis, Wave(10.f + b));
    clip->AddCurve("", "localPosition.y", Wave(0.1f));
    clip->Finish();
    auto asset = std::make_shared<engine::AnimationControllerAsset>();
    asset->AddState("Walk", clip);
    return asset;
}

void BM_AnimateRagdolls(benchmark::State& state) {
    engine::World world;
    world.MakeCurrent();
    auto asset = WalkController();
    for (int i = 0; i < CONTROLLERS; ++i) {
        engine::SceneObject* root = world.CreateObject("Ragdoll");
        // These names must equal the ones given to AddCurve, since the curves refer to bones by
        // name.
        for (int b = 0; b < BONES; ++b) world.CreateObject("Bone" + std::to_string(b), root);
        root->AddComponent<engine::AnimationController>()->SetControllerAsset(asset);
    }
    // One untimed frame keeps first-frame work out of the measurement.
    world.Frame(1.f / 60.f);
    for (auto _ : state) world.Frame(1.f / 60.f);
    double frames = static_cast<double>(state.iterations());
    // Rate plus invert yields time per item: 1,000 frames in 0.1 s are 50,000 controller updates,
    // so 2 µs each.
    state.counters["ns_per_controller"] =
        benchmark::Counter(frames * CONTROLLERS, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["ns_per_curve"] =
        benchmark::Counter(frames * CONTROLLERS * CURVES, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimateRagdolls)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
