/*
 * Runs a text script against a headless game, one command per line, and writes the answers to an
 * output stream. Run reads the lines byte by byte, and Execute trims each one, splits off its
 * first word and hands the rest to the handler stored under that word. A handler acts on the host
 * by running frames, taps or keys, or reads the scene, settings and log, and returns whether the
 * script goes on. An ordinary mistake is printed with its line number and the script continues,
 * while Fail also records that the run failed. The hands that tap and press keys are built at
 * first use, so others must be supplied before then.
 */
#include "automation/ScriptedDriver.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <exception>
#include <functional>
#include <istream>
#include <limits>
#include <ostream>
#include <sstream>
#include <variant>

#include "automation/PlayerHands.h"
#include "automation/StateHash.h"
#include "engine/headless/FeedHands.h"
#include "engine/headless/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

// Strips the ends only; blanks inside stay. Since '\r' counts as a blank, a script with Windows
// line ends works although ReadLine splits at '\n' alone.
std::string Trim(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) {
        return {};
    }
    const auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

// The whole text must be the number: "12" passes, "12s", " 12" and an empty text don't, because
// from_chars skips no blanks and ptr must reach the end. from_chars also accepts "inf" and "nan",
// which the isfinite test turns away. Look at `value` only after true, as a refused text may
// already have changed it.
bool ParseNumber(const std::string& text, double& value) {
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

// Long enough for any real session, short enough that a typo cannot run for hours.
constexpr double kMaxWaitSeconds = 24.0 * 3600.0;
// Must stay within the range of int, since the frames command casts its checked count to one.
constexpr double kMaxFrames = 10'000'000.0;

// Lists a parent before its children, in the order children() gives. An inactive or destroyed
// object ends the descent, so nothing below it is listed even if a child would pass by itself.
void CollectButtons(SceneObject& object, std::vector<std::string>& paths) {
    if (object.destroyed() || !object.IsActive()) {
        return;
    }
    if (const Button* button = object.Get<Button>(); button && button->CanPress()) {
        paths.push_back(object.Path());
    }
    for (SceneObject* child : object.children()) {
        CollectButtons(*child, paths);
    }
}

// Names the stored type beside the value, so that an int 1 and a string "1" read differently: 1
// (int) against "1" (string). Floats go through a stream at its default six significant digits, so
// 1234567 shows as 1.23457e+06. The last line takes any remaining value for a string; another
// alternative in the variant would throw there.
std::string Describe(const SettingsValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        return std::to_string(*i) + " (int)";
    }
    if (const auto* f = std::get_if<float>(&value)) {
        std::ostringstream text;
        text << *f << " (float)";
        return text.str();
    }
    return "\"" + std::get<std::string>(value) + "\" (string)";
}

} // namespace

// The output stream is held by reference and must outlive the driver. Built-in commands are
// registered here, so a later AddCommand with the same name replaces one.
ScriptedDriver::ScriptedDriver(HeadlessHost& host, std::ostream& out) : m_host(host), m_out(out) {
    AddBuiltInCommands();
}

ScriptedDriver::~ScriptedDriver() {
    // PlayerHands was given a reference to the FeedHands in m_ownHands, so it has to go first.
    m_hands.reset();
    m_ownHands.reset();
}

// Built once, at the first tap or key. FeedHands is made only when UseHands gave nothing, and
// m_handsGiven then points at the driver's own object. From then on the same PlayerHands serves
// every command.
PlayerHands& ScriptedDriver::hands() {
    if (!m_hands) {
        if (m_handsGiven == nullptr) {
            m_ownHands = std::make_unique<FeedHands>(m_host.runtime());
            m_handsGiven = m_ownHands.get();
        }
        m_hands = std::make_unique<PlayerHands>(m_host, *m_handsGiven);
    }
    return *m_hands;
}

// Takes effect only before the first call of hands(); later calls are ignored, because PlayerHands
// is already bound to its Hands. The driver keeps just the pointer, so the caller's object must
// live as long as the driver uses it.
void ScriptedDriver::UseHands(Hands& hands) {
    if (!m_hands) {
        m_handsGiven = &hands;
    }
}

void ScriptedDriver::AddCommand(const std::string& name, Command command) {
    m_commands[name] = std::move(command);
}

// Makes text fit for one line of output by writing control bytes as \x and two hex digits: the
// byte 0x1B becomes \x1b, from its high half 1 and low half b. A newline is escaped too, so a
// message can't spill into a second line.
std::string ScriptedDriver::Printable(std::string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    const auto escape = [&out](unsigned char byte) {
        out += "\\x";
        out += kDigits[byte >> 4];
        out += kDigits[byte & 0xF];
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            if (byte < 0x20 || byte == 0x7F) {
                escape(byte);
            } else {
                out += static_cast<char>(byte);
            }
            ++i;
            continue;
        }
        // A whole UTF-8 sequence passes (names may hold letters of any language), but not the C1
        // controls (U+0080 to U+009F), which some terminals obey; any other high byte is escaped alone.
        const std::size_t length = byte > 0xF4    ? 0
                                   : byte >= 0xF0 ? 4
                                   : byte >= 0xE0 ? 3
                                   : byte >= 0xC2 ? 2
                                                  : 0;
        // The length test comes first, so the loop never reads past the end when a sequence is cut
        // off. Each following byte must have the form 10xxxxxx, which the mask 0xC0 checks.
        bool whole = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; whole && k < length; ++k) {
            whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        }
        if (whole && length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            whole = false;
        }
        // Only the first byte is consumed, and the scan resumes at the next. For C2 85, a C1
        // control, this writes \xc2, and then 85, which can't start a sequence, is written as \x85
        // on its own turn.
        if (!whole) {
            escape(byte);
            ++i;
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

// Reports without marking the run as failed. Messages quote words from the script, hence the pass
// through Printable. The number comes from m_line, so callers outside Execute set that first.
void ScriptedDriver::Error(const std::string& message) {
    m_out << "error: line " << m_line << ": " << Printable(message) << '\n';
}

void ScriptedDriver::Fail(const std::string& message) {
    m_failed = true;
    Error(message);
}

// Ends at the end of the input, at a read failure, or when Execute says stop. A recording should
// leave through that last way, by its quit, so reaching the end of the input with `recording` set
// counts as a failure.
void ScriptedDriver::Run(std::istream& script) {
    std::string line;
    std::string why;
    int number = 0;
    bool recording = false;
    for (;;) {
        LineRead read = ReadLine(script, line, why);
        if (read == LineRead::End && recording) {
            // The recorder ends every recording with its last check and `quit`: it was cut short.
            m_line = number;
            Fail(m_checks == 0 ? "the recording ends here, before its first state check"
                               : "the recording ends here, before its last state check");
        }
        if (read == LineRead::End) {
            return;
        }
        ++number;
        if (read == LineRead::TooLong) {
            // Said at once, before the rest is read: an endless line never ends.
            m_line = number;
            Error("line too long");
            m_out.flush();
            read = SkipRestOfLine(script, why);
            // If the input ended inside the long line, the loop still goes round: the next
            // ReadLine reports End, and the check for a cut-short recording is made there. A
            // broken read falls through to the block below.
            if (read != LineRead::Broken) {
                continue;
            }
        }
        if (read == LineRead::Broken) {
            m_line = number;
            Fail("cannot read the script: " + why);
            m_out.flush();
            return;
        }
        // Tested on the raw line, before Execute trims it, so the header has to start at the very
        // first byte.
        if (number == 1 && line.starts_with(kRecordingHeader)) {
            recording = true;
        }
        if (!Execute(line, number)) {
            return;
        }
    }
}

namespace {

// The next byte of `input`, or eof; a stream that cannot be read throws from its buffer (a folder opened
// as a file), which ends the script with `why`.
bool NextByte(std::streambuf& input, int& c, std::string& why) {
    try {
        c = input.sbumpc();
        return true;
    } catch (const std::exception& error) {
        why = error.what();
        return false;
    }
}

} // namespace

ScriptedDriver::LineRead ScriptedDriver::ReadLine(std::istream& script, std::string& line, std::string& why) {
    line.clear();
    // Reading from the buffer directly lets NextByte catch what it throws and keep the message;
    // the stream's own reading functions would swallow the exception and just set badbit. The
    // price is that the state bits must be set by hand below.
    std::streambuf* input = script.rdbuf();
    if (!input) {
        return LineRead::End;
    }
    for (;;) {
        int c = 0;
        if (!NextByte(*input, c, why)) {
            script.setstate(std::ios::badbit);
            return LineRead::Broken;
        }
        if (c == std::char_traits<char>::eof()) {
            script.setstate(std::ios::eofbit);
            return line.empty() ? LineRead::End : LineRead::Line; // the last line may lack its newline
        }
        if (c == '\n') {
            return LineRead::Line;
        }
        // The end and newline tests come before this one, so a line of exactly kMaxLineBytes is
        // still accepted. The byte just read is dropped, and as it isn't a newline, SkipRestOfLine
        // can safely start from the one after it.
        if (line.size() == kMaxLineBytes) {
            line.clear();
            line.shrink_to_fit();
            return LineRead::TooLong;
        }
        line.push_back(static_cast<char>(c));
    }
}

// Discards bytes without storing them, so the length of the line costs no memory. It stops just
// past the newline, where the next ReadLine begins.
ScriptedDriver::LineRead ScriptedDriver::SkipRestOfLine(std::istream& script, std::string& why) {
    std::streambuf* input = script.rdbuf();
    if (!input) {
        return LineRead::End;
    }
    for (;;) {
        int c = 0;
        if (!NextByte(*input, c, why)) {
            script.setstate(std::ios::badbit);
            return LineRead::Broken;
        }
        if (c == '\n') {
            return LineRead::Line;
        }
        if (c == std::char_traits<char>::eof()) {
            script.setstate(std::ios::eofbit);
            return LineRead::End;
        }
    }
}

// Returns false when the script must stop. Blank lines, lines starting with # and unknown commands
// all let it go on.
bool ScriptedDriver::Execute(const std::string& rawLine, int lineNumber) {
    m_line = lineNumber;
    const std::string line = Trim(rawLine);
    if (line.empty() || line[0] == '#') {
        return true;
    }
    const auto space = line.find_first_of(" \t");
    const std::string name = line.substr(0, space);
    // The handler gets everything after the first word as one trimmed text: "press Menu/Play  "
    // runs press with "Menu/Play". A command with no argument gets an empty text.
    const std::string rest = space == std::string::npos ? std::string() : Trim(line.substr(space));
    auto it = m_commands.find(name);
    if (it == m_commands.end()) {
        Error("unknown command \"" + name + "\"");
        return true;
    }
    const bool goOn = it->second(rest);
    m_out.flush();
    // The game may ask to quit while a command runs its frames, so the flag is checked even when
    // the handler returned true.
    return goOn && !m_host.runtime().application().quitRequested;
}

// A name with a slash is looked up as a path only. A bare name tries FindObject first and
// FindAnyObject only when that gives nothing. The result may be null, which callers have to check.
SceneObject* ScriptedDriver::Resolve(const std::string& path) const {
    Runtime& runtime = m_host.runtime();
    if (path.find('/') != std::string::npos) {
        return runtime.FindPath(path);
    }
    if (SceneObject* active = runtime.FindObject(path)) {
        return active;
    }
    return runtime.FindAnyObject(path);
}

void ScriptedDriver::AddBuiltInCommands() {
    // "wait 5" allows up to 51 s of real time; the extra second leaves some allowance even for
    // "wait 0". A wait cut short because the game quits isn't reported as an error.
    AddCommand("wait", [this](const std::string& rest) {
        double seconds = 0.0;
        if (!ParseNumber(rest, seconds) || seconds < 0.0 || seconds > kMaxWaitSeconds) {
            Error("wait takes seconds, a number from 0 to 86400, not \"" + rest + "\"");
            return true;
        }
        // Scaled time may stand still (a paused game); give up after ten times the asked time in real time.
        if (!m_host.RunForScaled(seconds, seconds * 10.0 + 1.0) &&
            !m_host.runtime().application().quitRequested) {
            Error("wait: scaled time did not reach " + rest + " s (time scale " +
                  std::to_string(m_host.runtime().time().scale) + ")");
        }
        return true;
    });
    // Waits on what a person would wait for, so that a script survives a story or an ad that takes
    // longer: runs frames until the condition holds, giving up with an error after `within` seconds of
    // the manual clock (60 by default).
    AddCommand("wait-for", [this](const std::string& rest) {
        // Words are split at blanks, so the name here is a single word, unlike in press or active,
        // which take the whole rest of the line.
        std::istringstream words(rest);
        std::string what;
        std::string name;
        words >> what >> name;
        double within = 60.0;
        std::string word;
        if (words >> word) {
            std::string seconds;
            // The last test looks for a word too many: "shown Panel within 5 now" is refused.
            // Without the word "within" the default of 60 stays.
            if (word != "within" || !(words >> seconds) || !ParseNumber(seconds, within) || within < 0.0 ||
                within > kMaxWaitSeconds || (words >> word)) {
                Error("wait-for: after the name comes nothing or \"within SECONDS\", not \"" + rest + "\"");
                return true;
            }
        }
        // Each condition looks the object up anew every time it is asked, since frames run between
        // the checks and may create or destroy it. No pointer is kept from one frame to the next.
        std::function<bool()> holds;
        if (what == "shown" && !name.empty()) {
            holds = [this, name] {
                const SceneObject* object = Resolve(name);
                return object != nullptr && object->IsActive();
            };
        } else if (what == "hidden" && !name.empty()) {
            holds = [this, name] {
                const SceneObject* object = Resolve(name);
                // An object that doesn't exist counts as hidden, so one destroyed while waiting
                // ends the wait too.
                return object == nullptr || !object->IsActive();
            };
        } else if (what == "scene" && !name.empty()) {
            holds = [this, name] { return m_host.runtime().activeSceneName() == name; };
        } else {
            Error("wait-for takes shown NAME, hidden NAME or scene NAME, not \"" + rest + "\"");
            return true;
        }
        const double start = m_host.runtime().time().realTime;
        // The condition is tested before the time limit, so "within 0" checks once and runs no
        // frame, and a condition met in the last frame still counts.
        while (!holds()) {
            if (m_host.runtime().application().quitRequested) {
                return true;
            }
            if (m_host.runtime().time().realTime - start >= within) {
                std::ostringstream said;
                said << "wait-for " << what << " " << name << ": still not so after " << within << " s";
                Error(said.str());
                return true;
            }
            m_host.RunFrame();
        }
        return true;
    });
    AddCommand("frames", [this](const std::string& rest) {
        double count = 0.0;
        // The number is read as a double, so the comparison with its floor is what refuses 2.5.
        // The upper limit is checked before the cast to int in the loop.
        if (!ParseNumber(rest, count) || count < 0.0 || count > kMaxFrames || count != std::floor(count)) {
            Error("frames takes a whole number of frames, not \"" + rest + "\"");
            return true;
        }
        for (int i = 0; i < static_cast<int>(count) && !m_host.runtime().application().quitRequested; ++i) {
            m_host.RunFrame();
        }
        return true;
    });
    AddCommand("press", [this](const std::string& rest) {
        SceneObject* object = Resolve(rest);
        if (!object) {
            Error("press: no object \"" + rest + "\"");
            return true;
        }
        Button* button = object->Get<Button>();
        if (!button) {
            Error("press: \"" + rest + "\" is not a button");
        } else if (!hands().Tap(button)) {
            Error("press: \"" + rest + "\" cannot be pressed now (inactive, not pressable or covered)");
        } else {
            // The tap's two frames: the finger lands, then lifts and the button is pressed.
            m_host.RunFrames(2);
        }
        return true;
    });
    AddCommand("key", [this](const std::string& rest) {
        if (rest != "back") {
            Error("key knows only \"back\", not \"" + rest + "\"");
            return true;
        }
        // The key goes down in the next frame, which this command runs.
        hands().BackKey();
        m_host.RunFrame();
        return true;
    });
    AddCommand("buttons", [this](const std::string&) {
        std::vector<std::string> paths;
        for (SceneObject* root : m_host.runtime().Roots()) {
            CollectButtons(*root, paths);
        }
        // The paths are collected in full before printing, and the closing count is written even
        // when it is 0, so a reader can tell an empty list from no answer.
        for (const std::string& path : paths) {
            m_out << "button " << path << '\n';
        }
        m_out << "buttons = " << paths.size() << '\n';
        return true;
    });
    AddCommand("hash", [this](const std::string&) {
        m_out << "hash = " << StateHash::Hex(StateHash::Of(m_host.runtime())) << '\n';
        return true;
    });
    AddCommand("scene", [this](const std::string&) {
        m_out << "scene = " << m_host.runtime().activeSceneName() << '\n';
        return true;
    });
    AddCommand("active", [this](const std::string& rest) {
        SceneObject* object = Resolve(rest);
        if (!object) {
            Error("active: no object \"" + rest + "\"");
        } else {
            m_out << "active " << rest << " = " << (object->IsActive() ? "true" : "false") << '\n';
        }
        return true;
    });
    AddCommand("text", [this](const std::string& rest) {
        SceneObject* object = Resolve(rest);
        const Text* text = object ? object->Get<Text>() : nullptr;
        if (!object) {
            Error("text: no object \"" + rest + "\"");
        } else if (!text) {
            Error("text: \"" + rest + "\" has no text");
        } else {
            m_out << "text " << rest << " = " << text->text << '\n';
        }
        return true;
    });
    AddCommand("log", [this](const std::string&) {
        // m_logRead counts lines of the whole record, of which the first Dropped() are no longer kept.
        const auto& lines = Log::Lines();
        const std::size_t dropped = Log::Dropped();
        if (m_logRead > dropped + lines.size()) {
            m_logRead = 0; // the record was cleared
        }
        // With 100 lines dropped, 50 kept and m_logRead at 120, printing starts at index 20 and
        // m_logRead becomes 150. Had m_logRead been 80, max() would raise it to 100 and printing
        // would start at index 0, without the lines already gone.
        for (std::size_t i = std::max(m_logRead, dropped) - dropped; i < lines.size(); ++i) {
            m_out << "log: " << lines[i].text << '\n';
        }
        m_logRead = dropped + lines.size();
        return true;
    });
    AddCommand("setting", [this](const std::string& rest) {
        if (rest.empty()) {
            Error("setting needs a key");
            return true;
        }
        const auto value = Settings::Lookup(rest);
        m_out << "setting " << rest << " = " << (value ? Describe(*value) : std::string("(absent)")) << '\n';
        return true;
    });
    AddCommand("setting-set", [this](const std::string& rest) {
        std::istringstream words(rest);
        std::string key;
        std::string type;
        words >> key >> type;
        std::string value;
        // The value is the rest of the line, inner blanks included, so a string may hold several
        // words. With no value the text stays empty: a string setting is then written empty, while
        // int and float are refused by ParseNumber.
        std::getline(words >> std::ws, value);
        double number = 0.0;
        if (key.empty() || type.empty()) {
            Error("setting-set takes KEY TYPE VALUE, with TYPE int, float or string");
        } else if (type == "string") {
            Settings::WriteText(key, value);
        } else if (type != "int" && type != "float") {
            Error("setting-set: unknown type \"" + type + "\" (int, float or string)");
        } else if (!ParseNumber(value, number) ||
                   (type == "int" &&
                    (number != std::floor(number) || number < INT32_MIN || number > INT32_MAX)) ||
                   (type == "float" && std::abs(number) > std::numeric_limits<float>::max())) {
            // A double beyond the float range would be stored as an infinity (the conversion is undefined).
            Error("setting-set: \"" + value + "\" is not " + (type == "int" ? "an int" : "a float"));
        } else if (type == "int") {
            // The checks above have left a whole number within the int32 range, so the cast is
            // exact. Exponents are allowed: "1e3" is stored as 1000.
            Settings::WriteInt(key, static_cast<std::int32_t>(number));
        } else {
            Settings::WriteFloat(key, static_cast<float>(number));
        }
        return true;
    });
    AddCommand("quit", [this](const std::string&) {
        // The flag tells the application to quit, and the false return makes Run stop reading.
        m_host.runtime().application().quitRequested = true;
        return false;
    });
}
