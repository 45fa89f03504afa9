#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

#include "app/GameSession.h"
#include "app/HostOptions.h"
#include "platform/Runtime.h"
#include "platform/ui/UiPlacement.h"
#include "support/HeadlessGame.h"
#include "support/SanitizerQuiet.h"
#include "support/SdlEvents.h"
#include "support/XvfbDisplay.h"

namespace {

// Runs the program; its standard output and exit status.
std::pair<std::string, int> RunProgram(const std::string& arguments) {
    const std::string command = std::string(FE_PROGRAM) + " " + arguments + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    if (!pipe) {
        return {out, -1};
    }
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
        out.append(buffer.data(), n);
    }
    const int status = ::pclose(pipe);
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

// Where the consent panel's Yes button is, in window points (from the top left).
SDL_Point YesButton() {
    HeadlessGame game;
    game.Play("wait 1.1\n");
    SceneObject* yes = game.runtime().FindPath("Canvas/container/Yes");
    const UiPlacement* placement = yes ? yes->Get<UiPlacement>() : nullptr;
    if (!placement) {
        return {640, 360};
    }
    const Vec2 centre = placement->ScreenRect().center();
    return {static_cast<int>(centre.x), 720 - static_cast<int>(centre.y)};
}

// A player at the window: the recording holds what they did on the frames it was taken on, and a headless
// replay of it on a fresh data folder passes every state check the recording made, to its end.
TEST(RecordReplay, AWindowSessionRecordedReplaysHeadlessToTheSameStateHashes) {
    XvfbDisplay& display = XvfbDisplay::Shared();
    if (display.status() == XvfbDisplay::Status::NotInstalled) {
        GTEST_SKIP() << display.message();
    }
    ASSERT_EQ(display.status(), XvfbDisplay::Status::Ready) << display.message();
    KeepGraphicsLibrariesLoaded();
    const SDL_Point yes = YesButton();

    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("fe-record-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path recording = dir / "session.txt";
    HostOptions options = HostOptions::Parse(
        {"--record", recording.string(), "--frame-step", "0.05", "--data-dir", (dir / "recorded").string()});
    ASSERT_TRUE(options.errors.empty());

    // The player at the window, on frames of the session: each event goes into SDL's queue after a frame
    // and the next frame takes it, as it would take a person's. Eight seconds of play at this step.
    constexpr long long kFrames = 160;
    SetRecordFrameHook([yes](long long frame) {
        switch (frame) {
        case 30:
            Push(Motion(300, 300, 4, -2));
            Push(Key(SDL_KEYDOWN, SDLK_w));
            break;
        case 34:
            Push(Key(SDL_KEYUP, SDLK_w));
            break;
        case 60:
            Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, yes.x, yes.y));
            break;
        case 62:
            Push(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, yes.x, yes.y));
            break;
        case 78:
            Push(Finger(SDL_FINGERDOWN, 5, 0.4f, 0.6f));
            break;
        case 80:
            Push(Finger(SDL_FINGERMOTION, 5, 0.5f, 0.6f));
            break;
        case 82:
            Push(Finger(SDL_FINGERUP, 5, 0.5f, 0.6f));
            break;
        case 140:
            Push(Key(SDL_KEYDOWN, SDLK_ESCAPE));
            Push(Key(SDL_KEYUP, SDLK_ESCAPE));
            break;
        case kFrames: {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            Push(quit);
            break;
        }
        default:
            break;
        }
    });
    const int status = RunGameSession(options);
    SetRecordFrameHook({});
    ASSERT_EQ(status, 0);

    std::ifstream file(recording);
    std::stringstream text;
    text << file.rdbuf();
    const std::string script = text.str();
    for (const char* line :
         {"clock ", "screen 1280 720", "keys down w", "keys up w", "mouse ", "touch down 0 ", "touch move 0 ",
          "touch up 0 ", "keys down escape", "expect-hash ", "quit"}) {
        EXPECT_NE(script.find(line), std::string::npos) << "no \"" << line << "\" in\n" << script;
    }
    // A check every 60 frames and one at the end: the quit is taken on the frame after it was pushed.
    const std::size_t checks = Count(script, "expect-hash ");
    EXPECT_EQ(checks, static_cast<std::size_t>((kFrames + 1) / 60 + 1)) << script;

    const auto [out, code] = RunProgram("--headless --play " + recording.string() +
                                        " --frame-step 0.05 --data-dir " + (dir / "replayed").string());
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Count(out, "error:"), 0u) << out;
    EXPECT_EQ(Count(out, "hash = "), checks) << out;

    // In the window too, where the window presses what the taps land on.
    HostOptions inWindow = HostOptions::Parse(
        {"--play", recording.string(), "--frame-step", "0.05", "--data-dir", (dir / "window").string()});
    ASSERT_TRUE(inWindow.errors.empty());
    testing::internal::CaptureStdout();
    const int windowStatus = RunGameSession(inWindow);
    const std::string windowOut = testing::internal::GetCapturedStdout();
    EXPECT_EQ(windowStatus, 0);
    EXPECT_EQ(Count(windowOut, "error:"), 0u) << windowOut;
    EXPECT_EQ(Count(windowOut, "hash = "), checks) << windowOut;

    // The checks can fail: the same input from another seed parts at the first check or later.
    const auto [other, otherCode] =
        RunProgram("--headless --play " + recording.string() + " --frame-step 0.05 --seed 7 --data-dir " +
                   (dir / "other").string());
    EXPECT_EQ(otherCode, 1) << "a replay that parts from its recording fails";
    EXPECT_GT(Count(other, "error:"), 0u) << other;
    std::filesystem::remove_all(dir);
}

} // namespace
