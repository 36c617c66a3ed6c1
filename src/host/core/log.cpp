/*
 * Sends each log line to stderr, if its level passes the console filter, and then to every sink,
 * whatever the level. The sinks and console settings live in one process-wide state that Log and
 * LogCapture share. LogCapture is itself a sink: it silences the console while it lives and puts
 * the former setting back when it dies.
 */
#include "host/core/log.h"

#include <cstdio>
#include <utility>

namespace host {
namespace {

struct SinkEntry {
    int id;
    Log::Sink sink;
};

struct LogState {
    std::vector<SinkEntry> sinks;
    int nextId = 1;
    LogLevel consoleLevel = LogLevel::Warning;
    bool consoleEnabled = true;
};

// Built on first use, so a line logged while other statics are still being initialised finds a
// working state.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (s.consoleEnabled && level >= s.consoleLevel) {
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()),
                     text.data());
    }
    // A sink may add or remove sinks; walk a copy.
    const std::vector<SinkEntry> sinks = s.sinks;
    // Because the copy is walked, a sink removed by another sink during this line still receives
    // it, and one added now starts with the next line.
    for (const SinkEntry& e : sinks)
        e.sink(level, text);
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    const int id = s.nextId++;
    s.sinks.push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(int id) {
    auto& sinks = State().sinks;
    std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Log::SetConsoleLevel(LogLevel level) {
    State().consoleLevel = level;
}
void Log::SetConsoleEnabled(bool enabled) {
    State().consoleEnabled = enabled;
}

LogCapture::LogCapture() {
    consoleWas_ = State().consoleEnabled;
    State().consoleEnabled = false;
    id_ = Log::AddSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    // The sink holds a pointer to this object, so it has to be gone before the object is.
    Log::RemoveSink(id_);
    State().consoleEnabled = consoleWas_;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const Line& l : lines_) {
        if (l.text.find(fragment) != std::string::npos) return true;
    }
    return false;
}

int LogCapture::Count(LogLevel atLeast) const {
    int n = 0;
    for (const Line& l : lines_)
        n += l.level >= atLeast ? 1 : 0;
    return n;
}

}  // namespace host
