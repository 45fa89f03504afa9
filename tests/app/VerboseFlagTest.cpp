/*
 * Plays one scripted session twice through RunGameSession, first without and then with --verbose,
 * and compares what reached standard error with what Log recorded. The script goes from the first
 * screen into level 1, moves the joystick and lets it go. The movement lines are counted in the
 * captured text, while Log::Contains looks at the record, which must hold them in both rounds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/HostOptions.h"
#include "platform/Log.h"
#include "support/TempFolder.h"

namespace {

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The walking figure's lines, written every frame it stands, runs or turns.
bool IsMovementLine(const std::string& line) {
    // The whole line must match, so a longer message that merely contains "Left" is not counted.
    for (const char* movement : {"Idle", "Runing", "Left", "Right", "Walk Forward", "SwimIdle"}) {
        if (line == movement) {
            return true;
        }
    }
    return false;
}

// A short headless session in level 1 with the figure standing, turning and running: its every-frame
// lines reach the terminal only with --verbose, and the log's record keeps them either way.
TEST(VerboseFlag, EveryFrameLinesReachTheTerminalOnlyWithVerbose) {
    TempFolder temp("fe-verbose");
    const std::string script = (temp.path() / "walk.txt").string();
    std::ofstream(script)
        << "wait 1.5\npress Canvas/container/Yes\nwait 3\npress Canvas/Play\nframes 3\n"
           "press Canvas/Levels/LevelButton1\nwait 2.1\nwait-for shown FinishButton\npress FinishButton\n"
           "wait 1\njoystick 0.5 0.7\nframes 30\nrelease\nframes 30\nquit\n";
    const struct {
        bool verbose;
        bool shown;
    } cases[] = {{false, false}, {true, true}};
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.verbose ? "--verbose" : "without --verbose");
        // Each round gets its own data folder, "1" then "2", so settings saved by the first cannot
        // change the screens the script expects in the second.
        std::vector<std::string> arguments = {"--headless", "--play", script, "--data-dir",
                                              (temp.path() / std::to_string(++round)).string()};
        if (c.verbose) {
            arguments.push_back("--verbose");
        }
        const HostOptions options = HostOptions::Parse(arguments);
        ASSERT_TRUE(options.errors.empty());
        // The record outlives a session; without clearing it, lines from the first round could
        // satisfy the second round's checks.
        Log::Clear();
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int code = RunGameSession(options);
        const std::string out = testing::internal::GetCapturedStdout();
        // Both captures end before the first assertion on the result, so an early return cannot
        // leave the streams redirected.
        const std::vector<std::string> terminal = LinesOf(testing::internal::GetCapturedStderr());
        ASSERT_EQ(code, 0);
        // Without this, a session that never reached the level would pass the quiet case with zero
        // movement lines.
        ASSERT_NE(out.find("entered scene Gameplay"), std::string::npos) << out;
        EXPECT_EQ(out.find("error:"), std::string::npos) << out;
        const auto movement = std::count_if(terminal.begin(), terminal.end(), IsMovementLine);
        if (c.shown) {
            // The script runs 30 frames with the joystick held and 30 after release: 30 + 30 = 60.
            EXPECT_GE(movement, 60) << "a line for each of the 60 frames at least";
            EXPECT_NE(std::find(terminal.begin(), terminal.end(), "Runing"), terminal.end());
            EXPECT_NE(std::find(terminal.begin(), terminal.end(), "Idle"), terminal.end());
        } else {
            EXPECT_EQ(movement, 0);
            EXPECT_LT(terminal.size(), 20u) << "a few lines of the start, none of a frame";
        }
        EXPECT_TRUE(Log::Contains("Runing")) << "the record keeps the debug lines";
        EXPECT_TRUE(Log::Contains("Idle"));
    }
    // The shown level is shared by the whole process and the last round was verbose, so it is set
    // back for later tests.
    Log::SetShownLevel(Log::Level::Info);
    Log::Clear();
}

} // namespace
