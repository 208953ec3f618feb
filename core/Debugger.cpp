/*
 * Sends log lines to a file in the application's data folder, to a list in memory per category,
 * and to the engine's own log. Init puts the last run's file aside, opens a new one and sets up
 * the categories; until then there is no file and only the default category exists. The shorter
 * logging calls and Assert end in the four-argument Log, which looks up the category and applies a
 * separate filter to each destination.
 */
#include "core/Debugger.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "core/SharedSystems.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define PELL_HAS_BACKTRACE 1
#endif

namespace PellCore::Debugging {

// A mask of severity bits. In Log it gates the file alone, not the console or the lists in memory.
std::int32_t Debugger::s_loggingLevel = MESSAGE | WARNING | ERROR;
Debugger::System Debugger::s_defaultSystem;
std::vector<Debugger::System> Debugger::s_systems;
std::set<std::string> Debugger::s_ignoreDebug;
std::unique_ptr<std::ofstream> Debugger::s_logStream;
std::string Debugger::s_lastErrorStackTrace;

namespace {

// One line per frame; identical for two calls along the same path in one run.
std::string CurrentStackTrace() {
#ifdef PELL_HAS_BACKTRACE
    void* frames[64];
    int count = backtrace(frames, 64);
    char** symbols = backtrace_symbols(frames, count);
    std::string trace;
    for (int i = 0; i < count; ++i) {
        // backtrace_symbols returns null when it cannot allocate; each frame then becomes "?".
        trace += symbols ? symbols[i] : "?";
        trace += '\n';
    }
    // The strings live in the same block as the array, so one free releases both.
    std::free(symbols);
    return trace;
#else
    return {};
#endif
}

std::int64_t MillisecondsSinceEpoch() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

std::string_view Debugger::GetColour(int colour) {
    switch (colour) {
        case RED: return "FF0000FF";
        case BLUE: return "00FFFFFF";
        case GREEN: return "00FF00FF";
        case YELLOW: return "FFFF00FF";
        case BLACK: return "000000FF";
        default: return "C0C0C0FF";
    }
}

void Debugger::Init(std::span<const std::string_view> gameSystems) {
    // An earlier stream may still have the file open, so it is closed before the file is copied
    // and removed.
    CloseFileStream();
    namespace fs = std::filesystem;
    fs::path folder = engine::Application::DataPath();
    fs::path path = folder / SAVE_FILE;
    fs::path previous = folder / PREVIOUS_SAVE_FILE;
    std::error_code error;
    if (fs::exists(path, error)) {
        // copy_file without options fails if the target exists, so the older copy goes first.
        fs::remove(previous, error);
        fs::copy_file(path, previous, error);
        // The original is removed only after a good copy. Otherwise it stays, and the append mode
        // below adds to it.
        if (!error) fs::remove(path, error);
        if (error)
            engine::Log::Warning("Log file " + path.string() + " could not be kept as " + previous.string() + ": " +
                                 error.message());
    }
    s_logStream = std::make_unique<std::ofstream>(path, std::ios::app);
    if (!*s_logStream) {
        engine::Log::Warning("Log file " + path.string() + " could not be opened; messages go to the console only");
        s_logStream.reset();
    }

    std::span<const std::string_view> core = SharedSystems::Names();
    std::size_t count = gameSystems.size() + SharedSystems::MAX_SYSTEMS - 1;
    // Replaces each category, so lines collected before and flags set before are dropped.
    s_systems.assign(count, System());
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t coreCount = SharedSystems::MAX_SYSTEMS;
        s_systems[i].name = std::string(i < coreCount ? core[i] : gameSystems[i - coreCount]);
    }
}

// An unknown index falls back to the default category, with an error in the engine's log. A
// reference into the table is good only until Init rebuilds it.
Debugger::System& Debugger::SystemAt(int system) {
    if (system == DEFAULT_SYSTEM) return s_defaultSystem;
    if (system < 0 || system >= static_cast<int>(s_systems.size())) {
        engine::Log::Error("Debugger: log category " + std::to_string(system) +
                           " does not exist; the default category is used");
        return s_defaultSystem;
    }
    return s_systems[static_cast<std::size_t>(system)];
}

std::string Debugger::SeverityName(std::int32_t severity) {
    switch (severity) {
        case MESSAGE: return "MESSAGE";
        case WARNING: return "WARNING";
        case ERROR: return "ERROR";
        default: return std::to_string(severity);
    }
}

void Debugger::Log(std::string_view log, Severity severity, int system, Colour) {
    System& category = SystemAt(system);
    // True when each bit of the severity is also in the level: with WARNING | ERROR set, MESSAGE
    // leaves its own bit over and is not written.
    if ((severity & ~s_loggingLevel) == 0 && category.enableLogging && s_logStream) {
        *s_logStream << MillisecondsSinceEpoch() << " :: " << SeverityName(severity) << " :: " << category.name
                     << " :: " << log << '\n';
        s_logStream->flush();  // the file must hold every line if the app is killed
    }
    // Kept whatever the level and the category's flag say.
    category.logs.emplace_back(log);

    std::string console = category.name + " :: " + std::string(log);
    switch (severity) {
        case ERROR:
            // Stored even for an ignored error, so it describes the latest one.
            s_lastErrorStackTrace = CurrentStackTrace();
            // An empty trace cannot identify a call path, so such an error is printed regardless.
            if (s_lastErrorStackTrace.empty() || !s_ignoreDebug.contains(s_lastErrorStackTrace))
                engine::Log::Error(console);
            break;
        case WARNING: engine::Log::Warning(console); break;
        case MESSAGE:
            if (category.enableLogging) engine::Log::Message(console);
            break;
    }
}

void Debugger::Log(std::string_view log, int system, Colour colour) { Log(log, MESSAGE, system, colour); }
void Debugger::Warning(std::string_view log, int system) { Log(log, WARNING, system, WHITE); }
void Debugger::Error(std::string_view log, int system) { Log(log, ERROR, system, WHITE); }

void Debugger::Assert(bool condition, std::string_view message) {
    if (!condition) Log(message, ERROR, DEFAULT_SYSTEM, WHITE);
}

void Debugger::SetLoggingLevel(std::int32_t level) { s_loggingLevel = level; }
void Debugger::SetLoggingEnabled(bool enabled, int system) { SystemAt(system).enableLogging = enabled; }

// The default category lives outside the table and keeps its flag.
void Debugger::EnableAllSystems(bool enable) {
    for (System& system : s_systems) system.enableLogging = enable;
}

std::vector<std::string>& Debugger::GetSystemLogs(int system) { return SystemAt(system).logs; }

// The text must match a whole trace exactly to silence its error on the console; the file and the
// list still receive it.
void Debugger::IgnoreStackTrace(std::string stackTrace) { s_ignoreDebug.insert(std::move(stackTrace)); }

// Log skips the file from here until Init opens it again.
void Debugger::CloseFileStream() { s_logStream.reset(); }

}  // namespace PellCore::Debugging
