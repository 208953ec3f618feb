/*
 * Formats log lines for stderr and hands the same entries to installed sinks. The level functions
 * all go through Write, which resolves the context object to its path at once, so an entry stays
 * readable after the object is gone. LogCapture is itself a sink: it registers on construction,
 * collects entries and unregisters on destruction.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

#include "engine/core/SceneObject.h"

namespace engine {
namespace {

struct SinkEntry {
    int id;
    Log::Sink sink;
};

std::vector<SinkEntry>& Sinks() {
    static std::vector<SinkEntry> sinks;
    return sinks;
}
int s_nextSinkId = 1;
// A count and not a flag, so that with nested captures stderr stays silent until the last
// silencing one ends.
int s_silenceCount = 0;  // LogCapture instances that silence stderr
bool s_echo = true;

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::MESSAGE: return "message";
        case LogLevel::WARNING: return "warning";
        case LogLevel::ERROR: return "error";
    }
    return "?";
}

}  // namespace

void Log::Message(std::string_view text, const SceneObject* context) { Write(LogLevel::MESSAGE, text, context); }
void Log::Warning(std::string_view text, const SceneObject* context) { Write(LogLevel::WARNING, text, context); }
void Log::Error(std::string_view text, const SceneObject* context) { Write(LogLevel::ERROR, text, context); }

void Log::Write(LogLevel level, std::string_view text, const SceneObject* context) {
    LogEntry entry{level, std::string(text), context ? context->GetPath() : std::string()};
    // Silencing affects stderr only; the sinks below still get the entry.
    if (s_echo && s_silenceCount == 0) {
        if (entry.context.empty())
            std::fprintf(stderr, "[%s] %s\n", LevelName(level), entry.text.c_str());
        else
            std::fprintf(stderr, "[%s] %s (%s)\n", LevelName(level), entry.text.c_str(), entry.context.c_str());
    }
    // A sink may add or remove sinks; walk a copy.
    auto sinks = Sinks();
    // A sink removed during this walk still receives the current entry, and one added during it
    // starts with the next.
    for (auto& s : sinks) s.sink(entry);
}

int Log::AddSink(Sink sink) {
    int id = s_nextSinkId++;
    Sinks().push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(int id) {
    auto& sinks = Sinks();
    std::erase_if(sinks, [id](const SinkEntry& s) { return s.id == id; });
}

void Log::SetEchoToStderr(bool echo) { s_echo = echo; }

LogCapture::LogCapture(bool silence) : m_silenced(silence) {
    // The sink holds this, so the capture must stay at its address until the destructor removes
    // the sink.
    m_sink = Log::AddSink([this](const LogEntry& e) { m_entries.push_back(e); });
    if (silence) ++s_silenceCount;
}

LogCapture::~LogCapture() {
    Log::RemoveSink(m_sink);
    if (m_silenced && s_silenceCount > 0) --s_silenceCount;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (auto& e : m_entries) n += e.level == level;
    return n;
}

// An empty text matches any entry of the level.
bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (auto& e : m_entries)
        if (e.level == level && e.text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace engine
