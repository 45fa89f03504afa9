#include "app/GameSession.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <thread>

#include "app/AdServices.h"
#include "app/GameServices.h"
#include "app/LevelList.h"
#include "app/QuitSignals.h"
#include "automation/AdCommands.h"
#include "automation/Autoplay.h"
#include "automation/CameraCommands.h"
#include "automation/CarCommands.h"
#include "automation/InputCommands.h"
#include "automation/ObjectiveCommands.h"
#include "automation/PlayerCommands.h"
#include "automation/ScriptedDriver.h"
#include "automation/SessionRecorder.h"
#include "automation/SoakCommands.h"
#include "engine/desktop/DesktopLinkOpener.h"
#include "engine/headless/HeadlessHost.h"
#include "engine/headless/UiPointer.h"
#include "engine/window/SdlHands.h"
#include "engine/window/SdlWindowHost.h"
#include "flow/SceneNames.h"
#include "platform/Clock.h"
#include "platform/FrameSystem.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneOptions.h"

namespace {

// Declared before the host so the runtime (and every OnDestroy) is gone before the services are, and
// the settings are saved on every way out.
struct ServicesGuard {
    Runtime* runtime = nullptr;
    ~ServicesGuard() {
        if (runtime) {
            ShutdownGameServices(*runtime);
        }
    }
};

void StartGame(Runtime& runtime, const HostOptions& options, ServicesGuard& guard,
               SoundOutput sound = SoundOutput::Headless, SdlWindowHost* window = nullptr) {
    InstallGameServices(runtime, options.dataDir, sound, window ? window->overlaySurface() : nullptr);
    InstallAdServices(runtime, options.adsConfig);
    guard.runtime = &runtime;
    // With the seed and the inputs, a run can be played again draw for draw.
    std::cout << "seed " << runtime.random().seed() << '\n';
    runtime.SetSceneEnteredListener(
        // Flushed at once: whoever reads a pipe or follows a file sees the scene while the game runs.
        [](const std::string& name) { std::cout << "entered scene " << name << std::endl; });
    scenes::Options().developer = options.developer;
    // A designer's session reads the levels' files from the source tree, where they are edited.
    scenes::Options().levelFolder =
        options.developer ? std::filesystem::path(FE_LEVEL_SOURCE_DIR) : std::filesystem::path();
    scenes::Options().promoServer = options.PromoServer();
    Log::Info("promotion from " + scenes::Options().promoServer);
    RegisterGameScenes(runtime);
    runtime.LoadScene(flow::kSplashIndex);
}

// Runs the --play script on `host`; the exit code, or nullopt when it ran. With `taps`, raw touches and
// clicks press buttons (headless; a window presses them itself). `more` adds the commands of the
// session's kind.
std::optional<int> RunScript(HeadlessHost& host, const std::string& script, bool taps,
                             const std::function<void(ScriptedDriver&)>& more = {}) {
    ScriptedDriver driver(host, std::cout);
    AddAdCommands(driver);
    AddPlayerCommands(driver);
    AddCarCommands(driver);
    AddObjectiveCommands(driver);
    AddInputCommands(driver, taps);
    AddSoakCommands(driver);
    AddCameraCommands(driver);
    if (more) {
        more(driver);
    }
    if (script == "-") {
        driver.Run(std::cin);
    } else {
        std::ifstream file(script);
        if (!file) {
            std::cerr << "error: cannot read script \"" << ScriptedDriver::Printable(script) << "\"\n";
            return 2;
        }
        driver.Run(file);
    }
    // A replay that parted from its recording, or was cut short, or a script that could not be read.
    return driver.failed() ? std::optional<int>(1) : std::nullopt;
}

// Why the --play file cannot be a script (a folder, a device that blocks), before anything starts; empty
// when it may be.
std::string ScriptProblem(const std::string& script) {
    if (script == "-") {
        return {};
    }
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(script, error);
    if (error) {
        return "cannot read script \"" + ScriptedDriver::Printable(script) + "\": " + error.message();
    }
    if (std::filesystem::is_directory(status)) {
        return "cannot read script \"" + ScriptedDriver::Printable(script) + "\": it is a folder";
    }
    return {};
}

// Takes a frame system out of the runtime on every way out of a scope.
struct SystemGuard {
    Runtime& runtime;
    FrameSystem& system;
    SystemGuard(Runtime& r, FrameSystem& s) : runtime(r), system(s) {}
    SystemGuard(const SystemGuard&) = delete;
    SystemGuard& operator=(const SystemGuard&) = delete;
    ~SystemGuard() { runtime.RemoveSystem(system); }
};

WindowOptions WindowOptionsFor(const HostOptions& options) {
    WindowOptions window;
    window.fullscreen = options.fullscreen;
    window.shadowMap = options.shadowMap;
    if (options.playScript) {
        // A script runs on the manual clock as fast as frames can be drawn, with the script's input only.
        window.vsync = false;
        window.ignoreUserInput = true;
    }
    return window;
}

// The scripted session in a window; nullopt when no window could be opened.
std::optional<int> RunScriptInWindow(const HostOptions& options) {
    ServicesGuard guard;
    HeadlessHost host(options.frameStep, options.seed);
    SdlWindowHost window(host.runtime(), WindowOptionsFor(options));
    if (!window.ok()) {
        return std::nullopt;
    }
    // Every frame stays readable until the next one begins (its swap only waits), so that the script's
    // `screenshot` and --screenshot can write it.
    host.SetFrameHooks([&window] { window.BeginFrame(); }, [&window] { window.EndFrame(true); });
    StartGame(host.runtime(), options, guard, SoundOutput::Headless, &window);
    host.RunFrame();
    // The player commands act as a person's hands on this window.
    SdlHands hands(host.runtime());
    window.TakeInputOf(&hands);
    const auto screenshot = [&window, &hands](ScriptedDriver& driver) {
        driver.UseHands(hands);
        driver.AddCommand("screenshot", [&driver, &window](const std::string& rest) {
            const std::size_t from = rest.find_first_not_of(" \t");
            const std::size_t to = rest.find_last_not_of(" \t\r");
            if (from == std::string::npos) {
                driver.Error("screenshot takes the PNG file to write");
            } else if (!window.SaveScreenshot(rest.substr(from, to - from + 1))) {
                driver.Error("screenshot: cannot write \"" + rest.substr(from, to - from + 1) + "\"");
            } else {
                driver.out() << "screenshot " << rest.substr(from, to - from + 1) << '\n';
            }
            return true;
        });
    };
    if (auto failed = RunScript(host, *options.playScript, false, screenshot)) {
        return failed;
    }
    if (options.screenshot) {
        if (!window.SaveScreenshot(*options.screenshot)) {
            std::cerr << "error: cannot write the screenshot \"" << *options.screenshot << "\"\n";
            return 3;
        }
        std::cout << "screenshot " << *options.screenshot << '\n';
    }
    return 0;
}

std::function<void(long long)>& RecordFrameHook() {
    static std::function<void(long long)> hook;
    return hook;
}

// The game in a window on the manual clock, paced in real time, with what the player does written to
// the --record file as a script that --play replays to the same state; nullopt when no window opened.
std::optional<int> RecordInWindow(const HostOptions& options) {
    QuitSignals::Install();
    SessionRecorder recorder;
    if (!recorder.Open(*options.record)) {
        std::cerr << "error: cannot write the recording \"" << *options.record << "\"\n";
        return 2;
    }
    ServicesGuard guard;
    Runtime runtime(options.seed);
    SdlWindowHost window(runtime, WindowOptionsFor(options));
    if (!window.ok()) {
        return std::nullopt;
    }
    // The wall clock the game stores (the rate prompt's time) follows the manual clock from the
    // recording's start, so the replay stores the same.
    const std::int64_t start = UnixTime::Now();
    UnixTime::Override(
        [start, &runtime] { return start + static_cast<std::int64_t>(std::floor(runtime.time().realTime)); });
    recorder.Begin(options.seed, options.frameStep, start);
    // Sound on the manual clock: a sound card's own clock would decide when voices end, which the
    // game reads.
    StartGame(runtime, options, guard, SoundOutput::Headless, &window);
    // The first frame, as the replay runs it before its script: no input yet.
    runtime.RunFrame(options.frameStep);
    window.EndFrame(false);
    window.SetInputRecorder([&recorder](const std::string& line) { recorder.Note(line); });
    window.SetFixedFrameStep(options.frameStep);
    window.SetAfterFrame([&recorder, &runtime, frames = 0LL]() mutable {
        recorder.FrameRan(runtime);
        if (const auto& hook = RecordFrameHook()) {
            hook(++frames);
        }
    });
    window.RunUntilQuit([] { return QuitSignals::Received(); });
    recorder.End(runtime);
    UnixTime::Restore();
    std::cout << "recorded " << *options.record << '\n';
    return 0;
}

Autoplay::Options AutoplayOptionsFor(const HostOptions& options) {
    Autoplay::Options autoplay;
    autoplay.levels = options.levels;
    autoplay.rounds = options.rounds;
    return autoplay;
}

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

} // namespace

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

namespace {

// The game in real time in a window; nullopt when no window could be opened.
std::optional<int> RunInteractiveWindow(const HostOptions& options) {
    QuitSignals::Install();
    ServicesGuard guard;
    Runtime runtime(options.seed);
    SdlWindowHost window(runtime, WindowOptionsFor(options));
    if (!window.ok()) {
        return std::nullopt;
    }
    StartGame(runtime, options, guard, SoundOutput::Device, &window);
    // A person is at the window: links the game opens go to the desktop (web and store links only).
    runtime.application().linkOpener = [opener = DesktopLinkOpener()](const std::string& url) {
        opener.Open(url);
    };
    window.RunUntilQuit([] { return QuitSignals::Received(); });
    return 0;
}

constexpr const char* kDemo = "nobody can press the first screen, so the bot plays the ten levels headless";

// What the program does without a display when nobody asked for anything else: the bot's demo over every
// level, from the first screen to the last result; 0 when every level was completed.
int RunHeadlessDemo(const HostOptions& options) {
    HostOptions demo = options;
    demo.autoplay = true;
    demo.levels = LevelList::All();
    demo.rounds = 1;
    return RunAutoplayHeadless(demo);
}

} // namespace

void SetRecordFrameHook(std::function<void(long long)> hook) {
    RecordFrameHook() = std::move(hook);
}

int RunHeadlessSession(const HostOptions& options) {
    if (!options.playScript) {
        // Before the first scene: a signal on seeing "entered scene" must find the handler in place. A
        // script keeps the default, so Ctrl-C still ends a script that waits on standard input.
        QuitSignals::Install();
    }
    ServicesGuard guard;
    HeadlessHost host(options.frameStep, options.seed);
    Runtime& runtime = host.runtime();
    // Taps of a script press buttons as the window's do, and in the window's place among the frame
    // systems (before the services'), so a recorded window session replays the same here.
    UiPointer taps(runtime);
    runtime.AddSystem(taps);
    const SystemGuard tapsGuard{runtime, taps};
    StartGame(runtime, options, guard);
    host.RunFrame();

    if (options.playScript) {
        return RunScript(host, *options.playScript, false).value_or(0);
    }

    const auto step = std::chrono::duration<double>(options.frameStep);
    auto next = std::chrono::steady_clock::now();
    while (!QuitSignals::Received() && !runtime.application().quitRequested) {
        host.RunFrame();
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(step);
        std::this_thread::sleep_until(next);
    }
    return 0;
}

int RunWindowSession(const HostOptions& options) {
    if (options.autoplay) {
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
    if (options.playScript) {
        if (const std::string problem = ScriptProblem(*options.playScript); !problem.empty()) {
            std::cerr << "error: " << problem << '\n';
            return 2;
        }
    }
    if (options.autoplay && options.headless) {
        return RunAutoplayHeadless(options);
    }
    if (options.headless) {
        return RunHeadlessSession(options);
    }
    std::string reason;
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
