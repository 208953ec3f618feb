// Frames of a busy scene rendered offscreen at 540 x 960: 200 meshes, 50 sprites, 2 lines and
// a canvas of 30 UI elements. Reports milliseconds and draw calls per frame.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/core/AssetDatabase.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderers.h"
#include "engine/render/Sprites.h"
#include "engine/render/Window.h"
#include "engine/render/detail/GraphicsDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace {

using namespace engine;

// Lays out fixed content by index arithmetic alone, with no random values, so each run draws the
// same scene. It must run on a world that already has its assets set and has been made current, as
// the benchmark below does.
void BuildScene(World& world) {
    auto* cam = world.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition({0.f, 0.f, -30.f});
    cam->AddComponent<Camera>();
    cam->AddComponent<BackgroundGradient>();
    world.CreateObject("Sun")->AddComponent<Light>()->GetTransform().SetEulerAngles({50.f, -30.f, 0.f});

    const PrimitiveType shapes[] = {PrimitiveType::BOX, PrimitiveType::SPHERE, PrimitiveType::CAPSULE, PrimitiveType::CYLINDER};
    std::vector<std::shared_ptr<Material>> materials;
    for (int i = 0; i < 5; ++i)
        materials.push_back(std::make_shared<Material>(Color{0.2f * static_cast<float>(i), 0.5f, 0.8f, 1.f}, i != 4));
    // Ten columns by twenty rows: i = 0 lands at x -9, y -15 and i = 199 at x 9, y 15.4.
    for (int i = 0; i < 200; ++i) {
        auto* o = world.CreateObject("Mesh");
        o->GetTransform().SetPosition({static_cast<float>(i % 10) * 2.f - 9.f, static_cast<float>(i / 10) * 1.6f - 15.f, 5.f});
        auto* r = o->AddComponent<MeshRenderer>();
        r->m_primitive = shapes[i % 4];
        // Meshes 0 to 3 share material 0, meshes 4 to 7 material 1, and mesh 20 is back at
        // material 0. With the shape taken from i % 4, this gives 20 pairs of shape and material,
        // each used by ten meshes.
        r->SetSharedMaterial(materials[static_cast<std::size_t>(i / 4 % 5)]);
    }
    for (int i = 0; i < 50; ++i) {
        auto* o = world.CreateObject("Sprite");
        o->GetTransform().SetPosition({static_cast<float>(i % 10) * 1.5f - 7.f, static_cast<float>(i / 10) * 1.5f, -1.f});
        auto* s = o->AddComponent<SpriteRenderer>();
        s->SetColor({1.f, 0.6f, 0.2f, 0.8f});
        // A row has ten sprites, so odd i also means odd column: whole columns are tiled, and the
        // two modes alternate along a row.
        s->m_drawMode = i % 2 ? SpriteDrawMode::TILED : SpriteDrawMode::SIMPLE;
    }
    for (int l = 0; l < 2; ++l) {
        auto* line = world.CreateObject("Line")->AddComponent<LineRenderer>();
        std::vector<Vec3> points;
        // 101 points run from x = -10 to x = 10 along 20 radians of sine, a little over three
        // waves. The second line sits 4 units higher.
        for (int k = 0; k <= 100; ++k)
            points.push_back({static_cast<float>(k) * 0.2f - 10.f, std::sin(static_cast<float>(k) * 0.2f) * 2.f + static_cast<float>(l) * 4.f, 0.f});
        line->SetPositions(std::move(points));
        line->SetWidthCurve(Curve::Linear(0.f, 0.1f, 1.f, 0.5f));
    }

    auto* canvasObject = world.CreateObject("Canvas");
    canvasObject->AddComponent<ui::Canvas>();
    canvasObject->AddComponent<ui::CanvasScaler>();
    for (int i = 0; i < 30; ++i) {
        auto* o = world.CreateObject("Element", canvasObject);
        o->AddComponent<ui::RectTransform>()->SetFixed({0.5f, 1.f}, {300.f, 50.f}, {0.f, -40.f - 60.f * static_cast<float>(i)});
        // Of the 30 elements, ten are texts, ten are plain images and ten are images with a
        // button. The index in each text makes its string different from the others.
        if (i % 3 == 0) {
            auto* t = o->AddComponent<ui::Text>();
            t->SetText("Score <b>1,234</b> <color=#ffcc00>x" + std::to_string(i) + "</color>");
            t->m_fontSize = 36.f;
        } else {
            o->AddComponent<ui::Image>()->SetColor({0.1f, 0.1f, 0.1f, 0.5f});
            if (i % 3 == 2) o->AddComponent<ui::Button>();
        }
    }
}

// The library may call this function several times while it settles the iteration count. Each call
// opens its own window and builds its own world, outside the timed loop.
void BM_RenderBusyScene(benchmark::State& state) {
    Window::Options options;
    options.offscreen = true;
    std::string error;
    auto window = Window::Open(options, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    AssetDatabase assets({PELL_ASSET_DIR, PELL_GENERATED_ASSET_DIR});
    auto world = std::make_unique<World>();
    // The world is given only the address, so the database is declared before it and outlives it.
    world->SetAssets(&assets);
    world->MakeCurrent();
    BuildScene(*world);
    world->Frame(1.f / 60.f);  // uploads, atlases
    auto* device = detail::GraphicsDevice::Current();
    long drawCalls = 0;
    for (auto _ : state) {
        world->Frame(1.f / 60.f);
        // Reading one pixel waits for the GPU, so the time includes the drawing itself.
        benchmark::DoNotOptimize(device->ReadPixels({0, 0, 1, 1}));
        drawCalls += world->GetSystem<RenderSystem>()->GetDrawCallsLastFrame();
        window->Present();
    }
    // The lower bound of 1 keeps the division defined when no iteration ran.
    const double perFrame = static_cast<double>(drawCalls) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["draw_calls_per_frame"] = perFrame;
    // The world goes while the window and the asset database still exist.
    world.reset();
}
BENCHMARK(BM_RenderBusyScene)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
