// The game's own autoplay run, as a person at a terminal sees it: lines as levels end, and a stop
// signal that ends the run the way quitting does.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

extern char** environ;

namespace {

namespace fs = std::filesystem;

int StoredLevel(const fs::path& data) {
    std::ifstream stored(data / "preferences.json");
    std::stringstream text;
    text << stored.rdbuf();
    const std::string json = text.str();
    const auto at = json.find("\"CurrentLevel\"");
    if (at == std::string::npos) return -1;
    const auto value = json.find("\"value\"", at);
    if (value == std::string::npos) return -1;
    return std::stoi(json.substr(json.find(':', value) + 1));
}

TEST(AutoplayRunTest, PrintsEachLevelAsItEndsAndAStopSignalSavesAndEndsTheRun) {
    const fs::path data = fs::temp_directory_path() / ("pell_autoplay_run_" + std::to_string(::getpid()));
    fs::remove_all(data);
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string dataArg = data.string();
    const char* argv[] = {PELL_GAME_EXECUTABLE, "--headless", "--autoplay", "--until-level", "1000", "--data-dir",
                          dataArg.c_str(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, PELL_GAME_EXECUTABLE, &actions, nullptr, const_cast<char**>(argv), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);

    // The first level's line arrives while the run goes on, not when it ends.
    std::FILE* lines = ::fdopen(out[0], "r");
    ASSERT_NE(lines, nullptr);
    char line[256];
    std::string first;
    while (std::fgets(line, sizeof line, lines)) {
        first = line;
        if (first.rfind("level ", 0) == 0) break;
    }
    EXPECT_EQ(first.rfind("level 1 complete", 0), 0u) << first;
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    std::string rest;
    while (std::fgets(line, sizeof line, lines)) rest += line;
    std::fclose(lines);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the run did not end by itself after SIGTERM";
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    EXPECT_NE(rest.find("autoplay stopped"), std::string::npos) << rest;
    EXPECT_NE(rest.find("stopped by SIGTERM"), std::string::npos) << rest;

    // The quit save stored the level reached: at least the one after the first.
    EXPECT_GE(StoredLevel(data), 2);
    fs::remove_all(data);
}

// The designer's report plays the levels in turn (here the first three: the bot's tests play them
// all) and leaves the player's progress as it was.
TEST(AutoplayRunTest, TheLevelReportPrintsALinePerLevelAndKeepsTheStoredLevel) {
    const fs::path data = fs::temp_directory_path() / ("pell_level_report_" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    std::ofstream(data / "preferences.json") << "{\"entries\": {\"CurrentLevel\": {\"type\": \"int\", \"value\": 5}}}\n";
    const std::string command = std::string(PELL_GAME_EXECUTABLE) + " --level-report --until-level 3 --data-dir '" + data.string() + "' 2>/dev/null";
    std::FILE* run = ::popen(command.c_str(), "r");
    ASSERT_NE(run, nullptr);
    char line[512];
    int levels = 0;
    std::string all;
    while (std::fgets(line, sizeof line, run)) {
        const std::string text = line;
        all += text;
        if (text.rfind("level ", 0) != 0) continue;
        ++levels;
        EXPECT_EQ(std::stoi(text.substr(6)), levels) << text;
        EXPECT_NE(text.find("difficulty"), std::string::npos) << text;
        EXPECT_NE(text.find("| Cannon"), std::string::npos) << text;
    }
    const int status = ::pclose(run);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << all;
    EXPECT_EQ(levels, 3) << all;
    EXPECT_EQ(StoredLevel(data), 5);
    fs::remove_all(data);
}

}  // namespace
