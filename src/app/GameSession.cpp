#include "app/GameSession.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <thread>

#include "app/AdCommands.h"
#include "app/AdServices.h"
#include "app/GameServices.h"
#include "app/ScriptedDriver.h"
#include "engine/headless/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneNames.h"
#include "scenes/SceneOptions.h"

namespace {

std::atomic<bool> g_interrupted{false};

void OnInterrupt(int) {
    g_interrupted = true;
}

} // namespace

int RunHeadlessSession(const HostOptions& options) {
    // Declared before the host so the runtime (and every OnDestroy) is gone before the services are.
    struct ServicesGuard {
        Runtime* runtime = nullptr;
        ~ServicesGuard() {
            if (runtime) {
                ShutdownGameServices(*runtime);
            }
        }
    } guard;
    HeadlessHost host(options.frameStep);
    Runtime& runtime = host.runtime();
    InstallGameServices(runtime, options.dataDir);
    InstallAdServices(runtime, options.adsConfig);
    guard.runtime = &runtime;
    runtime.SetSceneEnteredListener(
        [](const std::string& name) { std::cout << "entered scene " << name << '\n'; });
    scenes::Options().developer = options.developer;
    scenes::Options().promoServer = options.PromoServer();
    Log::Info("promotion from " + scenes::Options().promoServer);
    RegisterGameScenes(runtime);
    runtime.LoadScene(scenes::kSplashIndex);
    host.RunFrame();

    if (options.playScript) {
        ScriptedDriver driver(host, std::cout);
        AddAdCommands(driver);
        if (*options.playScript == "-") {
            driver.Run(std::cin);
        } else {
            std::ifstream file(*options.playScript);
            if (!file) {
                std::cerr << "error: cannot read script \"" << *options.playScript << "\"\n";
                return 2;
            }
            driver.Run(file);
        }
        return 0;
    }

    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    const auto step = std::chrono::duration<double>(options.frameStep);
    auto next = std::chrono::steady_clock::now();
    while (!g_interrupted && !runtime.application().quitRequested) {
        host.RunFrame();
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(step);
        std::this_thread::sleep_until(next);
    }
    return 0;
}
