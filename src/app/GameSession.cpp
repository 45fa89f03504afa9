#include "app/GameSession.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>

#include "app/AdCommands.h"
#include "app/AdServices.h"
#include "app/CameraCommands.h"
#include "app/CarCommands.h"
#include "app/GameServices.h"
#include "app/PlayerCommands.h"
#include "app/QuitSignals.h"
#include "app/ScriptedDriver.h"
#include "engine/desktop/DesktopLinkOpener.h"
#include "engine/headless/HeadlessHost.h"
#include "engine/window/SdlWindowHost.h"
#include "flow/SceneNames.h"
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
    scenes::Options().promoServer = options.PromoServer();
    Log::Info("promotion from " + scenes::Options().promoServer);
    RegisterGameScenes(runtime);
    runtime.LoadScene(flow::kSplashIndex);
}

// Runs the --play script on `host`; the exit code, or nullopt when it ran.
std::optional<int> RunScript(HeadlessHost& host, const std::string& script) {
    ScriptedDriver driver(host, std::cout);
    AddAdCommands(driver);
    AddPlayerCommands(driver);
    AddCarCommands(driver);
    AddCameraCommands(driver);
    if (script == "-") {
        driver.Run(std::cin);
        return std::nullopt;
    }
    std::ifstream file(script);
    if (!file) {
        std::cerr << "error: cannot read script \"" << script << "\"\n";
        return 2;
    }
    driver.Run(file);
    return std::nullopt;
}

WindowOptions WindowOptionsFor(const HostOptions& options) {
    WindowOptions window;
    window.fullscreen = options.fullscreen;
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
    const bool capture = options.screenshot.has_value();
    host.SetFrameHooks([&window] { window.BeginFrame(); }, [&window, capture] { window.EndFrame(capture); });
    StartGame(host.runtime(), options, guard, SoundOutput::Headless, &window);
    host.RunFrame();
    if (auto failed = RunScript(host, *options.playScript)) {
        return failed;
    }
    if (capture) {
        if (!window.SaveScreenshot(*options.screenshot)) {
            std::cerr << "error: cannot write the screenshot \"" << *options.screenshot << "\"\n";
            return 3;
        }
        std::cout << "screenshot " << *options.screenshot << '\n';
    }
    return 0;
}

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

} // namespace

int RunHeadlessSession(const HostOptions& options) {
    if (!options.playScript) {
        // Before the first scene: a signal on seeing "entered scene" must find the handler in place. A
        // script keeps the default, so Ctrl-C still ends a script that waits on standard input.
        QuitSignals::Install();
    }
    ServicesGuard guard;
    HeadlessHost host(options.frameStep, options.seed);
    Runtime& runtime = host.runtime();
    StartGame(runtime, options, guard);
    host.RunFrame();

    if (options.playScript) {
        return RunScript(host, *options.playScript).value_or(0);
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
    const std::optional<int> result =
        options.playScript ? RunScriptInWindow(options) : RunInteractiveWindow(options);
    if (result) {
        return *result;
    }
    if (options.screenshot) {
        std::cerr << "error: --screenshot needs a window, and none could be opened\n";
        return 3;
    }
    std::cerr << "no window could be opened: running headless\n";
    return RunHeadlessSession(options);
}

int RunGameSession(const HostOptions& options) {
    if (options.headless) {
        return RunHeadlessSession(options);
    }
    std::string reason;
    if (!SdlWindowHost::DisplayAvailable(&reason)) {
        if (options.screenshot) {
            std::cerr << "error: --screenshot needs a display: " << reason << '\n';
            return 3;
        }
        std::cerr << reason << ": running headless\n";
        return RunHeadlessSession(options);
    }
    return RunWindowSession(options);
}
