#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>

#include "app/SessionCore.h"
#include "app/SessionModes.h"
#include "automation/AdCommands.h"
#include "automation/CameraCommands.h"
#include "automation/CarCommands.h"
#include "automation/InputCommands.h"
#include "automation/ObjectiveCommands.h"
#include "automation/PlayerCommands.h"
#include "automation/ScriptedDriver.h"
#include "automation/SoakCommands.h"
#include "engine/headless/HeadlessHost.h"
#include "engine/headless/UiPointer.h"
#include "engine/window/SdlHands.h"

namespace {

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

} // namespace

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

int RunScriptHeadless(const HostOptions& options) {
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
    return RunScript(host, *options.playScript, false).value_or(0);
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
