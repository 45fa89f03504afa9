#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The game's log. Every line goes to the current sink (stderr unless a host replaced it) and is kept in
// memory so that tests and the scripted driver can read what was written. Main thread only.
class Log {
public:
    enum class Level { Info, Warning, Error };

    struct Line {
        Level level;
        std::string text;
    };

    using Sink = std::function<void(const Line&)>;

    static void Info(std::string_view text) { Write(Level::Info, text); }
    static void Warning(std::string_view text) { Write(Level::Warning, text); }
    static void Error(std::string_view text) { Write(Level::Error, text); }
    static void Write(Level level, std::string_view text);

    // Lines written since start-up or the last Clear(), oldest first.
    static const std::vector<Line>& Lines();
    static bool Contains(std::string_view text);
    static void Clear();

    // Replaces where lines go; an empty sink restores stderr. The in-memory record is kept either way.
    static void SetSink(Sink sink);
};
