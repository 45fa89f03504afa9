#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Hands;
class HeadlessHost;
class PlayerHands;
class SceneObject;

// Plays a session from a script of one command a line, without a window. Every query prints one line of
// the form `what ARG = value`; every problem prints `error: line N: ...` and the script goes on. A bad
// script can never crash the game: arguments are parsed defensively and paths are only looked up.
//
// A script that begins with kRecordingHeader is a recording (SessionRecorder writes one): it must run to
// its `quit`, so one cut short fails at its last line. Failures (Fail) make failed() true, and the
// program exits non-zero on them; plain errors only print.
class ScriptedDriver {
public:
    using Arguments = std::vector<std::string>;
    // A command returns false when the session must end (quit).
    using Command = std::function<bool(const std::string& rest)>;

    ScriptedDriver(HeadlessHost& host, std::ostream& out);
    ~ScriptedDriver();
    ScriptedDriver(const ScriptedDriver&) = delete;
    ScriptedDriver& operator=(const ScriptedDriver&) = delete;

    // The longest line a script may have, without its newline; a longer one is an error and is skipped.
    static constexpr std::size_t kMaxLineBytes = std::size_t{64} * 1024;
    // The first line of a recording.
    static constexpr std::string_view kRecordingHeader = "# a recorded window session";

    // `text` with every control byte (and DEL) written as \xNN, so that a script's bytes cannot drive
    // the terminal that shows the line.
    static std::string Printable(std::string_view text);

    // Runs until the script ends or a `quit`.
    void Run(std::istream& script);
    // Runs one line; false once the session has ended.
    bool Execute(const std::string& line, int lineNumber);

    // Later controls register their own commands (joystick axes, app pause, ...).
    void AddCommand(const std::string& name, Command command);
    // Prints an error line for the command being run, its control bytes escaped.
    void Error(const std::string& message);
    // An error that makes the whole run a failure (a replay that parts from its recording).
    void Fail(const std::string& message);
    bool failed() const { return m_failed; }
    // A recording's state check ran (whatever it found).
    void CountCheck() { ++m_checks; }
    std::ostream& out() { return m_out; }
    HeadlessHost& host() { return m_host; }
    // The player's hands the player commands act through: those given to UseHands (the window's), else
    // from the first use on hands that feed the host's input.
    PlayerHands& hands();
    // Before the first player command: act with `hands`, which outlive the driver.
    void UseHands(Hands& hands);

    // A full path from a scene root ("Canvas/Panel/Yes"), or a bare name: the first active object of that
    // name, else the first of that name at all.
    SceneObject* Resolve(const std::string& path) const;

private:
    enum class LineRead { Line, TooLong, End, Broken };
    // The next line without its newline; TooLong as soon as it passes kMaxLineBytes, with the rest of it
    // still to be read; Broken when the stream cannot be read (a folder, a device that fails), with the
    // reason in `why`.
    static LineRead ReadLine(std::istream& script, std::string& line, std::string& why);
    static LineRead SkipRestOfLine(std::istream& script, std::string& why);
    void AddBuiltInCommands();

    HeadlessHost& m_host;
    std::ostream& m_out;
    std::unique_ptr<Hands> m_ownHands;
    Hands* m_handsGiven = nullptr;
    std::unique_ptr<PlayerHands> m_hands;
    std::map<std::string, Command> m_commands;
    int m_line = 0;
    std::size_t m_logRead = 0;
    bool m_failed = false;
    int m_checks = 0;
};
