// The "town" frame-cost workload on the Bullet physics world: for N = 100, 500 and 2000 it builds the
// scene, runs 60 warm-up frames, times 3000 frames and prints one line with the time per frame and the
// counts. The Google Benchmark part then measures single frames of the same workload.
#include "engine/physics/BulletPhysicsWorld.h"
#include "support/TownWorkload.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

constexpr int kWarmupFrames = 60;
constexpr int kTimedFrames = 3000;

void RunTown(int count) {
    BulletPhysicsWorld world;
    TownWorkload town(world, count);
    town.RunFrames(kWarmupFrames);
    const auto start = std::chrono::steady_clock::now();
    town.RunFrames(kTimedFrames);
    const auto end = std::chrono::steady_clock::now();
    const double ms = std::chrono::duration<double, std::milli>(end - start).count() / kTimedFrames;
    const TownWorkload::Counts& c = town.counts();
    std::printf("town N=%d frames=%d ms_per_frame=%.4f trigger_events=%lld entered=%lld exited=%lld "
                "near_checks=%lld\n",
                count, kTimedFrames, ms, static_cast<long long>(c.triggerEvents()),
                static_cast<long long>(c.entered), static_cast<long long>(c.exited),
                static_cast<long long>(c.nearChecks));
    std::fflush(stdout);
}

void BM_TownFrame(benchmark::State& state) {
    BulletPhysicsWorld world;
    TownWorkload town(world, static_cast<int>(state.range(0)));
    town.RunFrames(kWarmupFrames);
    for (auto _ : state) {
        town.RunFrames(1);
    }
    state.SetLabel("one 1/60 s frame");
}
BENCHMARK(BM_TownFrame)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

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
