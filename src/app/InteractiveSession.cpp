#include <chrono>
#include <thread>

#include "app/QuitSignals.h"
#include "app/SessionCore.h"
#include "app/SessionModes.h"
#include "engine/desktop/DesktopLinkOpener.h"
#include "engine/headless/HeadlessHost.h"
#include "engine/headless/UiPointer.h"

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

int RunHeadlessRealTime(const HostOptions& options) {
    // Before the first scene: a signal on seeing "entered scene" must find the handler in place.
    QuitSignals::Install();
    ServicesGuard guard;
    HeadlessHost host(options.frameStep, options.seed);
    Runtime& runtime = host.runtime();
    // Taps press buttons as the window's do, and in the window's place among the frame systems.
    UiPointer taps(runtime);
    runtime.AddSystem(taps);
    const SystemGuard tapsGuard{runtime, taps};
    StartGame(runtime, options, guard);
    host.RunFrame();
    const auto step = std::chrono::duration<double>(options.frameStep);
    auto next = std::chrono::steady_clock::now();
    while (!QuitSignals::Received() && !runtime.application().quitRequested) {
        host.RunFrame();
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(step);
        std::this_thread::sleep_until(next);
    }
    return 0;
}
