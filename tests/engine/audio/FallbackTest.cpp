// Runs in its own program: OpenAL reads its driver list once per process, before the first device
// opens, so this test must be the first to open one.

#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "tests/engine/audio/LoopbackAudio.h"

namespace engine {
namespace {

TEST(AudioFallbackTest, WithoutADeviceSourcesPlaySilentlyThroughTheLoopbackDevice) {
    setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    RegisterAudioTypes();
    testing::WorldFixture f;
    LogCapture log;
    auto* source = f.world.CreateObject("Speaker")->AddComponent<AudioSource>();  // adds the world's audio system
    AudioSystem* audio = f.world.GetSystem<AudioSystem>();
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(audio->IsLoopback());
    EXPECT_EQ(log.Count(LogLevel::MESSAGE), 1);
    EXPECT_TRUE(log.Contains(LogLevel::MESSAGE, "audio: playing through the loopback device, silent"));

    source->m_clip = testing::MakeTone(0.2);
    source->Play();
    f.Simulate(0.1);
    EXPECT_TRUE(source->IsPlaying());
    f.Simulate(0.15);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_GE(audio->GetRenderedFrames(), std::uint64_t(0.25 * 44100) - testing::BLOCK);
}

}  // namespace
}  // namespace engine
