// The gameplay scene's build: every object of the world, the level roots, the characters and the car,
// and the first frame, in which the navigation world builds its mesh from the world's walkways and
// obstacles. Fresh: a new navigation world each time, so the mesh is built from nothing; cached: the same
// navigation world, which answers a scene it has seen from its cache. Prints the times in milliseconds.
#include "engine/headless/HeadlessHost.h"
#include "engine/navigation/DetourNavigationWorld.h"
#include "engine/physics/BulletPhysicsWorld.h"
#include "platform/Log.h"
#include "platform/MemorySettingsStore.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/render/MeshDrawer.h"
#include "scenes/GameScenes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

// Argument: 1 builds the navigation mesh afresh every time, 0 lets the cache answer after the first.
void BM_GameplaySceneBuild(benchmark::State& state) {
    Log::SetSink([](const Log::Line&) {});
    const bool fresh = state.range(0) != 0;
    auto physics = std::make_shared<BulletPhysicsWorld>();
    auto navigation = std::make_shared<DetourNavigationWorld>();
    Services::Install<SettingsStore>(std::make_shared<MemorySettingsStore>());
    Services::Install<PhysicsWorld>(physics);
    Services::Install<NavigationWorld>(navigation);
    Settings::WriteInt("CurrentLevel", 1);
    int drawers = 0;
    int polygons = 0;
    {
        HeadlessHost host;
        Runtime& runtime = host.runtime();
        runtime.AddSystem(*physics);
        runtime.AddSystem(*navigation);
        runtime.RegisterScene("Empty", 0, [](Runtime&) {});
        runtime.RegisterScene("Gameplay", 1, [](Runtime& r) { BuildGameplayScene(r); });
        for (auto _ : state) {
            state.PauseTiming();
            runtime.OpenScene("Empty");
            host.RunFrame();
            if (fresh) {
                runtime.RemoveSystem(*navigation);
                navigation = std::make_shared<DetourNavigationWorld>();
                Services::Install<NavigationWorld>(navigation);
                runtime.AddSystem(*navigation);
            }
            state.ResumeTiming();
            runtime.OpenScene("Gameplay");
            host.RunFrame();
        }
        drawers = static_cast<int>(runtime.FindComponents<MeshDrawer>().size());
        polygons = navigation->polygonCount();
        runtime.OpenScene("Empty");
        host.RunFrame();
        runtime.RemoveSystem(*navigation);
        runtime.RemoveSystem(*physics);
    }
    state.counters["drawers"] = drawers;
    state.counters["polygons"] = polygons;
    Services::Install<NavigationWorld>(nullptr);
    Services::Install<PhysicsWorld>(nullptr);
    Services::Install<SettingsStore>(nullptr);
}
BENCHMARK(BM_GameplaySceneBuild)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
