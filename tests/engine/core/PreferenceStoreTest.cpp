#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/PreferenceStore.h"
#include "engine/testing/WorldFixture.h"

namespace engine::testing {
namespace {

class FileStore : public ::testing::Test {
protected:
    std::filesystem::path File() { return f.TempDir() / "preferences.json"; }
    static std::string Read(const std::filesystem::path& p) {
        std::ifstream in(p);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    WorldFixture f;
};

TEST_F(FileStore, ValuesSurviveARestartWithTheirTypes) {
    {
        FilePreferenceStore store(File());
        store.SetInt("CurrentLevel", 7);
        store.SetFloat("volume", 0.1f);
        store.SetString("name", "Zoë \"the\" ragdoll\n");
        store.SetInt("gone", 1);
        store.DeleteKey("gone");
        ASSERT_TRUE(store.Save());
    }
    FilePreferenceStore store(File());
    EXPECT_EQ(store.GetInt("CurrentLevel"), 7);
    EXPECT_EQ(store.GetFloat("volume"), 0.1f);  // bit for bit
    EXPECT_EQ(store.GetString("name"), "Zoë \"the\" ragdoll\n");
    EXPECT_FALSE(store.HasKey("gone"));
    // A read of another type gives the default.
    EXPECT_EQ(store.GetInt("volume", -1), -1);
    EXPECT_EQ(store.GetString("CurrentLevel", "none"), "none");
}

TEST_F(FileStore, ACrashBetweenWritingAndReplacingLeavesTheOldContent) {
    {
        FilePreferenceStore store(File());
        store.SetInt("CurrentLevel", 3);
        ASSERT_TRUE(store.Save());
    }
    // What a save that died after writing its new file but before the rename leaves behind:
    // a complete or a torn new file beside the old one.
    for (const char* leftover : {"{\"format\":1,\"entries\":{\"CurrentLevel\":{\"type\":\"int\",\"value\":4}}}", "{\"form"}) {
        FilePreferenceStore probe(File());
        std::ofstream(probe.TempFile()) << leftover;
        FilePreferenceStore store(File());
        EXPECT_EQ(store.GetInt("CurrentLevel"), 3);
        EXPECT_TRUE(store.GetSetAsideFile().empty());
        // The next save replaces the leftover and succeeds.
        store.SetInt("CurrentLevel", 5);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(FilePreferenceStore(File()).GetInt("CurrentLevel"), 5);
        store.SetInt("CurrentLevel", 3);
        store.Save();
    }
}

TEST_F(FileStore, ADamagedFileIsSetAsideAndNeverOverwritten) {
    const std::string damaged = "{\"entries\": {\"CurrentLevel\": {\"type\": \"int\", \"value\": ";
    std::ofstream(File()) << damaged;
    LogCapture log;
    FilePreferenceStore store(File());
    EXPECT_FALSE(store.HasKey("CurrentLevel"));
    EXPECT_EQ(log.Count(LogLevel::ERROR), 1);
    ASSERT_FALSE(store.GetSetAsideFile().empty());
    EXPECT_EQ(Read(store.GetSetAsideFile()), damaged);

    store.SetInt("CurrentLevel", 1);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(Read(store.GetSetAsideFile()), damaged);

    // A second damaged file gets a name of its own.
    std::ofstream(File()) << "[1, 2";
    FilePreferenceStore again(File());
    EXPECT_NE(again.GetSetAsideFile(), store.GetSetAsideFile());
    EXPECT_EQ(Read(store.GetSetAsideFile()), damaged);
}

TEST(MemoryStore, DeleteAllEmptiesIt) {
    MemoryPreferenceStore store;
    store.SetInt("a", 1);
    store.SetString("b", "x");
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
}

}  // namespace
}  // namespace engine::testing
