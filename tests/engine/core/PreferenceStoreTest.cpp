/*
 * Checks that preferences survive being written to disk and read back, and that damaged content is
 * kept rather than lost. Several tests fill one store, save it, then construct a second store on
 * the same path, because loading happens in the constructor. Others write the file by hand first
 * and inspect what the new store loaded, what it logged and where it put the damaged copy. The
 * last test covers the in-memory store, which needs no file and no fixture.
 */
#include <cfloat>
#include <cmath>
#include <fstream>
#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/PreferenceStore.h"
#include "engine/testing/WorldFixture.h"

namespace engine::testing {
namespace {

class FileStore : public ::testing::Test {
protected:
    std::filesystem::path File() { return f.TempDir() / "preferences.json"; }
    // A file that cannot be opened reads as an empty string, so comparing the result with
    // non-empty text also proves that the file exists.
    static std::string Read(const std::filesystem::path& p) {
        std::ifstream in(p);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    WorldFixture f;
};

TEST_F(FileStore, ValuesSurviveARestartWithTheirTypes) {
    {
        // The inner scope destroys this store before the next one opens the file, so the values
        // checked below can come only from disk.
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
        // The unnamed stream closes at the end of the statement, so the text is in the file before
        // the next store loads.
        std::ofstream(probe.TempFile()) << leftover;
        FilePreferenceStore store(File());
        // The complete leftover holds 4, so reading 3 shows that even a well-formed temporary file
        // is not taken over.
        EXPECT_EQ(store.GetInt("CurrentLevel"), 3);
        EXPECT_TRUE(store.GetSetAsideFile().empty());
        // The next save replaces the leftover and succeeds.
        store.SetInt("CurrentLevel", 5);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(FilePreferenceStore(File()).GetInt("CurrentLevel"), 5);
        // Puts 3 back so that the second leftover starts from the same saved content.
        store.SetInt("CurrentLevel", 3);
        store.Save();
    }
}

TEST_F(FileStore, ADamagedFileIsSetAsideAndNeverOverwritten) {
    const std::string damaged = "{\"entries\": {\"CurrentLevel\": {\"type\": \"int\", \"value\": ";
    std::ofstream(File()) << damaged;
    // The capture must exist before the store, because the error is logged while the constructor
    // loads the file.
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

TEST_F(FileStore, NonFiniteFloatsAndBytesThatAreNotUtf8SurviveAndTheFileStaysPlainJson) {
    const float inf = std::numeric_limits<float>::infinity();
    // The literal is split after \xC3 because a hex escape takes every hex digit that follows and
    // would swallow the A. The byte C3 opens a two-byte UTF-8 sequence that A cannot complete,
    // while the final C3 A9 is valid.
    const std::string notUtf8 = "\xC3" "A \xff\xfe caf\xC3\xA9";
    {
        LogCapture log;
        FilePreferenceStore store(File());
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store.SetFloat("inf", inf);
        store.SetFloat("-inf", -inf);
        store.SetString("bytes", notUtf8);
        store.SetInt("CurrentLevel", 9);
        // A value may hold arbitrary bytes, but a key may not: the call logs an error and stores
        // nothing, and the later save still succeeds.
        store.SetString("bad key \xff", "refused");
        EXPECT_TRUE(log.Contains(LogLevel::ERROR, "not valid UTF-8"));
        EXPECT_FALSE(store.HasKey("bad key \xff"));
        ASSERT_TRUE(store.Save());
    }
    FilePreferenceStore store(File());
    EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
    EXPECT_EQ(store.GetFloat("inf"), inf);
    EXPECT_EQ(store.GetFloat("-inf"), -inf);
    EXPECT_EQ(store.GetString("bytes"), notUtf8);
    EXPECT_EQ(store.GetInt("CurrentLevel"), 9);
    EXPECT_TRUE(store.GetSetAsideFile().empty());

    // A reader that knows only "type" and "value" finds a number for every float and a text for
    // every string.
    const auto doc = nlohmann::json::parse(Read(File()));
    for (auto& [key, entry] : doc["entries"].items()) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(entry["type"] != "float" || entry["value"].is_number());
        EXPECT_TRUE(entry["type"] != "string" || entry["value"].is_string());
    }
    // JSON has no number for infinity, so "value" carries the largest finite float and "nonFinite"
    // the real meaning. FLT_MAX converts to double without loss, which permits the exact
    // comparison.
    EXPECT_EQ(doc["entries"]["inf"]["value"].get<double>(), FLT_MAX);
    EXPECT_EQ(doc["entries"]["inf"]["nonFinite"], "Infinity");
    EXPECT_EQ(doc["entries"]["bytes"]["bytes"], "c34120fffe20636166c3a9");
}

TEST_F(FileStore, UnreadableEntriesAreDamagedNotCutAndTheRestLoads) {
    struct Case {
        const char* entry;
        const char* problem;
    };
    // The first three integers lie outside -2147483648 to 2147483647; cutting 5000000000 to 32
    // bits would silently give 705032704. 18446744073709551615 also exceeds a signed 64-bit
    // integer, and 1e300 is a valid double above the float maximum of about 3.4e38.
    const Case cases[] = {
        {R"({"type": "int", "value": 5000000000})", "does not fit 32 bits"},
        {R"({"type": "int", "value": -2147483649})", "does not fit 32 bits"},
        {R"({"type": "int", "value": 18446744073709551615})", "does not fit 32 bits"},
        {R"({"type": "int", "value": 1.5})", "not an integer"},
        {R"({"type": "float", "value": 1e300})", "does not fit 32 bits"},
        {R"({"type": "float", "value": 1, "nonFinite": "Huge"})", "\"nonFinite\""},
        {R"({"type": "string", "value": "a", "bytes": "zz"})", "not hex digits"},
        {R"({"type": 3, "value": 1})", "needs a \"type\" text"},
        {R"({"type": "long", "value": 1})", "unknown type \"long\""},
        {R"(7)", "needs a \"type\" text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Clears the file and the set-aside copy of the previous case, so each case starts from an
        // empty folder.
        std::filesystem::remove_all(f.TempDir());
        std::filesystem::create_directories(f.TempDir());
        const std::string text = std::string(R"({"format": 1, "entries": {"Bad": )") + c.entry +
                                 R"(, "Good": {"type": "int", "value": 4}, "Name": {"type": "string", "value": "x"}}})";
        std::ofstream(File()) << text;
        LogCapture log;
        FilePreferenceStore store(File());
        EXPECT_EQ(store.GetInt("Good"), 4);
        EXPECT_EQ(store.GetString("Name"), "x");
        EXPECT_FALSE(store.HasKey("Bad"));
        ASSERT_EQ(log.Count(LogLevel::ERROR), 1);
        EXPECT_TRUE(log.Contains(LogLevel::ERROR, "entry \"Bad\""));
        EXPECT_TRUE(log.Contains(LogLevel::ERROR, c.problem)) << log.Entries()[0].text;
        ASSERT_FALSE(store.GetSetAsideFile().empty());
        EXPECT_EQ(Read(store.GetSetAsideFile()), text) << "the copy holds the entry that was not read";

        // The next save drops the entry from the store; its text stays in the copy.
        ASSERT_TRUE(store.Save());
        // No setter ran between loading and the save above, yet that save must have written: this
        // store finds Good and no damage, which the old text could not give.
        FilePreferenceStore again(File());
        EXPECT_EQ(again.GetInt("Good"), 4);
        EXPECT_TRUE(again.GetSetAsideFile().empty());
        EXPECT_EQ(Read(store.GetSetAsideFile()), text);
    }
}

TEST_F(FileStore, ADamagedFileThatCannotBeSetAsideIsReportedAndNeverReplaced) {
    // One name byte short of the longest a file may have: the set-aside name is too long, for root too.
    const std::filesystem::path file = f.TempDir() / (std::string(250, 'p') + ".json");
    const std::string damaged = "{\"entries\": {";
    std::ofstream(file) << damaged;
    LogCapture log;
    FilePreferenceStore store(file);
    ASSERT_EQ(log.Count(LogLevel::ERROR), 1);
    const std::string& error = log.Entries()[0].text;
    EXPECT_NE(error.find("could not be set aside"), std::string::npos) << error;
    EXPECT_NE(error.find("stays where it is"), std::string::npos) << error;
    EXPECT_EQ(error.find("; set aside as"), std::string::npos) << error;
    EXPECT_TRUE(store.GetSetAsideFile().empty());
    EXPECT_TRUE(store.KeepsDamagedFileInPlace());

    store.SetInt("CurrentLevel", 1);
    // The new value lives only in memory. Replacing the file would destroy the sole copy of the
    // damaged text, so Save returns false and leaves it.
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "is not replaced"));
    EXPECT_EQ(Read(file), damaged);
}

TEST_F(FileStore, ASaveWithNothingChangedWritesNothing) {
    FilePreferenceStore store(File());
    store.SetInt("CurrentLevel", 2);
    ASSERT_TRUE(store.Save());
    // Changes the file behind the store's back. The store does not reread it, so a needless write
    // would show as a lost marker.
    std::ofstream(File()) << "marker";
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(Read(File()), "marker");
    store.SetInt("CurrentLevel", 3);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(FilePreferenceStore(File()).GetInt("CurrentLevel"), 3);
}

TEST_F(FileStore, DamagedValuesAreKeptBesideTheStoreOnceEach) {
    FilePreferenceStore store(File());
    // The key contains a slash, which would name a subfolder if it were copied into the file name
    // unchanged.
    auto first = store.KeepDamagedValue("BUCKET/ONE", "damaged text");
    ASSERT_TRUE(first.Ok()) << first.ErrorText();
    EXPECT_EQ(Read(f.TempDir() / first.Value()), "damaged text");
    EXPECT_EQ(first.Value().find('/'), std::string::npos);
    auto again = store.KeepDamagedValue("BUCKET/ONE", "damaged text");
    ASSERT_TRUE(again.Ok());
    // The same key and text give the same name, so repeated reports do not pile up copies;
    // different text under the same key gets another file.
    EXPECT_EQ(again.Value(), first.Value());
    auto other = store.KeepDamagedValue("BUCKET/ONE", "other text");
    ASSERT_TRUE(other.Ok());
    EXPECT_NE(other.Value(), first.Value());
    EXPECT_EQ(Read(f.TempDir() / other.Value()), "other text");
    EXPECT_EQ(Read(f.TempDir() / first.Value()), "damaged text");
    EXPECT_FALSE(std::filesystem::exists(File())) << "the store itself is not written";

    FilePreferenceStore nowhere(f.TempDir() / "missing" / "folder" / "preferences.json");
    auto failed = nowhere.KeepDamagedValue("B", "text");
    EXPECT_FALSE(failed.Ok());
    EXPECT_NE(failed.ErrorText().find("missing"), std::string::npos) << failed.ErrorText();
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
