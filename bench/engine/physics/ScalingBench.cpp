// How the physics layer's cost grows with the scene: 1, 4, 16 and 64 ragdolls kept awake on a
// floor, apart from each other, and 5, 50 and 500 swinging kinematic cannons with triggers, in
// frames of 1/60 s with 50 Hz physics. For each scene it prints, as min and median over fresh
// repetitions: the time to build it (every object and component made and brought into the
// physics world), µs per frame, and the engine's own share of the frame (the frame minus the
// physics world's own step time).
//
// Usage: engine_physics_scaling_bench [repetitions [scene name part]]   (default 7, every scene)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchScenes.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float FRAME = 1.f / 60.f;
constexpr int WARM_UP_FRAMES = 30;

// Keeps its body awake, as a game keeps a ragdoll in play.
class KeepAwake : public engine::Component {
public:
    engine::RigidBody* body = nullptr;
    void OnPhysicsStep() override { body->WakeUp(); }
};

void AddKeepAwake(engine::SceneObject& o) {
    if (auto* body = o.GetComponent<engine::RigidBody>()) o.AddComponent<KeepAwake>()->body = body;
    for (auto& child : o.GetChildren()) AddKeepAwake(*child);
}

struct Scene {
    std::string name;
    int frames;
    std::function<void(engine::World&)> build;
};

struct Sample {
    double buildMs, frameUs, sharePercent;
};

double Min(std::vector<double> v) { return *std::min_element(v.begin(), v.end()); }
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

Sample Run(const Scene& scene) {
    auto world = std::make_unique<engine::World>();
    world->MakeCurrent();
    world->CreateScene("Bench");
    auto start = Clock::now();
    scene.build(*world);
    engine::PhysicsSystem& physics = engine::PhysicsSystem::Of(*world);
    physics.SyncTransforms();
    double buildMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    for (int i = 0; i < WARM_UP_FRAMES; ++i) world->Frame(FRAME);
    double stepBefore = physics.GetWorldStepSeconds();
    start = Clock::now();
    for (int i = 0; i < scene.frames; ++i) world->Frame(FRAME);
    double total = std::chrono::duration<double>(Clock::now() - start).count();
    double step = physics.GetWorldStepSeconds() - stepBefore;
    world.reset();
    return {buildMs, total / scene.frames * 1e6, (total - step) / total * 100.0};
}

}  // namespace

int main(int argc, char** argv) {
    int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    engine::RegisterPhysicsTypes();
    std::vector<Scene> scenes;
    for (int n : {1, 4, 16, 64}) {
        scenes.push_back({std::to_string(n) + " ragdolls", n >= 16 ? 120 : 300, [n](engine::World& world) {
                              bench::BuildFloor(world, 200.f);
                              int side = 1;
                              while (side * side < n) ++side;
                              for (int i = 0; i < n; ++i) {
                                  engine::Vec3 at(3.f * float(i % side), 0.3f, 3.f * float(i / side));
                                  AddKeepAwake(*bench::BuildRagdoll(world, at));
                              }
                          }});
    }
    for (int n : {5, 50, 500}) {
        scenes.push_back({std::to_string(n) + " cannons", n >= 500 ? 120 : 300, [n](engine::World& world) {
                              bench::BuildFloor(world, 200.f);
                              int side = 1;
                              while (side * side < n) ++side;
                              for (int i = 0; i < n; ++i)
                                  bench::BuildCannon(world, i, {5.f * float(i % side), 3.f, 5.f * float(i / side)});
                          }});
    }
    std::string only = argc > 2 ? argv[2] : "";
    for (const Scene& scene : scenes) {
        if (scene.name.find(only) == std::string::npos) continue;
        std::vector<double> build, frame, share;
        for (int r = 0; r < repetitions; ++r) {
            Sample s = Run(scene);
            build.push_back(s.buildMs);
            frame.push_back(s.frameUs);
            share.push_back(s.sharePercent);
        }
        const char* n = scene.name.c_str();
        std::printf("scaling %-12s build        min %9.2f ms  median %9.2f ms\n", n, Min(build), Median(build));
        std::printf("scaling %-12s frame        min %9.1f us  median %9.1f us\n", n, Min(frame), Median(frame));
        std::printf("scaling %-12s engine share min %9.1f %%   median %9.1f %%\n", n, Min(share), Median(share));
        std::fflush(stdout);
    }
    return 0;
}
