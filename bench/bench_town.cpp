// The "town" frame-cost workload: for N = 100, 500, 2000 and 8000 it builds the town as scene objects with
// physics components on the Bullet world, runs 60 warm-up frames of the headless runtime, times 3000
// frames and prints one line with the time per frame and the counts. The Google Benchmark part then
// measures single frames, of the whole runtime and of the bare physics world (TownWorkload).
//
// Whole numbers among the arguments pick the N to run instead (`bench_town 2000`, `bench_town 100 500`);
// every other argument goes to Google Benchmark.
#include "engine/headless/HeadlessHost.h"
#include "engine/physics/BulletPhysicsWorld.h"
#include "platform/Services.h"
#include "support/TownScene.h"
#include "support/TownWorkload.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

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

void BM_TownWorldFrame(benchmark::State& state) {
    BulletPhysicsWorld world;
    TownWorkload town(world, static_cast<int>(state.range(0)));
    town.RunFrames(kWarmupFrames);
    for (auto _ : state) {
        town.RunFrames(1);
    }
    state.SetLabel("one 1/60 s frame of the bare physics world");
}

// Takes the whole-number arguments out of argv (a positive N each); the others stay, in order.
std::vector<int> TakeCounts(int& argc, char** argv) {
    std::vector<int> counts;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        int n = 0;
        const char* end = argv[i] + std::strlen(argv[i]);
        const auto [at, error] = std::from_chars(argv[i], end, n);
        if (error == std::errc() && at == end && at != argv[i] && n > 0) {
            counts.push_back(n);
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return counts;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> counts = TakeCounts(argc, argv);
    if (counts.empty()) {
        counts = {100, 500, 2000, 8000};
    }
    for (int count : counts) {
        RunTown(count);
    }
    auto* frame = benchmark::RegisterBenchmark("BM_TownFrame", BM_TownFrame);
    auto* worldFrame = benchmark::RegisterBenchmark("BM_TownWorldFrame", BM_TownWorldFrame);
    for (int count : counts) {
        frame->Arg(count);
        worldFrame->Arg(count);
    }
    frame->Unit(benchmark::kMicrosecond);
    worldFrame->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
