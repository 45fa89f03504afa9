// Frame time in the window at 1280x720 (on Mesa's software renderer under Xvfb when there is no
// display): a main-menu-like UI and a gameplay-like greybox town with its HUD. Reports the median and
// the 99th percentile of whole frames (input, updates, world, UI, buffer swap) as counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <filesystem>

#include "app/GameServices.h"
#include "engine/headless/HeadlessHost.h"
#include "engine/window/SdlWindowHost.h"
#include "flow/SceneNames.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "platform/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/LineDrawer.h"
#include "platform/render/MeshDrawer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiPlacement.h"
#include "scenes/GameScenes.h"
#include "support/XvfbDisplay.h"

namespace {

SceneObject& Widget(Runtime& runtime, SceneObject& parent, const std::string& name, Vec2 position,
                    Vec2 size) {
    SceneObject& object = runtime.CreateObject(name, &parent);
    UiPlacement& rect = *object.Add<UiPlacement>();
    rect.anchorOffset = position;
    rect.size = size;
    return object;
}

void Label(Runtime& runtime, SceneObject& parent, const std::string& text, int size) {
    SceneObject& object = runtime.CreateObject("Text", &parent);
    object.Add<UiPlacement>()->Stretch();
    Text& label = *object.Add<Text>();
    label.text = text;
    label.fontSize = size;
}

// A full-screen background, a title, eight buttons with captions, a settings row: a main menu's load.
void BuildMenu(Runtime& runtime) {
    runtime.CreateObject("Main Camera").Add<Camera>();
    SceneObject& canvas = runtime.CreateObject("Canvas");
    canvas.Add<Canvas>();
    SceneObject& background = runtime.CreateObject("Background", &canvas);
    background.Add<UiPlacement>()->Stretch();
    background.Add<Image>()->color = Vec4(0.2f, 0.5f, 0.8f, 1.0f);
    SceneObject& title = Widget(runtime, canvas, "Title", Vec2(0.0f, 260.0f), Vec2(900.0f, 120.0f));
    Label(runtime, title, "Family Errands", 80);
    for (int i = 0; i < 8; ++i) {
        const Vec2 at((i % 2 == 0 ? -220.0f : 220.0f), 120.0f - static_cast<float>(i / 2) * 110.0f);
        SceneObject& button = Widget(runtime, canvas, "Button" + std::to_string(i), at, Vec2(400.0f, 90.0f));
        button.Add<Image>()->color = Vec4(1.0f, 0.8f, 0.2f, 1.0f);
        button.Add<Button>();
        Label(runtime, button, "Level " + std::to_string(i + 1), 40);
    }
}

// A 20 x 20 block town of houses, trees and people on a ground plane, the route line and a HUD.
void BuildGameplay(Runtime& runtime) {
    SceneObject& camera = runtime.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.Add<Camera>();
    camera.transform().SetPosition(Vec3(0.0f, 12.0f, -30.0f));
    camera.transform().SetEuler(Vec3(20.0f, 0.0f, 0.0f));
    SceneObject& ground = runtime.CreateObject("Ground");
    MeshDrawer& plane = *ground.Add<MeshDrawer>();
    plane.shape = MeshDrawer::Shape::Plane;
    plane.size = Vec3(200.0f, 0.0f, 200.0f);
    plane.SetColor(Vec4(0.3f, 0.6f, 0.3f, 1.0f));
    const MeshDrawer::Shape shapes[] = {MeshDrawer::Shape::Box, MeshDrawer::Shape::Cylinder,
                                        MeshDrawer::Shape::Capsule, MeshDrawer::Shape::Sphere};
    for (int x = 0; x < 20; ++x) {
        for (int z = 0; z < 20; ++z) {
            SceneObject& thing = runtime.CreateObject("Thing");
            thing.transform().SetPosition(
                Vec3(static_cast<float>(x) * 8.0f - 80.0f, 1.5f, static_cast<float>(z) * 8.0f));
            MeshDrawer& renderer = *thing.Add<MeshDrawer>();
            renderer.shape = shapes[(x + z) % 4];
            renderer.size = Vec3(3.0f);
            renderer.SetColor(
                Vec4(0.4f + 0.03f * static_cast<float>(x), 0.5f, 0.9f - 0.03f * static_cast<float>(z), 1.0f));
        }
    }
    LineDrawer& route = *runtime.CreateObject("PathDraw").Add<LineDrawer>();
    route.SetPositions({Vec3(0.0f, 0.2f, -20.0f), Vec3(0.0f, 0.2f, 20.0f), Vec3(30.0f, 0.2f, 40.0f)});
    route.width = 0.6f;
    SceneObject& canvas = runtime.CreateObject("Canvas");
    canvas.Add<Canvas>();
    SceneObject& timer = Widget(runtime, canvas, "Timer", Vec2(0.0f, 320.0f), Vec2(240.0f, 60.0f));
    timer.Add<Image>()->color = Vec4(0.0f, 0.0f, 0.0f, 0.5f);
    Label(runtime, timer, "04:00", 40);
    SceneObject& story = Widget(runtime, canvas, "Story", Vec2(0.0f, -250.0f), Vec2(1000.0f, 160.0f));
    story.Add<Image>()->color = Vec4(1.0f, 1.0f, 1.0f, 0.85f);
    Label(runtime, story, "Wake the children, make breakfast and take them to school before the bell rings.",
          32);
}

void FrameTimes(benchmark::State& state, void (*build)(Runtime&), bool shadowMap = false) {
    XvfbDisplay& display = XvfbDisplay::Shared();
    if (display.status() != XvfbDisplay::Status::Ready) {
        state.SkipWithError(display.message().c_str());
        return;
    }
    HeadlessHost host;
    WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    SdlWindowHost window(host.runtime(), options);
    if (!window.ok()) {
        state.SkipWithError("no window could be opened");
        return;
    }
    window.renderer().lighting().shadowMap = shadowMap;
    build(host.runtime());
    for (int i = 0; i < 5; ++i) {
        window.RunFrame(1.0f / 60.0f); // uploads and starts happen outside the measurement
    }
    std::vector<double> milliseconds;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        window.RunFrame(1.0f / 60.0f);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        milliseconds.push_back(took.count() * 1000.0);
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    if (!milliseconds.empty()) {
        state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
        state.counters["p99_ms"] =
            milliseconds[std::min(milliseconds.size() - 1, milliseconds.size() * 99 / 100)];
        state.counters["draws"] = static_cast<double>(window.renderer().drawnLastFrame());
        if (shadowMap) {
            state.counters["shadow_casters"] =
                static_cast<double>(window.renderer().shadowCastersLastFrame());
        }
    }
}

// The game's own scenes, on the game's services with a scratch data folder: the main menu (banner,
// promotion icon, buttons) and the gameplay scene of level 1 with its story panel up.
void BuildRealScene(Runtime& runtime, int buildIndex) {
    static const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("fe-bench-window-" + std::to_string(::getpid()));
    InstallGameServices(runtime, data);
    Settings::SetInt("CurrentLevel", 1);
    RegisterGameScenes(runtime, SplashScreen::ConsentPanel);
    runtime.LoadScene(flow::kSplashIndex); // the single-instance managers the menu calls
    runtime.RunFrame(1.0f / 60.0f);
    runtime.LoadScene(buildIndex);
}
void BuildRealMainMenu(Runtime& runtime) {
    BuildRealScene(runtime, flow::kMainMenuIndex);
}
void BuildRealGameplay(Runtime& runtime) {
    BuildRealScene(runtime, flow::kGameplayIndex);
}

void BM_RealMainMenuFrame1280x720(benchmark::State& state) {
    FrameTimes(state, BuildRealMainMenu);
}
void BM_RealGameplayFrame1280x720(benchmark::State& state) {
    FrameTimes(state, BuildRealGameplay);
}

// The same with the sun's shadow map round the camera instead of blob shadows there.
void BM_RealGameplayShadowMapFrame1280x720(benchmark::State& state) {
    FrameTimes(state, BuildRealGameplay, true);
}

void BM_MenuFrame1280x720(benchmark::State& state) {
    FrameTimes(state, BuildMenu);
}
void BM_GameplayFrame1280x720(benchmark::State& state) {
    FrameTimes(state, BuildGameplay);
}

BENCHMARK(BM_RealMainMenuFrame1280x720)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RealGameplayFrame1280x720)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RealGameplayShadowMapFrame1280x720)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(BM_MenuFrame1280x720)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_GameplayFrame1280x720)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
