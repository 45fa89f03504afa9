// The "town" frame-cost workload: for N = 100, 500 and 2000 it builds the town as scene objects with
// physics components on the Bullet world, runs 60 warm-up frames of the headless runtime, times 3000
// frames and prints one line with the time per frame and the counts. The Google Benchmark part then
// measures single frames, of the whole runtime and of the bare physics world (TownWorkload).
#include "engine/headless/HeadlessHost.h"
#include "engine/physics/BulletPhysicsWorld.h"
#include "platform/Services.h"
#include "support/TownScene.h"
#include "support/TownWorkload.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr int kWarmupFrames = 60;
constexpr int kTimedFrames = 3000;

// A headless runtime with a Bullet world installed, and the town built in it.
struct Town {
    explicit Town(int count) {
        Services::Install<PhysicsWorld>(world);
        host.runtime().AddSystem(*world);
        scene = std::make_unique<TownScene>(host.runtime(), count);
    }
    ~Town() {
        scene.reset();
        host.runtime().RemoveSystem(*world);
    }
    std::shared_ptr<BulletPhysicsWorld> world = std::make_shared<BulletPhysicsWorld>();
    HeadlessHost host{1.0f / 60.0f};
    std::unique_ptr<TownScene> scene;
};

void RunTown(int count) {
    double ms = 0.0;
    TownScene::Counts c;
    {
        Town town(count);
        town.host.RunFrames(kWarmupFrames);
        const auto start = std::chrono::steady_clock::now();
        town.host.RunFrames(kTimedFrames);
        const auto end = std::chrono::steady_clock::now();
        ms = std::chrono::duration<double, std::milli>(end - start).count() / kTimedFrames;
        c = town.scene->counts();
    }
    Services::Install<PhysicsWorld>(nullptr);
    std::printf("town N=%d frames=%d ms_per_frame=%.4f trigger_events=%lld entered=%lld exited=%lld "
                "near_checks=%lld\n",
                count, kTimedFrames, ms, static_cast<long long>(c.triggerEvents()),
                static_cast<long long>(c.entered), static_cast<long long>(c.exited),
                static_cast<long long>(c.nearChecks));
    std::fflush(stdout);
}

void BM_TownFrame(benchmark::State& state) {
    {
        Town town(static_cast<int>(state.range(0)));
        town.host.RunFrames(kWarmupFrames);
        for (auto _ : state) {
            town.host.RunFrame();
        }
    }
    Services::Install<PhysicsWorld>(nullptr);
    state.SetLabel("one 1/60 s frame of the runtime");
}
BENCHMARK(BM_TownFrame)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_TownWorldFrame(benchmark::State& state) {
    BulletPhysicsWorld world;
    TownWorkload town(world, static_cast<int>(state.range(0)));
    town.RunFrames(kWarmupFrames);
    for (auto _ : state) {
        town.RunFrames(1);
    }
    state.SetLabel("one 1/60 s frame of the bare physics world");
}
BENCHMARK(BM_TownWorldFrame)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    for (int count : {100, 500, 2000}) {
        RunTown(count);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
