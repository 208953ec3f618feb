#pragma once
// A small world for tests: an asset database over the project's assets (plus any extra roots),
// an in-memory preference store, a pinned random seed, and frames stepped with a fixed time.
//
//   engine::testing::WorldFixture f;
//   auto* o = f.world.CreateObject("Box");
//   f.Step(10);                // ten frames of 1/60 s
//   f.Tap({270, 480});         // pointer down this frame, up the next
//
// Approximate-equality helpers for floats and vectors sit beside it.

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/World.h"

namespace engine::testing {

class WorldFixture {
public:
    static constexpr float FRAME = 1.f / 60.f;

    WorldFixture();
    ~WorldFixture();

    // Steps frames of the given length.
    void Step(int frames = 1, float frameTime = FRAME);
    // Steps frames until the given seconds of unscaled time have passed.
    void Simulate(double seconds, float frameTime = FRAME);
    // A pointer press this frame and release in the next (two frames are stepped).
    void Tap(Vec2 position = {0.f, 0.f});
    void PointerDown(Vec2 position = {0.f, 0.f});
    void PointerUp(Vec2 position = {0.f, 0.f});
    // A folder under the system's temporary folder, removed when the fixture goes.
    const std::filesystem::path& TempDir();

    AssetDatabase assets;
    std::shared_ptr<MemoryPreferenceStore> preferences;
    World world;

private:
    std::filesystem::path m_tempDir;
    std::string m_previousDataPath;  // put back when the fixture ends, since its folder goes with it
};

::testing::AssertionResult Near(const Vec3& a, const Vec3& b, float tolerance = 1e-4f);
::testing::AssertionResult Near(const Vec2& a, const Vec2& b, float tolerance = 1e-4f);
::testing::AssertionResult Near(const Quat& a, const Quat& b, float tolerance = 1e-4f);

}  // namespace engine::testing
