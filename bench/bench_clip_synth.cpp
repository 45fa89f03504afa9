// How long each synthesised clip takes to make: scenes build their clips when they load, so this is part
// of a scene's load time.
#include <benchmark/benchmark.h>

#include <string>

#include "audio/GameSounds.h"

static void BM_MakeClip(benchmark::State& state, std::string_view name) {
    double seconds = 0.0;
    for (auto _ : state) {
        auto clip = GameSounds::Make(name);
        seconds = clip->length();
        benchmark::DoNotOptimize(clip);
    }
    state.counters["clip_seconds"] = seconds;
    state.counters["audio_seconds_per_second"] =
        benchmark::Counter(seconds, benchmark::Counter::kIsIterationInvariantRate);
}

int main(int argc, char** argv) {
    for (std::string_view name : GameSounds::kNames) {
        benchmark::RegisterBenchmark(("MakeClip/" + std::string(name)).c_str(), BM_MakeClip, name)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
