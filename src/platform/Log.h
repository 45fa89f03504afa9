#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The game's log. Every line goes to the current sink (stderr unless a host replaced it) and is kept in
// memory so that tests and the scripted driver can read what was written: the last kKeptLines at least,
// so a session of hours (a character logs its every step) does not grow without end. Main thread only.
//
// Debug lines are the ones a frame may write every time it runs (the walking figure's steps): the record
// keeps them like any other, but stderr and the developer overlay show them only when the shown level is
// Debug (`--verbose`, or the overlay's switch); a sink of a host's own decides with Shows().
class Log {
public:
    enum class Level { Debug, Info, Warning, Error };

    struct Line {
        Level level;
        std::string text;
    };

    using Sink = std::function<void(const Line&)>;

    static void Debug(std::string_view text) { Write(Level::Debug, text); }
    static void Info(std::string_view text) { Write(Level::Info, text); }
    static void Warning(std::string_view text) { Write(Level::Warning, text); }
    static void Error(std::string_view text) { Write(Level::Error, text); }
    static void Write(Level level, std::string_view text);

    // The record keeps at least this many of the latest lines; older ones are dropped in batches.
    static constexpr std::size_t kKeptLines = 100000;

    // Lines written since start-up or the last Clear(), oldest first, less those dropped.
    static const std::vector<Line>& Lines();
    // How many lines were dropped from the front of the record since start-up or the last Clear(): the
    // number of the line Lines()[0] in the whole record.
    static std::size_t Dropped();
    static bool Contains(std::string_view text);
    static void Clear();

    // Replaces where lines go; an empty sink restores stderr. The in-memory record is kept either way, and
    // a sink is given every line, whatever the shown level.
    static void SetSink(Sink sink);

    // The least level shown to a person (stderr, the overlay); Info unless set. The record keeps all.
    static void SetShownLevel(Level level);
    static Level ShownLevel();
    static bool Shows(Level level) { return level >= ShownLevel(); }
};
