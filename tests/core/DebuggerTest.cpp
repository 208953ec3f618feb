/*
 * Checks where a log call ends up: in the log file, on the engine's console or in the list kept in
 * memory for its category. Debugger is static, so the fixture gives it a folder of its own and
 * resets the level before each test, then closes the file afterwards. Init comes first in the
 * fixture's tests, as it moves the old log aside and builds the category list. Enabled categories
 * and the level mask then decide what is written to the file, while warnings and errors reach the
 * console even from disabled categories.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "core/Debugger.h"
#include "core/SharedSystems.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace PellCore::Debugging {
namespace {

namespace fs = std::filesystem;
using engine::LogLevel;

// A missing file gives an empty string, just like an empty one, so tests that care about the
// difference also ask fs::exists.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DebuggerTest : public ::testing::Test {
protected:
    DebuggerTest() {
        m_oldDataPath = engine::Application::DataPath();
        fs::create_directories(folder);
        engine::Application::SetDataPath(folder.string());
        // The level is static and some tests change it, so it is set again here for the next one.
        Debugger::SetLoggingLevel(Debugger::MESSAGE | Debugger::WARNING | Debugger::ERROR);
    }
    ~DebuggerTest() override {
        // The stream has to be closed before the folder is removed, since some platforms refuse to
        // delete an open file.
        Debugger::CloseFileStream();
        engine::Application::SetDataPath(m_oldDataPath);
        fs::remove_all(folder);
    }
    void Init() { Debugger::Init(SharedSystems::Names()); }
    std::string LogFile() { return ReadFile(folder / "varnet_log.txt"); }

    // The test's name is part of the path, so tests do not find each other's logs. As a member
    // initialiser it is ready before the constructor body creates the folder.
    fs::path folder = fs::temp_directory_path() /
                      ("pell_debugger_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    engine::LogCapture console;

private:
    std::string m_oldDataPath;
};

TEST_F(DebuggerTest, StartKeepsExactlyOnePreviousLog) {
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // Init moves the file.
    std::ofstream(folder / "varnet_log.txt") << "last run\n";
    std::ofstream(folder / "previous_varnet_log.txt") << "run before\n";
    Init();
    EXPECT_EQ(ReadFile(folder / "previous_varnet_log.txt"), "last run\n");
    ASSERT_TRUE(fs::exists(folder / "varnet_log.txt"));
    EXPECT_EQ(LogFile(), "");

    // Needed for the message below to reach the file, otherwise there would be nothing to find in
    // the previous log.
    Debugger::SetLoggingEnabled(true, SharedSystems::CORE);
    Debugger::Log("second run", SharedSystems::CORE);
    // Init also works while a log is open: the current file becomes the previous one and replaces
    // "last run", so older logs do not pile up.
    Init();
    EXPECT_NE(ReadFile(folder / "previous_varnet_log.txt").find("second run"), std::string::npos);
    EXPECT_EQ(LogFile(), "");
}

TEST_F(DebuggerTest, FirstStartCreatesAnEmptyLog) {
    Init();
    EXPECT_TRUE(fs::exists(folder / "varnet_log.txt"));
    EXPECT_FALSE(fs::exists(folder / "previous_varnet_log.txt"));
}

TEST_F(DebuggerTest, CategoriesAreTheCoreOnesThenTheGameOnes) {
    Init();
    // The core list has 42 names, and Init was given the same list as the game's, so there are 84
    // categories and the names start over at index 42.
    ASSERT_EQ(Debugger::SystemCount(), 84);
    EXPECT_EQ(Debugger::GetSystemName(0), "SERVER");
    EXPECT_EQ(Debugger::GetSystemName(9), "AUDIO");
    EXPECT_EQ(Debugger::GetSystemName(41), "FORCE_AB_TEST");
    EXPECT_EQ(Debugger::GetSystemName(42), "SERVER");
    EXPECT_EQ(Debugger::GetSystemName(83), "FORCE_AB_TEST");

    // The last name is an end marker and does not become a category: 42 + 2 = 44. The categories
    // from the earlier Init are replaced, not added to.
    const std::string_view game[] = {"LEVELS", "CANNONS", "MAX_GAME_SYSTEMS"};
    Debugger::Init(game);
    ASSERT_EQ(Debugger::SystemCount(), 44);
    EXPECT_EQ(Debugger::GetSystemName(42), "LEVELS");
    EXPECT_EQ(Debugger::GetSystemName(43), "CANNONS");
}

TEST_F(DebuggerTest, DisabledCategoriesKeepMessagesAndForwardWarnings) {
    Init();
    Debugger::Warning("volume low", SharedSystems::AUDIO);
    Debugger::Log("quiet", SharedSystems::AUDIO);
    EXPECT_EQ(LogFile(), "");
    EXPECT_EQ(console.Count(LogLevel::WARNING), 1);
    EXPECT_TRUE(console.Contains(LogLevel::WARNING, "AUDIO :: volume low"));
    EXPECT_EQ(console.Count(LogLevel::MESSAGE), 0) << "messages of disabled categories stay off the console";
    // The list in memory takes both texts in call order, without the category prefix, though the
    // category is disabled and the file stayed empty.
    EXPECT_EQ(Debugger::GetSystemLogs(SharedSystems::AUDIO), (std::vector<std::string>{"volume low", "quiet"}));
}

TEST_F(DebuggerTest, TheLevelFiltersTheFileNotTheConsole) {
    Init();
    Debugger::SetLoggingEnabled(true, SharedSystems::AUDIO);
    Debugger::SetLoggingLevel(Debugger::ERROR);
    Debugger::Log("m", SharedSystems::AUDIO);
    EXPECT_EQ(LogFile(), "");
    // The category is enabled, so the message reaches the console although the level keeps it out
    // of the file.
    EXPECT_TRUE(console.Contains(LogLevel::MESSAGE, "AUDIO :: m"));

    Debugger::SetLoggingLevel(273);
    using namespace std::chrono;
    auto now = [] { return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count(); };
    long long before = now();
    Debugger::Warning("w", SharedSystems::AUDIO);
    Debugger::Error("e", SharedSystems::SAVE_DATA);  // its category is disabled
    // This overload takes the level, the category and a colour. The colour leaves no trace in the
    // file, as the pattern below shows.
    Debugger::Log("x", Debugger::MESSAGE, SharedSystems::AUDIO, Debugger::RED);
    long long after = now();

    std::string text = LogFile();
    std::smatch match;
    // regex_match has to cover the whole text, so an extra line, such as the error from the
    // disabled category, would make it fail.
    ASSERT_TRUE(std::regex_match(text, match, std::regex("(\\d+) :: WARNING :: AUDIO :: w\n(\\d+) :: MESSAGE :: AUDIO :: x\n")))
        << text;
    // The two captured numbers are the time stamps, in milliseconds since the epoch, and must lie
    // between the readings taken before and after the calls.
    for (int i : {1, 2}) {
        long long stamp = std::stoll(match[i]);
        EXPECT_GE(stamp, before);
        EXPECT_LE(stamp, after);
    }
    EXPECT_TRUE(console.Contains(LogLevel::ERROR, "SAVE_DATA :: e"));
}

TEST_F(DebuggerTest, DefaultCategoryAssertAndUnknownCategories) {
    Init();
    // The list may already hold entries, so the test counts what is added.
    std::size_t before = Debugger::GetSystemLogs(Debugger::DEFAULT_SYSTEM).size();
    Debugger::Assert(true, "fine");
    Debugger::Assert(false, "broken");
    EXPECT_TRUE(console.Contains(LogLevel::ERROR, "DEFAULT :: broken"));
    EXPECT_FALSE(console.Contains(LogLevel::ERROR, "fine"));
    // An unknown category number is reported as an error, and the text itself is then logged under
    // the default category.
    Debugger::Warning("stray", 500);
    EXPECT_TRUE(console.Contains(LogLevel::ERROR, "log category 500 does not exist"));
    EXPECT_TRUE(console.Contains(LogLevel::WARNING, "DEFAULT :: stray"));
    const auto& logs = Debugger::GetSystemLogs(Debugger::DEFAULT_SYSTEM);
    // Two more entries: "broken" and "stray". The assertion that held and the report about
    // category 500 add nothing here.
    ASSERT_EQ(logs.size(), before + 2);
    EXPECT_EQ(logs.back(), "stray");

    // Enabling all systems leaves the default category out, so its plain messages still do not
    // reach the console.
    Debugger::EnableAllSystems(true);
    Debugger::Log("default stays off");
    EXPECT_FALSE(console.Contains(LogLevel::MESSAGE, "default stays off"));
    Debugger::Log("core is on", SharedSystems::CORE);
    EXPECT_TRUE(console.Contains(LogLevel::MESSAGE, "CORE :: core is on"));
}

// Both rounds must log from the same line, because two separate calls would have different stack
// traces. The round number tells the texts apart.
void LogFromOnePlace(int round) { Debugger::Error("repeated " + std::to_string(round), SharedSystems::CORE); }

TEST_F(DebuggerTest, IgnoredStackTracesStayOffTheConsole) {
    Init();
    Debugger::SetLoggingEnabled(true, SharedSystems::CORE);
    for (int round = 0; round < 2; ++round) {
        LogFromOnePlace(round);
        if (round == 0) {
            if (Debugger::LastErrorStackTrace().empty()) GTEST_SKIP() << "no stack traces on this platform";
            // Ignoring the trace of round 0 is what silences round 1, which arrives by the same
            // path.
            Debugger::IgnoreStackTrace(Debugger::LastErrorStackTrace());
        }
    }
    Debugger::Error("elsewhere", SharedSystems::CORE);
    EXPECT_TRUE(console.Contains(LogLevel::ERROR, "CORE :: repeated 0"));
    EXPECT_FALSE(console.Contains(LogLevel::ERROR, "repeated 1"));
    EXPECT_TRUE(console.Contains(LogLevel::ERROR, "CORE :: elsewhere"));
    // Ignoring a trace affects the console alone: the error is still in the file and among the
    // three entries kept in memory.
    EXPECT_NE(LogFile().find("ERROR :: CORE :: repeated 1"), std::string::npos);
    EXPECT_EQ(Debugger::GetSystemLogs(SharedSystems::CORE).size(), 3u);
}

TEST(DebuggerColour, HexTextPerColour) {
    const char* expected[] = {"C0C0C0FF", "FF0000FF", "00FFFFFF", "00FF00FF", "FFFF00FF", "000000FF"};
    for (int colour = 0; colour < 6; ++colour) EXPECT_EQ(Debugger::GetColour(colour), expected[colour]);
    // Numbers outside 0 to 5, on either side, fall back to the text of colour 0.
    EXPECT_EQ(Debugger::GetColour(6), "C0C0C0FF");
    EXPECT_EQ(Debugger::GetColour(-1), "C0C0C0FF");
}

}  // namespace
}  // namespace PellCore::Debugging
