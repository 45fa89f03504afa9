#include <chrono>
#include <iostream>
#include <thread>

#include "app/GameSession.h"
#include "app/LevelList.h"
#include "app/QuitSignals.h"
#include "app/SessionCore.h"
#include "app/SessionModes.h"
#include "automation/Autoplay.h"
#include "engine/headless/HeadlessHost.h"
#include "engine/window/SdlHands.h"
#include "platform/Log.h"

namespace {

// While the bot plays, the game's information and debug lines stay in the log's record but off the
// terminal, so the level lines read on their own; warnings and errors still print. With --verbose every
// line prints.
struct QuietLog {
    explicit QuietLog(bool verbose) {
        Log::SetSink([verbose](const Log::Line& line) {
            if (verbose && line.level < Log::Level::Warning) {
                std::cerr << line.text << '\n';
            } else if (line.level >= Log::Level::Warning) {
                std::cerr << (line.level == Log::Level::Error ? "error: " : "warning: ") << line.text << '\n';
            }
        });
    }
    ~QuietLog() { Log::SetSink({}); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

Autoplay::Options AutoplayOptionsFor(const HostOptions& options) {
    Autoplay::Options autoplay;
    autoplay.levels = options.levels;
    autoplay.rounds = options.rounds;
    return autoplay;
}

} // namespace

// The bot on the manual clock without a window, as fast as frames run; 0 when every level was completed.
int RunAutoplayHeadless(const HostOptions& options) {
    QuitSignals::Install();
    const QuietLog quiet(options.verbose);
    ServicesGuard guard;
    HeadlessHost host(options.frameStep, options.seed);
    StartGame(host.runtime(), options, guard);
    host.RunFrame();
    Autoplay autoplay(host, AutoplayOptionsFor(options), std::cout);
    return autoplay.Run([] { return QuitSignals::Received(); }) ? 0 : 1;
}

std::optional<int> RunAutoplayInWindow(const HostOptions& options, bool paced, std::ostream& out) {
    QuitSignals::Install();
    const QuietLog quiet(options.verbose);
    ServicesGuard guard;
    HeadlessHost host(options.frameStep, options.seed);
    WindowOptions windowOptions = WindowOptionsFor(options);
    windowOptions.vsync = false;
    windowOptions.ignoreUserInput = true;
    SdlWindowHost window(host.runtime(), windowOptions);
    if (!window.ok()) {
        return std::nullopt;
    }
    host.SetFrameHooks([&window] { window.BeginFrame(); }, [&window] { window.EndFrame(false); });
    StartGame(host.runtime(), options, guard, SoundOutput::Headless, &window);
    host.RunFrame();
    const auto step = std::chrono::duration<double>(options.frameStep);
    auto next = std::chrono::steady_clock::now();
    const auto pace = [&next, step, paced] {
        if (paced) {
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(step);
            std::this_thread::sleep_until(next);
        }
    };
    Runtime& runtime = host.runtime();
    // The bot plays with a person's hands on the window: SDL's events, which the window maps.
    SdlHands hands(runtime);
    window.TakeInputOf(&hands);
    Autoplay autoplay(host, AutoplayOptionsFor(options), out, &hands);
    const bool completed = autoplay.Run(
        [&runtime] { return QuitSignals::Received() || runtime.application().quitRequested; }, pace);
    return completed ? 0 : 1;
}

// What the program does without a display when nobody asked for anything else: the bot's demo over every
// level, from the first screen to the last result; 0 when every level was completed.
int RunHeadlessDemo(const HostOptions& options) {
    HostOptions demo = options;
    demo.autoplay = true;
    demo.levels = LevelList::All();
    demo.rounds = 1;
    return RunAutoplayHeadless(demo);
}
