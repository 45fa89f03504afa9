// The game in a phone's browser: the window host on SDL2's browser backend and WebGL2, its frames run by
// the browser's own frame loop (the main thread never waits), the data folder in the browser's storage.

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "app/AdServices.h"
#include "app/GameServices.h"
#include "app/web/WebStorage.h"
#include "engine/settings/SqliteSettingsStore.h"
#include "engine/window/SdlWindowHost.h"
#include "flow/SceneNames.h"
#include "outreach/PromoList.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "platform/Transform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiPlacement.h"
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

// The value of the page address's query parameter `name` ("?promo=..."), in `out`: 0, or -1 when the
// address has no such parameter, or the bytes the value needs when `out` is too small.
// JavaScript, which the formatter would take for C++.
// clang-format off
EM_JS(int, fe_page_parameter, (const char* name, char* out, int size), {
    var value = new URLSearchParams(window.location.search).get(UTF8ToString(name));
    if (value === null) return -1;
    var needed = lengthBytesUTF8(value) + 1;
    if (needed > size) return needed;
    stringToUTF8(value, out, size);
    return 0;
});
// clang-format on

std::optional<std::string> PageParameter(const char* name) {
    std::string value(2048, '\0');
    const int result = fe_page_parameter(name, value.data(), static_cast<int>(value.size()));
    if (result != 0) {
        if (result > 0) {
            Log::Warning(std::string("page parameter ") + name + " is too long; left out");
        }
        return std::nullopt;
    }
    value.resize(value.find('\0'));
    return value;
}

// The embedded promotion folder, packed into the page's data (tools/promo), as the window reads its own.
constexpr const char* kEmbeddedPromo = "file:///promo/";

// The promotion server, as the window's --promo-server names it: the page's address with
// "?promo=http://HOST:PORT/" (the server must let the page read it: CORS). Without one, the embedded
// folder.
std::string PromoServer() {
    const std::optional<std::string> given = PageParameter("promo");
    if (!given || given->empty()) {
        return kEmbeddedPromo;
    }
    if (given->rfind("http://", 0) != 0 && given->rfind("https://", 0) != 0) {
        Log::Warning("promo takes an http:// or https:// address, not \"" + *given +
                     "\"; the embedded promotion instead");
        return kEmbeddedPromo;
    }
    return given->back() == '/' ? *given : *given + "/";
}

// Links the game opens (the promotion's store pages, the privacy policy) go to a new tab of the browser,
// which has no hold on the game's page; only web and store links are opened.
void OpenInNewTab(const std::string& url) {
    if (!PromoList::IsOpenableLink(url)) {
        Log::Warning("refused to open link \"" + url + "\": only web and store links are opened");
        return;
    }
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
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
    game.runtime->application().linkOpener = OpenInNewTab;
    scenes::Options().promoServer = PromoServer();
    Log::Info("promotion from " + scenes::Options().promoServer);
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

// What the page may read of the game, and the one setting it may write (the browser tests do, through
// the toolchain's ccall): the text of a UI object, where it is on the screen, where an object is in the
// world, by its full path ("Canvas/TimeContainer/TimerText") or else the name of the first active object
// of that name, as the scripted driver finds them. Between frames, on the main thread like everything of
// the page.
namespace {

const SceneObject* PageObject(const char* pathOrName) {
    const Runtime* runtime = Game().runtime.get();
    if (runtime == nullptr) {
        return nullptr;
    }
    if (const SceneObject* object = runtime->FindPath(pathOrName)) {
        return object;
    }
    return runtime->FindObject(pathOrName);
}

} // namespace

extern "C" {

// The object's text, or null when it has none or does not exist.
EMSCRIPTEN_KEEPALIVE const char* fe_object_text(const char* path) {
    static std::string text;
    const SceneObject* object = PageObject(path);
    const Text* shown = object ? object->Get<Text>() : nullptr;
    if (shown == nullptr) {
        return nullptr;
    }
    text = shown->text;
    return text.c_str();
}

// "LEFT TOP RIGHT BOTTOM" in the page's canvas pixels from its top left, of an active UI object; empty
// when there is none.
EMSCRIPTEN_KEEPALIVE const char* fe_object_rect(const char* path) {
    static std::string rect;
    rect.clear();
    const SceneObject* object = PageObject(path);
    const UiPlacement* placement = object && object->IsActive() ? object->Get<UiPlacement>() : nullptr;
    if (placement != nullptr) {
        const UiRect box = placement->ScreenRect();
        const float height = static_cast<float>(Game().runtime->application().screenHeight);
        rect = std::to_string(box.min.x) + ' ' + std::to_string(height - box.max.y) + ' ' +
               std::to_string(box.max.x) + ' ' + std::to_string(height - box.min.y);
    }
    return rect.c_str();
}

// "X Y Z HEADING" (metres, degrees about the vertical) of an active object in the world; empty when
// there is none.
EMSCRIPTEN_KEEPALIVE const char* fe_object_where(const char* path) {
    static std::string where;
    where.clear();
    const SceneObject* object = PageObject(path);
    if (object != nullptr && object->IsActive()) {
        const Vec3 p = object->transform().position();
        where = std::to_string(p.x) + ' ' + std::to_string(p.y) + ' ' + std::to_string(p.z) + ' ' +
                std::to_string(object->transform().euler().y);
    }
    return where.c_str();
}

// Writes a whole-number setting and saves it (a test opens a level so: "CurrentLevel", "Level5Locked").
EMSCRIPTEN_KEEPALIVE void fe_setting_set_int(const char* key, int value) {
    Settings::WriteInt(key, value);
    Settings::Save();
}

} // extern "C"

int main() {
    Game().storage.Open(StartGame);
    return 0;
}
