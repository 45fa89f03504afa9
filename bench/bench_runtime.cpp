// Frame cost of the core runtime: per-frame hook dispatch and waiting sequences.
#include <benchmark/benchmark.h>

#include "engine/headless/HeadlessHost.h"
#include "platform/Runtime.h"

namespace {

class Spinner : public Component {
public:
    float angle = 0.0f;
    void OnFrame() override { angle += 1.0f; }
};

class Counter : public Component {
public:
    int frames = 0;
    void OnFrame() override { ++frames; }
};

class Blinker : public Component {
public:
    bool lit = false;
    void OnFrame() override { lit = !lit; }
};

// One frame of a scene of 1,000 objects with three components each doing trivial work every frame.
void BM_FrameOf1000ObjectsWith3Components(benchmark::State& state) {
    HeadlessHost host;
    Runtime& runtime = host.runtime();
    constexpr int kObjects = 1000;
    for (int i = 0; i < kObjects; ++i) {
        SceneObject& object = runtime.CreateObject("Object" + std::to_string(i));
        object.Add<Spinner>();
        object.Add<Counter>();
        object.Add<Blinker>();
    }
    host.RunFrames(2); // starts run once, outside the measurement
    for (auto _ : state) {
        host.RunFrame();
    }
    const double hooks = static_cast<double>(state.iterations()) * kObjects * 3;
    // kIsRate | kInvert gives seconds per hook, printed with an SI prefix ("10n" is 10 ns).
    state.counters["per_hook"] =
        benchmark::Counter(hooks, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOf1000ObjectsWith3Components)->Unit(benchmark::kMicrosecond);

Sequence WaitLong() {
    for (;;) {
        co_await Wait(1000.0f);
    }
}

// A frame in which 10,000 sequences are waiting and none is due.
void BM_FrameWith10000WaitingSequences(benchmark::State& state) {
    HeadlessHost host;
    Runtime& runtime = host.runtime();
    Component* owner = runtime.CreateObject("Owner").Add<Component>();
    for (int i = 0; i < 10000; ++i) {
        owner->StartSequence(WaitLong());
    }
    host.RunFrame();
    for (auto _ : state) {
        host.RunFrame();
    }
    state.counters["sequences"] = static_cast<double>(runtime.runningSequenceCount());
}
BENCHMARK(BM_FrameWith10000WaitingSequences)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
