// The game in a phone's browser: the window host on SDL2's browser backend and WebGL2, its frames run by
// the browser's own frame loop (the main thread never waits), the data folder in the browser's storage.

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "app/AdServices.h"
#include "app/GameServices.h"
#include "app/web/WebStorage.h"
#include "engine/settings/SqliteSettingsStore.h"
#include "engine/window/SdlWindowHost.h"
#include "flow/SceneNames.h"
#include "platform/Runtime.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneOptions.h"

namespace {

constexpr const char* kDataFolder = "/family-errands";

struct WebGame {
    WebStorage storage{kDataFolder};
    std::unique_ptr<Runtime> runtime;
    std::unique_ptr<SdlWindowHost> window;
    std::filesystem::path settingsFile;
    double lastFrame = 0.0;
    bool started = false;
};

WebGame& Game() {
    // Never destroyed: the page lives on after main returns, and closing the tab ends everything at once.
    static WebGame* game = new WebGame();
    return *game;
}

void Frame() {
    WebGame& game = Game();
    const double now = emscripten_get_now();
    // The browser does not call back while the page is hidden; the pause covers that gap, and a stall
    // counts as one long frame at most, as in the window.
    const float step =
        game.lastFrame == 0.0 ? 1.0f / 60.0f : static_cast<float>((now - game.lastFrame) / 1000.0);
    game.lastFrame = now;
    game.window->RunFrame(std::clamp(step, 0.0f, SdlWindowHost::kMaxFrameStep));
    game.storage.SyncIfChanged(game.settingsFile);
}

// The page hidden (another tab, the phone locked) pauses the game as the phone's pause does.
EM_BOOL VisibilityChanged(int /*type*/, const EmscriptenVisibilityChangeEvent* event, void* /*data*/) {
    WebGame& game = Game();
    if (game.runtime) {
        game.runtime->SetAppPaused(event->hidden != 0);
        game.lastFrame = 0.0;
    }
    return EM_FALSE;
}

void StartGame() {
    WebGame& game = Game();
    game.runtime = std::make_unique<Runtime>();
    WindowOptions options;
    game.window = std::make_unique<SdlWindowHost>(*game.runtime, options);
    if (!game.window->ok()) {
        std::cerr << "error: no WebGL2 context could be made\n";
        return;
    }
    const std::filesystem::path data = game.storage.folder();
    game.settingsFile = SqliteSettingsStore::DefaultPath(data);
    InstallGameServices(*game.runtime, data, SoundOutput::Device, game.window->overlaySurface());
    InstallAdServices(*game.runtime, "");
    std::cout << "seed " << game.runtime->random().seed() << '\n';
    game.runtime->SetSceneEnteredListener(
        [](const std::string& name) { std::cout << "entered scene " << name << std::endl; });
    RegisterGameScenes(*game.runtime);
    game.runtime->OpenScene(flow::kSplashIndex);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, VisibilityChanged);
    game.started = true;
    emscripten_set_main_loop(Frame, 0, EM_FALSE);
}

} // namespace

int main() {
    Game().storage.Open(StartGame);
    return 0;
}
