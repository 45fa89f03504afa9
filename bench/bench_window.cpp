// Frame time in the window at 1280x720 (on Mesa's software renderer under Xvfb when there is no
// display). Reports the median and the 99th percentile of whole frames (input, updates, world, UI,
// buffer swap) as counters:
//
//   LevelStart/N  every level's start, through the game's own flow: "CurrentLevel" set, the gameplay
//                 scene loaded, the story's FinishButton pressed, then frames from where the level starts
//                 (the story is waited out without drawing, which only saves the benchmark's time);
//   CityDrive     level 5: the player walks to the car with the joystick, gets in with its button and
//                 drives along the city's street at full throttle (or, if the car cannot be got into,
//                 a camera is carried along that street instead: `drove` says which);
//   the real main menu and gameplay scene of level 1 with its story up, and two made-up scenes.
//
// Each level's line also says what the renderer drew (draw calls, triangles, drawers left out of view,
// merged static cells) and `renderer_allocs`: the heap allocations of one more draw of the same frame,
// which should be 0 once the scene has been seen; `fs_per_pixel`, the fragment-shader runs of a frame per
// window pixel where the driver counts them; `peak_mib`, the process's peak resident memory so far.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>

#include "BenchSupport.h"
#include "app/GameServices.h"
#include "automation/CarCommands.h"
#include "automation/ObjectiveCommands.h"
#include "automation/PlayerCommands.h"
#include "automation/ScriptedDriver.h"
#include "engine/headless/HeadlessHost.h"
#include "engine/window/GlRenderer.h"
#include "engine/window/SdlWindowHost.h"
#include "engine/window/UiPainter.h"
#include "flow/SceneNames.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "platform/Transform.h"
#include "platform/navigation/NavArea.h"
#include "platform/navigation/NavPath.h"
#include "platform/navigation/Navigation.h"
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

// Heap allocations while `g_countAllocations` is set: the benchmark's check that a draw allocates nothing.
std::atomic<bool> g_countAllocations{false};
std::atomic<long> g_allocations{0};

// GCC sees the free of an inlined delete and not that this new is malloc's: a false alarm.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (g_countAllocations.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

// The levels' game session, kept from one level's benchmark to the next; ended before any other
// benchmark opens a window of its own.
void EndSession();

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
    route.SetPoints({Vec3(0.0f, 0.2f, -20.0f), Vec3(0.0f, 0.2f, 20.0f), Vec3(30.0f, 0.2f, 40.0f)});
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
    EndSession(); // one window at a time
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
    Settings::WriteInt("CurrentLevel", 1);
    RegisterGameScenes(runtime, SplashScreen::ConsentPanel);
    runtime.OpenScene(flow::kSplashIndex); // the single-instance managers the menu calls
    runtime.RunFrame(1.0f / 60.0f);
    runtime.OpenScene(buildIndex);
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

// ---------------------------------------------------------------- the levels, through the game's flow

constexpr int kLevelFrames = 240;
constexpr int kDriveFrames = 600;
constexpr float kStep = 1.0f / 60.0f;

// One game in a hidden window, as `--play` runs it there: the real services and scenes on a scratch data
// folder, the consent answered once, then any level started as the level selection starts it.
class LevelSession {
public:
    LevelSession() : m_session(std::make_unique<HeadlessHost>(kStep)), m_host(*m_session) {
        WindowOptions options;
        options.hidden = true;
        options.vsync = false;
        options.ignoreUserInput = true;
        m_window = std::make_unique<SdlWindowHost>(m_host.runtime(), options);
        if (!m_window->ok()) {
            return;
        }
        m_host.SetFrameHooks([this] { m_window->BeginFrame(); }, [this] { m_window->EndFrame(false); });
        InstallGameServices(m_host.runtime(), m_folder.path, SoundOutput::Headless,
                            m_window->overlaySurface());
        RegisterGameScenes(m_host.runtime());
        m_host.runtime().OpenScene(flow::kSplashIndex);
        m_host.RunFrame();
        m_driver = std::make_unique<ScriptedDriver>(m_host, m_out);
        AddPlayerCommands(*m_driver);
        AddCarCommands(*m_driver);
        AddObjectiveCommands(*m_driver);
        Run("wait 1.1\npress Yes\nwait 3");
    }
    ~LevelSession() {
        Drawing(true);
        m_driver.reset();
        m_host.SetFrameHooks({}, {});
        m_window.reset();
        Runtime& runtime = m_host.runtime();
        m_session.reset(); // the host before the services, as in the program
        ShutdownGameServices(runtime);
    }
    LevelSession(const LevelSession&) = delete;
    LevelSession& operator=(const LevelSession&) = delete;

    bool ok() const { return m_window && m_window->ok() && m_driver; }
    Runtime& runtime() { return m_host.runtime(); }
    GlRenderer& renderer() { return m_window->renderer(); }

    // Runs driver lines; returns what they printed.
    std::string Run(const std::string& script) {
        m_out.str("");
        std::istringstream lines(script);
        std::string line;
        int number = 0;
        while (std::getline(lines, line)) {
            m_driver->Execute(line, ++number);
        }
        return m_out.str();
    }

    bool Active(const std::string& path) {
        const SceneObject* object = m_driver->Resolve(path);
        return object != nullptr && object->IsActive();
    }

    // The waits of the flow run without drawing: what they would draw is not measured.
    void Drawing(bool on) {
        if (on == m_drawing || !m_window) {
            return;
        }
        Runtime& runtime = m_host.runtime();
        if (on) {
            runtime.AddSystem(m_window->renderer());
            runtime.AddSystem(m_window->uiPainter());
        } else {
            runtime.RemoveSystem(m_window->uiPainter());
            runtime.RemoveSystem(m_window->renderer());
        }
        m_drawing = on;
    }

    // The gameplay scene of `level` with its story closed, as a player starts it; false, with why, when
    // the story's button never showed.
    bool StartLevel(int level, std::string& why) {
        Drawing(false);
        Run("setting-set CurrentLevel int " + std::to_string(level));
        m_host.runtime().OpenScene(flow::kGameplayIndex);
        bool shown = false;
        for (int tries = 0; tries < 100 && !shown; ++tries) {
            Run("frames 30");
            shown = Active("FinishButton");
        }
        if (!shown) {
            why = "level " + std::to_string(level) + ": the story's FinishButton never showed";
            Drawing(true);
            return false;
        }
        Run("press FinishButton");
        Drawing(true);
        Run("wait 1"); // the story fades, the level's first uploads happen
        return true;
    }

    // Times `count` whole frames, calling `before` ahead of each. Where the driver counts them, the
    // fragment-shader runs of each frame (world, sky and interface) are kept too, read after the clock
    // has stopped so that waiting for the count is not timed.
    std::vector<double> Frames(int count, const std::function<void(int)>& before = {}) {
        m_mainThreadMs.clear();
        m_fragmentRuns.clear();
        const bool counted = epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query");
        GLuint query = 0;
        if (counted) {
            glGenQueries(1, &query);
        }
        std::vector<double> milliseconds;
        milliseconds.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            if (before) {
                before(i);
            }
            const auto start = std::chrono::steady_clock::now();
            const double cpu = ThreadCpuMs();
            if (counted) {
                glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, query);
            }
            m_host.RunFrame();
            if (counted) {
                glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
            }
            m_mainThreadMs.push_back(ThreadCpuMs() - cpu);
            milliseconds.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            if (counted) {
                GLuint64 runs = 0;
                glGetQueryObjectui64v(query, GL_QUERY_RESULT, &runs);
                m_fragmentRuns.push_back(static_cast<double>(runs));
            }
        }
        if (counted) {
            glDeleteQueries(1, &query);
        }
        return milliseconds;
    }

    // Fragment-shader runs per frame of the frames Frames measured; empty where the driver does not
    // count them.
    const std::vector<double>& fragmentRuns() const { return m_fragmentRuns; }

    // The heap allocations of one more draw of the frame just drawn.
    long DrawAllocations() {
        g_allocations = 0;
        g_countAllocations = true;
        m_window->renderer().EndFrame(kStep);
        g_countAllocations = false;
        return g_allocations.load();
    }

private:
    ScratchFolder m_folder{"window"};
    std::unique_ptr<HeadlessHost> m_session;
    HeadlessHost& m_host;
    std::unique_ptr<SdlWindowHost> m_window;
    std::ostringstream m_out;
    std::unique_ptr<ScriptedDriver> m_driver;
    bool m_drawing = true;
    std::vector<double> m_mainThreadMs;
    std::vector<double> m_fragmentRuns;

public:
    // The main thread's own processor time of each frame Frames measured: the game, the renderer's
    // work and what the GL driver does on the caller's thread; the rest of a frame is waiting for the
    // software renderer's threads.
    const std::vector<double>& mainThreadMs() const { return m_mainThreadMs; }

private:
    static double ThreadCpuMs() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
    }
};

std::unique_ptr<LevelSession> g_session;

void EndSession() {
    g_session.reset();
}

LevelSession* Session(benchmark::State& state) {
    XvfbDisplay& display = XvfbDisplay::Shared();
    if (display.status() != XvfbDisplay::Status::Ready) {
        state.SkipWithError(display.message().c_str());
        return nullptr;
    }
    if (!g_session) {
        Log::SetSink([](const Log::Line&) {});
        g_session = std::make_unique<LevelSession>();
    }
    if (!g_session->ok()) {
        state.SkipWithError("no window could be opened");
        return nullptr;
    }
    return g_session.get();
}

void Report(benchmark::State& state, LevelSession& session, const std::vector<double>& milliseconds) {
    const FrameFigures figures = Figures(milliseconds);
    const GlRenderer::Stats& stats = session.renderer().stats();
    state.counters["median_ms"] = figures.median;
    state.counters["p99_ms"] = figures.p99;
    state.counters["main_cpu_ms"] = Figures(session.mainThreadMs()).median;
    if (!session.fragmentRuns().empty()) {
        // Against the window's pixels: 1 would be every pixel shaded once.
        constexpr double kPixels = 1280.0 * 720.0;
        state.counters["fs_per_pixel"] = Figures(session.fragmentRuns()).median / kPixels;
        state.counters["fs_per_pixel_max"] =
            *std::max_element(session.fragmentRuns().begin(), session.fragmentRuns().end()) / kPixels;
    }
    state.counters["draws"] = static_cast<double>(session.renderer().drawnLastFrame());
    state.counters["calls"] = static_cast<double>(stats.drawCalls);
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["culled"] = static_cast<double>(stats.culled);
    state.counters["cells"] = static_cast<double>(stats.mergedCells);
    state.counters["renderer_allocs"] = static_cast<double>(session.DrawAllocations());
    // The process's largest resident memory so far: level 1's line, the first, is a window session's
    // peak in level 1 (the benchmark's own few megabytes included).
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_mib"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Manual time of the frames measured; Iterations(1) and the frames counted inside, because each run
// goes through the level's whole flow first.
void BM_LevelStart(benchmark::State& state) {
    LevelSession* session = Session(state);
    if (!session) {
        return;
    }
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::string why;
        if (!session->StartLevel(level, why)) {
            state.SkipWithError(why.c_str());
            return;
        }
        const std::vector<double> milliseconds = session->Frames(kLevelFrames);
        double total = 0.0;
        for (const double ms : milliseconds) {
            total += ms;
        }
        state.SetIterationTime(total / 1000.0 / kLevelFrames);
        Report(state, *session, milliseconds);
    }
}

struct Where {
    Vec3 position{0.0f};
    float heading = 0.0f;
    bool ok = false;
};

Where ReadWhere(const std::string& printed) {
    Where where;
    where.ok = std::sscanf(printed.c_str(), "where = position (%f, %f, %f) heading %f", &where.position.x,
                           &where.position.y, &where.position.z, &where.heading) == 4;
    return where;
}

// Walks the player to "PlayerCar" with the joystick along the navigation mesh's route until the Enter car
// button shows, presses it and waits until the car has control; false when that does not happen within
// a minute of game time.
bool GetIntoTheCar(LevelSession& session) {
    const SceneObject* car = session.runtime().FindObject("PlayerCar");
    Where where = ReadWhere(session.Run("where"));
    if (!car || !where.ok) {
        return false;
    }
    NavPath path;
    Navigation::PlanPath(where.position, car->transform().position(), NavArea::kAllAreas, path);
    std::vector<Vec3> corners = path.corners();
    corners.push_back(car->transform().position());
    std::size_t next = 0;
    for (int step = 0; step < 900; ++step) {
        if (session.Active("PlayerCarBtn")) {
            session.Run("release\npress PlayerCarBtn");
            for (int wait = 0; wait < 40; ++wait) {
                if (session.Run("frames 10\ncar").find("control on") != std::string::npos) {
                    return true;
                }
            }
            return false;
        }
        where = ReadWhere(session.Run("where"));
        if (!where.ok) {
            return false; // the level ended on the way
        }
        Vec3 to = corners[next] - where.position;
        to.y = 0.0f;
        if (glm::length(to) < 0.8f && next + 1 < corners.size()) {
            ++next;
            continue;
        }
        const float wanted = glm::degrees(std::atan2(to.x, to.z));
        const float turn = std::remainder(wanted - where.heading, 360.0f); // positive: to the right
        const float x = -std::clamp(turn / 30.0f, -1.0f, 1.0f);            // the joystick's X turns left
        const float y = std::abs(turn) < 45.0f ? 1.0f : 0.2f;
        char line[64];
        std::snprintf(line, sizeof line, "joystick %.3f %.3f\nframes 3", static_cast<double>(x),
                      static_cast<double>(y));
        session.Run(line);
    }
    session.Run("release");
    return false;
}

void BM_CityDrive(benchmark::State& state) {
    LevelSession* session = Session(state);
    if (!session) {
        return;
    }
    for (auto _ : state) {
        // The levels that drive through the city; the first one whose car can be got into is driven.
        int level = 0;
        for (const int candidate : {7, 5}) {
            std::string why;
            if (!session->StartLevel(candidate, why)) {
                continue;
            }
            session->Drawing(false);
            const bool inCar = GetIntoTheCar(*session);
            session->Drawing(true);
            if (inCar && session->Run("scene").find("scene = Gameplay") != std::string::npos) {
                level = candidate;
                break;
            }
        }
        std::vector<double> milliseconds;
        if (level != 0) {
            session->Run("drive 1 0");
            milliseconds = session->Frames(kDriveFrames);
            session->Run("drive 0 0");
        } else {
            std::string why;
            if (!session->StartLevel(5, why)) {
                state.SkipWithError(why.c_str());
                return;
            }
            // Along the main street (x = 0) from the city's edge northwards, at a driver's eye height.
            for (Camera* camera : session->runtime().FindComponents<Camera>()) {
                camera->SetEnabled(false);
            }
            SceneObject& eye = session->runtime().CreateObject("StreetCamera");
            eye.SetTag("MainCamera");
            eye.Add<Camera>();
            milliseconds = session->Frames(kDriveFrames, [&eye](int frame) {
                eye.transform().SetPosition(Vec3(1.5f, 1.4f, 30.0f + 0.6f * static_cast<float>(frame)));
            });
        }
        double total = 0.0;
        for (const double ms : milliseconds) {
            total += ms;
        }
        state.SetIterationTime(total / 1000.0 / static_cast<double>(milliseconds.size()));
        state.counters["drove"] = level; // the level driven, 0: the camera was carried instead
        Report(state, *session, milliseconds);
    }
}

BENCHMARK(BM_LevelStart)->DenseRange(1, 10)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CityDrive)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK(BM_RealMainMenuFrame1280x720)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RealGameplayFrame1280x720)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RealGameplayShadowMapFrame1280x720)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(BM_MenuFrame1280x720)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_GameplayFrame1280x720)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    EndSession(); // its window and services go before the display does
    return 0;
}
