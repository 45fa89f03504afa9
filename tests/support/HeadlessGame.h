#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "engine/headless/HeadlessHost.h"
#include "scenes/screens/SplashScreen.h"
#include "support/TempFolder.h"

class Runtime;
class ScriptedDriver;

// Which driver commands a script may use, beyond the driver's own.
struct ScriptCommands {
    bool player = false;     // AddPlayerCommands: joystick, swipe, body, ...
    bool ads = false;        // AddAdCommands: ads, ad-close, ...
    bool objectives = false; // AddObjectiveCommands: hand, where
    bool open = false;       // `open SCENE` loads a scene by name (the main menu's play button and the like)
    bool input = false;      // AddInputCommands with taps, and the soak: raw touches, mouse, keys, ...
    // Further commands of one test; `out` is where the driver prints.
    std::function<void(ScriptedDriver&, Runtime&, std::ostream&)> extra;
};

struct HeadlessGameOptions {
    // The data folder; empty: a fresh temporary folder the session owns and removes.
    std::filesystem::path dataDir;
    SplashScreen splash = SplashScreen::ConsentPanel;
    float frameStep = 1.0f / 60.0f;
    std::uint32_t seed = RandomGenerator::kDefaultSeed; // as --seed
    // The screen's size before the services are installed; unset: the host's own.
    std::optional<int> screenWidth;
    std::optional<int> screenHeight;
    // Runs after the services are installed, before the scenes are registered (a frame system of the
    // test goes in here, so that it sees every frame of the session).
    std::function<void(Runtime&)> beforeScenes;
    ScriptCommands commands;
};

// One headless run of the game as `family-errands --headless --play` does it: the real services on a data
// folder, every scene of the game, the splash scene loaded and one frame run, all in the constructor. The
// session ends in the destructor as the program ends: the host goes first (every OnDestroy runs while the
// services are still there), then the services. Scripts played on one object share the session; the
// runtime may be looked at and driven between them.
class HeadlessGame {
public:
    explicit HeadlessGame(HeadlessGameOptions options = {});
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Runs `script` through a new driver with the session's commands; returns what the driver printed.
    std::string Play(const std::string& script);

    // The same on any host: a driver with `commands` over `script`.
    static std::string Play(HeadlessHost& host, const std::string& script, const ScriptCommands& commands);

    HeadlessHost& host() { return *m_host; }
    Runtime& runtime();
    const std::filesystem::path& dataDir() const { return m_dataDir; }

private:
    std::optional<TempFolder> m_folder;
    std::filesystem::path m_dataDir;
    ScriptCommands m_commands;
    std::unique_ptr<HeadlessHost> m_host;
};
