/*
 * Feeds scripts that are malformed, cut short or unreadable to the game and checks what is
 * reported. The fixture's tests play a script in process over a scene with one object and look at
 * the driver's output and its failed flag; the PlayFlag tests go through HostOptions::Parse and
 * RunGameSession and look at the exit code. Two outcomes are kept apart throughout: a bad line in
 * an ordinary script prints an error and leaves the flag unset, while a recording that parts or is
 * cut, or a stream that cannot be read, sets it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>

#include "app/GameSession.h"
#include "app/HostOptions.h"
#include "automation/InputCommands.h"
#include "automation/ScriptedDriver.h"
#include "automation/StateHash.h"
#include "engine/headless/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "support/TempFolder.h"

namespace {

// A scene with one object, and a driver with the input commands over it.
class BadScript : public ::testing::Test {
protected:
    BadScript() {
        host.runtime().RegisterScene("Menu", 0, [](Runtime& r) { r.CreateObject("Canvas"); });
        host.runtime().OpenScene(0);
        host.RunFrame();
    }

    struct Result {
        std::string out;
        bool failed = false;
    };

    // A new driver for each call starts the line count and the failed flag afresh, but the host
    // stays: frames run and a quit requested by one script are still there for the next one in the
    // same test.
    Result Play(std::istream& in) {
        std::ostringstream out;
        ScriptedDriver driver(host, out);
        AddInputCommands(driver, false);
        driver.Run(in);
        return {out.str(), driver.failed()};
    }
    Result Play(const std::string& script) {
        std::istringstream in(script);
        return Play(in);
    }

    HeadlessHost host;
};

// Bytes that would move a terminal's cursor, change its colours or ring it reach the error line escaped;
// letters of other languages pass as they are.
TEST_F(BadScript, ControlBytesOfTheScriptReachErrorLinesEscaped) {
    // The bytes c3 a9 are one UTF-8 letter and pass, while c2 9b encodes a control character and
    // is escaped, as are ff and a lone c3, which are not valid UTF-8. The literal after \x9b is
    // split because a hex escape takes in every hex digit that follows, and "31" would be read as
    // part of it.
    const struct {
        std::string line;
        std::string error;
    } cases[] = {
        {"jump\x1b[2J", "unknown command \"jump\\x1b[2J\""},
        {"press \x07\x7f", "press: no object \"\\x07\\x7f\""},
        {"press caf\xc3\xa9", "press: no object \"caf\xc3\xa9\""},
        {"press \xc2\x9b"
         "31m",
         "press: no object \"\\xc2\\x9b31m\""},
        {"press \xff\xc3", "press: no object \"\\xff\\xc3\""},
        {"press a\tb\rc", "press: no object \"a\\x09b\\x0dc\""},
    };
    for (const auto& c : cases) {
        // Printable keeps the raw control bytes out of the test's own failure messages too.
        SCOPED_TRACE(ScriptedDriver::Printable(c.line));
        const Result result = Play(c.line + "\n");
        EXPECT_EQ(result.out, "error: line 1: " + c.error + "\n");
        EXPECT_FALSE(result.failed) << "a bad line is an error, not a failure";
    }
}

TEST_F(BadScript, AKeyNameNoKeyboardSendsIsAnErrorNamingIt) {
    const struct {
        const char* line;
        const char* error; // empty: accepted
    } cases[] = {
        {"keys down w", ""},
        {"keys up left shift", ""},
        {"keys down escape", ""},
        {"keys down ac back", ""},
        {"keys down f1", ""},
        {"keys down 7", ""},
        {"keys down nosuchkey", "keys: no key named \"nosuchkey\""},
        {"keys down W", "keys: no key named \"W\""},
        {"keys up left  shift", "keys: no key named \"left  shift\""},
        {"keys down \x1b", "keys: no key named \"\\x1b\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string out = Play(std::string(c.line) + "\n").out;
        if (*c.error == '\0') {
            EXPECT_EQ(out, "");
        } else {
            // rfind with position 0 is a test for a prefix, so the message may go on after the
            // key's name. Names match exactly, capitals and double spaces included.
            EXPECT_EQ(out.rfind(std::string("error: line 1: ") + c.error, 0), 0u) << out;
        }
    }
}

// A recording that parts from the game, or that was cut before its end, fails at the line it happens.
TEST_F(BadScript, AReplayThatPartsOrIsCutShortFailsWithItsLine) {
    // NOW stands for the state's hash when the script starts (no frame runs before its check).
    const auto now = [this](std::string script) {
        const std::string hash = StateHash::Hex(StateHash::Of(host.runtime()));
        // The loop ends because a hash in hex digits can never contain "NOW" itself.
        for (auto at = script.find("NOW"); at != std::string::npos; at = script.find("NOW")) {
            script.replace(at, 3, hash);
        }
        return script;
    };
    const std::string header =
        std::string(ScriptedDriver::kRecordingHeader) + ": family-errands --play FILE\n";
    const struct {
        const char* what;
        std::string script;
        bool failed;
        std::string error; // the first error line, empty for none
    } cases[] = {
        {"whole and the same", header + "clock 0\nexpect-hash NOW\nquit\n", false, ""},
        {"parts at its check", header + "clock 0\nexpect-hash 0123456789abcdef\nquit\n", true,
         "error: line 3: the state hash is NOW, the recording had \"0123456789abcdef\""},
        {"cut before its first check", header + "clock 0\nframes 2\n", true,
         "error: line 3: the recording ends here, before its first state check"},
        {"cut in its last line", header + "clock 0\nexpect-hash NOW\nframes 1\nqu", true,
         "error: line 5: unknown command \"qu\""},
        {"empty after its header", header, true,
         "error: line 1: the recording ends here, before its first state check"},
        {"a script of ours, not a recording", "# mine\nframes 2\n", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.runtime().application().quitRequested = false; // the last case's `quit`
        // Worked out before Play, since the script may run frames and so change the hash. Earlier
        // cases have moved the same host on, which is why the hash is taken anew for each case.
        const std::string error = now(c.error);
        const Result result = Play(now(c.script));
        EXPECT_EQ(result.failed, c.failed) << result.out;
        // Compares the first error line alone, cut at its newline, whatever else the script
        // printed around it.
        const std::size_t at = result.out.find("error: ");
        if (error.empty()) {
            EXPECT_EQ(at, std::string::npos) << result.out;
        } else {
            ASSERT_NE(at, std::string::npos) << result.out;
            EXPECT_EQ(result.out.substr(at, result.out.find('\n', at) - at), error);
        }
    }
    // The cut last line fails as well, once it is read to its end.
    host.runtime().application().quitRequested = false;
    EXPECT_NE(Play(now(header + "expect-hash NOW\nqu"))
                  .out.find("error: line 3: the recording ends here, before its last state check"),
              std::string::npos);
}

// A stream whose reads fail (what a folder opened as a file gives): one error, the script ends.
TEST_F(BadScript, AStreamThatCannotBeReadEndsTheScriptWithOneError) {
    struct Failing : std::streambuf {
        int served = 0;
        int_type underflow() override {
            if (served++ == 0) {
                setg(m_text, m_text, m_text + 6);
                return traits_type::to_int_type(m_text[0]);
            }
            throw std::ios_base::failure("reading failed");
        }
        char m_text[7] = "scene\n";
    } buffer;
    std::istream in(&buffer);
    const Result result = Play(in);
    EXPECT_TRUE(result.failed);
    // Only the start is compared, because the standard library may add its own words to the
    // exception's text.
    EXPECT_EQ(result.out.rfind("scene = Menu\nerror: line 2: cannot read the script: reading failed", 0), 0u)
        << result.out;
}

// The program on a --play file that is no script: one line, exit code 2, before the game starts.
TEST(PlayFlag, AFolderOrAMissingFileIsOneErrorAndExitCode2) {
    TempFolder data("fe-play-folder");
    const struct {
        std::string script;
        std::string error;
    } cases[] = {
        {data.path().string(),
         "error: cannot read script \"" + data.path().string() + "\": it is a folder\n"},
        {(data.path() / "none.txt").string(), "error: cannot read script \"" +
                                                  (data.path() / "none.txt").string() +
                                                  "\": No such file or directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // Parsing accepts both paths: the script is not opened until RunGameSession, which is
        // where the refusal has to come from.
        const HostOptions options = HostOptions::Parse(
            {"--headless", "--play", c.script, "--data-dir", (data.path() / "data").string()});
        ASSERT_TRUE(options.errors.empty());
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int code = RunGameSession(options);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.error);
        EXPECT_EQ(code, 2);
        EXPECT_EQ(out, "") << "nothing started";
    }
    Log::Clear();
}

// A replay that fails makes the program's exit code 1.
TEST(PlayFlag, AReplayThatPartsFromItsRecordingExits1) {
    TempFolder data("fe-play-replay");
    const std::string header = std::string(ScriptedDriver::kRecordingHeader) + ": family-errands\n";
    const struct {
        const char* what;
        std::string script;
        const char* error;
    } cases[] = {
        {"parts", header + "clock 1700000000\nframes 2\nexpect-hash 0123456789abcdef\nquit\n",
         "error: line 4: the state hash is "},
        {"cut", header + "clock 1700000000\nframes 2\n",
         "error: line 3: the recording ends here, before its first state check"},
    };
    // Numbers a separate data folder for each case, so nothing the first session saves can affect
    // the second.
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path file = data.path() / "recording.txt";
        // The unnamed stream closes at the end of this statement, so the script is fully on disk
        // before the session reads it; trunc discards the previous case's text.
        std::ofstream(file, std::ios::trunc) << c.script;
        const HostOptions options = HostOptions::Parse({"--headless", "--play", file.string(), "--data-dir",
                                                        (data.path() / std::to_string(++round)).string()});
        testing::internal::CaptureStdout();
        const int code = RunGameSession(options);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(code, 1) << out;
        // Looks for a part of the line only, since the "parts" case goes on with the actual hash,
        // which the test does not know beforehand.
        EXPECT_NE(out.find(c.error), std::string::npos) << out;
    }
    Log::Clear(); // the session's lines are no concern of the next test
}

} // namespace
