// Navigation on a city-size mesh: a 200 m square of ground with a grid of buildings as obstacles.
// Reports the mesh build time (fresh and from the cache), 1,000 path queries, and one crowd frame of
// 200 agents.
#include "engine/navigation/DetourNavigationWorld.h"
#include "engine/navigation/RecastNavMeshBuilder.h"
#include "platform/Log.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr float kCitySize = 200.0f;
constexpr float kBlock = 16.0f; // building footprint
constexpr float kStreet = 8.0f; // street width between buildings

std::vector<NavGeometry> City() {
    // The build's log lines would interleave with the report.
    Log::SetSink([](const Log::Line&) {});
    std::vector<NavGeometry> sources;
    sources.push_back(
        NavGeometry::Box(NavGeometry::Kind::Walkable, {0.0f, -0.5f, 0.0f}, {kCitySize, 1.0f, kCitySize}));
    const float pitch = kBlock + kStreet;
    const int count = static_cast<int>(kCitySize / pitch);
    const float first = -0.5f * pitch * static_cast<float>(count - 1);
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < count; ++j) {
            const float height = 6.0f + static_cast<float>((i * 7 + j * 3) % 5) * 5.0f;
            const Vec3 centre{first + static_cast<float>(i) * pitch, 0.5f * height,
                              first + static_cast<float>(j) * pitch};
            sources.push_back(
                NavGeometry::Box(NavGeometry::Kind::Obstacle, centre, {kBlock, height, kBlock}));
        }
    }
    return sources;
}

// Points on the streets, from a fixed sequence so every run asks the same questions.
class StreetPoints {
public:
    Vec3 Next() {
        const float pitch = kBlock + kStreet;
        const int count = static_cast<int>(kCitySize / pitch);
        const float first = -0.5f * pitch * static_cast<float>(count - 1);
        // A street runs halfway between two building centres; pick one and a point along it.
        const float street = first + (static_cast<float>(Uniform(count - 1)) + 0.5f) * pitch;
        const float along = -90.0f + static_cast<float>(Uniform(180));
        return Uniform(2) ? Vec3{street, 0.0f, along} : Vec3{along, 0.0f, street};
    }

private:
    int Uniform(int n) {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((m_state >> 33) % static_cast<std::uint64_t>(n));
    }
    std::uint64_t m_state = 12345;
};

// Argument: worker threads (0 = one per hardware thread).
void BM_NavMeshBuildCity(benchmark::State& state) {
    const std::vector<NavGeometry> city = City();
    RecastNavMeshBuilder::Settings settings;
    settings.workerThreads = static_cast<int>(state.range(0));
    int tiles = 0;
    for (auto _ : state) {
        RecastNavMeshBuilder builder(settings, 0);
        auto mesh = builder.Build(city);
        tiles = static_cast<int>(mesh->tiles.size());
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["tiles"] = tiles;
}
BENCHMARK(BM_NavMeshBuildCity)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NavMeshBuildCityCached(benchmark::State& state) {
    const std::vector<NavGeometry> city = City();
    RecastNavMeshBuilder builder;
    builder.Build(city);
    for (auto _ : state) {
        benchmark::DoNotOptimize(builder.Build(city));
    }
}
BENCHMARK(BM_NavMeshBuildCityCached)->Unit(benchmark::kMillisecond);

void BM_PathQueries1000(benchmark::State& state) {
    DetourNavigationWorld world;
    world.Build(City());
    StreetPoints points;
    std::vector<std::pair<Vec3, Vec3>> requests;
    for (int i = 0; i < 1000; ++i) {
        const Vec3 from = points.Next();
        requests.emplace_back(from, points.Next());
    }
    NavPath path;
    int complete = 0;
    std::size_t corners = 0;
    for (auto _ : state) {
        complete = 0;
        corners = 0;
        for (const auto& [from, to] : requests) {
            world.PlanPath(from, to, NavArea::kAllAreas, path);
            complete += path.status() == NavPath::Status::Complete ? 1 : 0;
            corners += path.corners().size();
        }
    }
    state.counters["complete"] = complete;
    state.counters["corners_per_path"] = static_cast<double>(corners) / 1000.0;
    state.counters["polygons"] = world.polygonCount();
}
BENCHMARK(BM_PathQueries1000)->Unit(benchmark::kMillisecond);

void BM_Crowd200AgentsFrame(benchmark::State& state) {
    DetourNavigationWorld world;
    world.Build(City());
    StreetPoints points;
    std::vector<std::unique_ptr<NavWalker>> agents;
    for (int i = 0; i < 200; ++i) {
        agents.push_back(world.CreateAgent(points.Next(), NavWalkerParams{}));
        agents.back()->SetGoal(points.Next());
    }
    // Warm up so the measured frames are walking, not the first path requests.
    for (int i = 0; i < 30; ++i) {
        world.Update(1.0f / 60.0f);
    }
    for (auto _ : state) {
        for (auto& agent : agents) {
            if (!agent->HasPath()) {
                agent->SetGoal(points.Next());
            }
        }
        world.Update(1.0f / 60.0f);
    }
}
BENCHMARK(BM_Crowd200AgentsFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
