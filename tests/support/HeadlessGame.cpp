/*
 * Runs the game headless for tests and turns a text script into the text its commands print.
 * Construction goes in a fixed order: host, screen size, services, the caller's hook, scene
 * registration, then the splash scene and one frame. Each script gets a new driver, while the host
 * and its runtime carry their state from one script to the next.
 */
#include "support/HeadlessGame.h"

#include <sstream>

#include "app/GameServices.h"
#include "automation/AdCommands.h"
#include "automation/CameraCommands.h"
#include "automation/CarCommands.h"
#include "automation/InputCommands.h"
#include "automation/ObjectiveCommands.h"
#include "automation/PlayerCommands.h"
#include "automation/ScriptedDriver.h"
#include "automation/SoakCommands.h"
#include "flow/SceneNames.h"
#include "platform/Runtime.h"
#include "scenes/GameScenes.h"

// The data folder and commands are moved out of `options`, so the body must read the members
// instead.
HeadlessGame::HeadlessGame(HeadlessGameOptions options)
    : m_dataDir(std::move(options.dataDir)), m_commands(std::move(options.commands)) {
    if (m_dataDir.empty()) {
        // Members are destroyed after the destructor's body, so this folder outlasts both the host
        // and the service shutdown.
        m_folder.emplace("fe-game");
        m_dataDir = m_folder->path();
    }
    m_host = std::make_unique<HeadlessHost>(options.frameStep, options.seed);
    Runtime& rt = m_host->runtime();
    if (options.screenWidth) {
        rt.application().screenWidth = *options.screenWidth;
    }
    if (options.screenHeight) {
        rt.application().screenHeight = *options.screenHeight;
    }
    InstallGameServices(rt, m_dataDir);
    if (options.beforeScenes) {
        options.beforeScenes(rt);
    }
    RegisterGameScenes(rt, options.splash);
    rt.OpenScene(flow::kSplashIndex);
    m_host->RunFrame();
}

HeadlessGame::~HeadlessGame() {
    Runtime& rt = m_host->runtime();
    m_host.reset();           // every OnDestroy runs before the services go, as in the program
    ShutdownGameServices(rt); // takes the runtime only as a name; it is not touched
}

Runtime& HeadlessGame::runtime() {
    return m_host->runtime();
}

std::string HeadlessGame::Play(const std::string& script) {
    return Play(*m_host, script, m_commands);
}

std::string HeadlessGame::Play(HeadlessHost& host, const std::string& script,
                               const ScriptCommands& commands) {
    // Declared before the driver, which holds on to it for printing, so it is destroyed after it.
    std::ostringstream out;
    ScriptedDriver driver(host, out);
    if (commands.player) {
        AddPlayerCommands(driver);
        AddCarCommands(driver);
        AddCameraCommands(driver);
    }
    if (commands.ads) {
        AddAdCommands(driver);
    }
    if (commands.objectives) {
        AddObjectiveCommands(driver);
    }
    if (commands.input) {
        AddInputCommands(driver, true);
        AddSoakCommands(driver);
    }
    Runtime& rt = host.runtime();
    if (commands.open) {
        driver.AddCommand("open", [&rt](const std::string& scene) {
            rt.OpenScene(scene);
            return true;
        });
    }
    // An empty std::function throws when called, hence the test.
    if (commands.extra) {
        commands.extra(driver, rt, out);
    }
    std::istringstream in(script);
    driver.Run(in);
    return out.str();
}
