#pragma once
// The core layer's logging service: class-wide state only.
//
// Messages are sorted into numbered categories (core ones from SharedSystems::Systems, then the
// project's). Every message is kept in its category's list, which is never trimmed. A message is
// written to the log file in the data folder when its severity lies within the logging level and
// its category is enabled, as the line
//   <milliseconds since 1970-01-01 UTC> :: <MESSAGE|WARNING|ERROR> :: <category> :: <text>
// Warnings and errors always reach the console log as "<category> :: <text>", messages only from
// enabled categories. Each Init keeps exactly one previous log file.

#include <cstdint>
#include <fstream>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace PellCore::Debugging {

class Debugger {
public:
    enum Severity : std::int32_t { MESSAGE = 1, WARNING = 16, ERROR = 256 };
    enum Colour : std::int32_t { WHITE = 0, RED = 1, BLUE = 2, GREEN = 3, YELLOW = 4, BLACK = 5 };

    struct System {
        std::string name = "DEFAULT";
        std::vector<std::string> logs;
        bool enableLogging = false;
    };

    static constexpr std::string_view SAVE_FILE = "varnet_log.txt";
    static constexpr std::string_view PREVIOUS_SAVE_FILE = "previous_varnet_log.txt";
    // The category number that selects the default category.
    static constexpr int DEFAULT_SYSTEM = -1;

    // RGBA hex text of a colour; "C0C0C0FF" for values outside 0-5.
    static std::string_view GetColour(int colour);

    // Rotates the log file, opens a new one for appending and builds the categories: the core's
    // 42 followed by gameSystems without its last (count) name.
    static void Init(std::span<const std::string_view> gameSystems);

    // A category number outside the categories is logged as a console error and the message goes
    // to the default category. The colour does not change what is written.
    static void Log(std::string_view log, Severity severity, int system = DEFAULT_SYSTEM, Colour colour = WHITE);
    static void Log(std::string_view log, int system = DEFAULT_SYSTEM, Colour colour = WHITE);
    static void Warning(std::string_view log, int system = DEFAULT_SYSTEM);
    static void Error(std::string_view log, int system = DEFAULT_SYSTEM);
    static void Assert(bool condition, std::string_view message);

    // A bit mask of severities; 273 (all three) at start.
    static void SetLoggingLevel(std::int32_t level);
    static std::int32_t GetLoggingLevel() { return s_loggingLevel; }
    static void SetLoggingEnabled(bool enabled, int system);
    // Every category but the default one.
    static void EnableAllSystems(bool enable);
    static std::vector<std::string>& GetSystemLogs(int system);
    static int SystemCount() { return static_cast<int>(s_systems.size()); }
    static const std::string& GetSystemName(int system) { return SystemAt(system).name; }

    // Errors logged from a call path whose stack trace was passed here still reach the file and
    // the list, not the console. LastErrorStackTrace() is the trace of the latest error (empty on
    // platforms that give no stack traces, where nothing is ever ignored).
    static void IgnoreStackTrace(std::string stackTrace);
    static const std::string& LastErrorStackTrace() { return s_lastErrorStackTrace; }

    static void CloseFileStream();

private:
    static System& SystemAt(int system);
    static std::string SeverityName(std::int32_t severity);

    static std::int32_t s_loggingLevel;
    static System s_defaultSystem;
    static std::vector<System> s_systems;
    static std::set<std::string> s_ignoreDebug;
    static std::unique_ptr<std::ofstream> s_logStream;
    static std::string s_lastErrorStackTrace;
};

}  // namespace PellCore::Debugging
