#include "app/SessionCore.h"

#include <filesystem>
#include <iostream>

#include "app/AdServices.h"
#include "flow/SceneNames.h"
#include "platform/Log.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneOptions.h"

void StartGame(Runtime& runtime, const HostOptions& options, ServicesGuard& guard, SoundOutput sound,
               SdlWindowHost* window) {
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
    runtime.OpenScene(flow::kSplashIndex);
}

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
