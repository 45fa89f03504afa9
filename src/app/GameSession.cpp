/*
 * Decides how one run of the program plays out and returns its exit code. RunGameSession refuses a
 * bad script first, then sends the run to the bot, to headless play or to RunWindowSession. The
 * window modes give an empty result when no window opened, and only then is a replacement picked.
 * Runs that want a picture or a recording fail with 3 instead of falling back.
 */
#include "app/GameSession.h"

#include <iostream>
#include <optional>

#include "app/SessionModes.h"
#include "engine/window/SdlWindowHost.h"
#include "platform/Log.h"

namespace {

// The tail of both messages that announce the headless demo. The number of levels is plain text
// here, so a change to the level range does not reach it.
constexpr const char* kDemo = "nobody can press the first screen, so the bot plays the ten levels headless";

} // namespace

int RunHeadlessSession(const HostOptions& options) {
    return options.playScript ? RunScriptHeadless(options) : RunHeadlessRealTime(options);
}

int RunWindowSession(const HostOptions& options) {
    if (options.autoplay) {
        // The optional is tested, not the code in it: 0 is a result too, and only an empty one
        // leads to headless play.
        if (const std::optional<int> result = RunAutoplayInWindow(options, true, std::cout)) {
            return *result;
        }
        std::cerr << "no window could be opened: playing headless\n";
        return RunAutoplayHeadless(options);
    }
    const std::optional<int> result = options.playScript ? RunScriptInWindow(options)
                                      : options.record   ? RecordInWindow(options)
                                                         : RunInteractiveWindow(options);
    if (result) {
        return *result;
    }
    if (options.record) {
        std::cerr << "error: --record needs a window, and none could be opened\n";
        return 3;
    }
    if (options.screenshot) {
        std::cerr << "error: --screenshot needs a window, and none could be opened\n";
        return 3;
    }
    if (!options.playScript) {
        std::cerr << "no window could be opened: " << kDemo << '\n';
        return RunHeadlessDemo(options);
    }
    std::cerr << "no window could be opened: running headless\n";
    return RunHeadlessSession(options);
}

int RunGameSession(const HostOptions& options) {
    // For the whole run: the overlay's switch may change it later.
    Log::SetShownLevel(options.verbose ? Log::Level::Debug : Log::Level::Info);
    // Checked before any display is asked for, so a bad script gives 2 in every mode.
    if (options.playScript) {
        if (const std::string problem = ScriptProblem(*options.playScript); !problem.empty()) {
            std::cerr << "error: " << problem << '\n';
            return 2;
        }
    }
    // Has to come before the plain headless test: RunHeadlessSession looks only at playScript and
    // would not start the bot.
    if (options.autoplay && options.headless) {
        return RunAutoplayHeadless(options);
    }
    if (options.headless) {
        return RunHeadlessSession(options);
    }
    std::string reason;
    // Asked first so that the messages can carry the reason. A display that is there but opens no
    // window is handled in RunWindowSession.
    if (!SdlWindowHost::DisplayAvailable(&reason)) {
        if (options.screenshot || options.record) {
            std::cerr << "error: " << (options.record ? "--record" : "--screenshot")
                      << " needs a display: " << reason << '\n';
            return 3;
        }
        if (options.autoplay) {
            std::cerr << reason << ": playing headless\n";
            return RunAutoplayHeadless(options);
        }
        if (!options.playScript) {
            // Nobody could press the consent panel: the bot shows the game instead.
            std::cerr << reason << ": " << kDemo << '\n';
            return RunHeadlessDemo(options);
        }
        std::cerr << reason << ": running headless\n";
        return RunHeadlessSession(options);
    }
    return RunWindowSession(options);
}
