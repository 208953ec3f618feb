#pragma once
// The console log: messages, warnings and errors, each with an optional context object.
// Every line goes to stderr and to the installed sinks (tests install one to read what was logged).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

enum class LogLevel { MESSAGE, WARNING, ERROR };

struct LogEntry {
    LogLevel level;
    std::string text;
    std::string context;  // path of the context object ("Level/Cannon"), empty when none was given
};

class Log {
public:
    using Sink = std::function<void(const LogEntry&)>;

    static void Message(std::string_view text, const SceneObject* context = nullptr);
    static void Warning(std::string_view text, const SceneObject* context = nullptr);
    static void Error(std::string_view text, const SceneObject* context = nullptr);
    static void Write(LogLevel level, std::string_view text, const SceneObject* context = nullptr);

    // Sinks are called in the order they were added; the returned id removes one again.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Whether lines also go to stderr (on by default; tests that expect errors may turn it off).
    static void SetEchoToStderr(bool echo);
};

// Collects what is logged while it lives; for tests.
class LogCapture {
public:
    explicit LogCapture(bool silence = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return m_entries; }
    int Count(LogLevel level) const;
    // Whether any entry of the level contains the text.
    bool Contains(LogLevel level, std::string_view text) const;
    void Clear() { m_entries.clear(); }

private:
    std::vector<LogEntry> m_entries;
    int m_sink;
    bool m_silenced;
};

}  // namespace engine
