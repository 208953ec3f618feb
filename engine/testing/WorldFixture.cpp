/*
 * Builds a repeatable world for tests and drives it frame by frame. The constructor sets state
 * through static calls (preference store, data path, random seed, current world), and the
 * destructor puts the data path back. Pointer calls only queue events, so a test must step frames
 * afterwards for them to be handled; Tap does both.
 */
#include "engine/testing/WorldFixture.h"

#include <random>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Random.h"

namespace engine::testing {

WorldFixture::WorldFixture()
    : assets({PELL_ASSET_DIR, PELL_GENERATED_ASSET_DIR}), preferences(std::make_shared<MemoryPreferenceStore>()) {
    Preferences::Use(preferences);
    // Must be read before the next line replaces it, because the destructor restores this value.
    m_previousDataPath = Application::DataPath();
    Application::SetDataPath(TempDir().string());  // log files and the like stay out of the work tree
    Random::InitState(12345);
    world.SetAssets(&assets);
    world.MakeCurrent();
}

WorldFixture::~WorldFixture() {
    // The path is restored before the folder it pointed to is deleted. The error_code overload
    // keeps a failed removal from throwing out of the destructor.
    Application::SetDataPath(m_previousDataPath);
    if (!m_tempDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(m_tempDir, ec);
    }
}

void WorldFixture::Step(int frames, float frameTime) {
    world.MakeCurrent();
    for (int i = 0; i < frames; ++i) world.Frame(frameTime);
}

void WorldFixture::Simulate(double seconds, float frameTime) {
    // The 1e-9 absorbs rounding in the summed clock, which could otherwise cost an extra frame.
    // frameTime must move unscaled time forward, since nothing else ends the loop.
    double end = world.GetTime().unscaledTime + seconds - 1e-9;
    while (world.GetTime().unscaledTime < end) Step(1, frameTime);
}

void WorldFixture::PointerDown(Vec2 position) {
    world.GetInput().Queue({InputEvent::Kind::POINTER_DOWN, position});
}

void WorldFixture::PointerUp(Vec2 position) { world.GetInput().Queue({InputEvent::Kind::POINTER_UP, position}); }

void WorldFixture::Tap(Vec2 position) {
    PointerDown(position);
    Step();
    PointerUp(position);
    Step();
}

const std::filesystem::path& WorldFixture::TempDir() {
    // Created on first use, which is already in the constructor; later calls return the same
    // folder.
    if (m_tempDir.empty()) {
        std::random_device rd;
        std::ostringstream name;
        name << "pell-test-" << std::hex << rd() << rd();
        m_tempDir = std::filesystem::temp_directory_path() / name.str();
        std::filesystem::create_directories(m_tempDir);
    }
    return m_tempDir;
}

::testing::AssertionResult Near(const Vec3& a, const Vec3& b, float tolerance) {
    if (glm::length(a - b) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not within " << tolerance
                                         << " of (" << b.x << ", " << b.y << ", " << b.z << ")";
}

::testing::AssertionResult Near(const Vec2& a, const Vec2& b, float tolerance) {
    if (glm::length(a - b) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") is not within " << tolerance << " of ("
                                         << b.x << ", " << b.y << ")";
}

::testing::AssertionResult Near(const Quat& a, const Quat& b, float tolerance) {
    // q and -q are the same rotation.
    float d = std::min(glm::length(glm::vec4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w)),
                       glm::length(glm::vec4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w)));
    // For small differences between unit quaternions d is about half the angle, so a tolerance of
    // 1e-4 allows roughly 2e-4 radians. A NaN fails the comparison and is reported.
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << d;
}

}  // namespace engine::testing
