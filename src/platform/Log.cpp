/*
 * Keeps a bounded record of log lines and passes each new one to the sink, or to stderr when no
 * sink is set. All functions share one state object, without a lock. The shown level filters
 * stderr alone.
 */
#include "platform/Log.h"

#include <cstdio>

namespace {

struct LogState {
    std::vector<Log::Line> lines;
    std::size_t dropped = 0;
    Log::Sink sink;
    Log::Level shown = Log::Level::Info;
};

// Built on first use, so a line logged during another file's static initialization finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(Log::Level level) {
    switch (level) {
    case Log::Level::Warning:
        return "warning: ";
    case Log::Level::Error:
        return "error: ";
    case Log::Level::Info:
    case Log::Level::Debug:
        break;
    }
    return "";
}

} // namespace

void Log::Write(Level level, std::string_view text) {
    LogState& state = State();
    // Dropping half at a time keeps the cost of a line constant on average.
    if (state.lines.size() >= 2 * kKeptLines) {
        // At 200000 lines the oldest 100000 go and the dropped count grows by as many, so index
        // plus Dropped() still numbers a line.
        state.lines.erase(state.lines.begin(), state.lines.begin() + static_cast<std::ptrdiff_t>(kKeptLines));
        state.dropped += kKeptLines;
    }
    state.lines.push_back(Line{level, std::string(text)});
    if (state.sink) {
        state.sink(state.lines.back());
    } else if (level >= state.shown) {
        // The text need not end in a null, hence the explicit length.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
}

std::size_t Log::Dropped() {
    return State().dropped;
}

const std::vector<Log::Line>& Log::Lines() {
    return State().lines;
}

bool Log::Contains(std::string_view text) {
    for (const Line& line : State().lines) {
        if (line.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The sink and the shown level stay as set.
void Log::Clear() {
    State().lines.clear();
    State().dropped = 0;
}

void Log::SetSink(Sink sink) {
    State().sink = std::move(sink);
}

void Log::SetShownLevel(Level level) {
    State().shown = level;
}

Log::Level Log::ShownLevel() {
    return State().shown;
}
