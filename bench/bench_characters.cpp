// A crowd of townspeople on a city-like navigation mesh with the player among them: 100 townspeople
// (three bystanders to every fighter) walking the streets to their spots, staying there and walking on,
// and fleeing or turning on the father as he runs a loop through them. One measured iteration is one
// whole frame of the headless host: the characters' logic, the crowd's move and the physics steps.
// Reports the median and the 99th percentile of the frame time.
#include "characters/CollisionDetector.h"
#include "characters/NormalPeople.h"
#include "engine/headless/HeadlessHost.h"
#include "engine/navigation/DetourNavigationWorld.h"
#include "engine/physics/BulletPhysicsWorld.h"
#include "flow/LevelManager.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "player/PlayerController.h"
#include "scenes/art/CharacterFigures.h"
#include "scenes/gameplay/PlayerRig.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kCity = 120.0f;
constexpr float kBlock = 16.0f;
constexpr float kStreet = 8.0f;
constexpr float kPitch = kBlock + kStreet;
// 120 / 24 gives 5 blocks a side. They and the 4 streets between them span 112 units, which leaves
// a 4 unit rim of bare ground around the city.
constexpr int kBlocks = static_cast<int>(kCity / kPitch);

// The middle of the gap between block i and block i + 1, so i runs from 0 to kBlocks - 2. With
// first at -48 the four streets lie at -36, -12, 12 and 36.
float StreetLine(int i) {
    const float first = -0.5f * kPitch * static_cast<float>(kBlocks - 1);
    return first + (static_cast<float>(i) + 0.5f) * kPitch;
}

// A point on a street: along a street running north-south or east-west.
Vec3 OnStreet(int n) {
    // n must not be negative, or the remainder would point outside the streets. The place repeats
    // after 100 steps of n, and since 37 and 100 share no factor, all 100 distances along a street
    // turn up before that. For n = 3 the street is 36 and the distance -50 + 11 = -39, giving (36,
    // 0, -39).
    const float street = StreetLine(n % (kBlocks - 1));
    const float along = -50.0f + static_cast<float>((n * 37) % 100);
    return n % 2 ? Vec3(street, 0.0f, along) : Vec3(along, 0.0f, street);
}

void BuildCity(Runtime& runtime) {
    SceneObject& ground = runtime.CreateObject("Ground");
    ground.SetTag("ground");
    // The slab is 1 thick, so its centre at -0.5 puts the walking surface at y = 0, where the
    // blocks, 8 high and centred at 4, have their feet.
    ground.transform().SetPosition(Vec3(0, -0.5f, 0));
    ground.Add<BoxCollider>()->SetSize(Vec3(kCity, 1, kCity));
    ground.Add<NavMeshSource>()->size = Vec3(kCity, 1, kCity);
    const float first = -0.5f * kPitch * static_cast<float>(kBlocks - 1);
    for (int i = 0; i < kBlocks; ++i) {
        for (int j = 0; j < kBlocks; ++j) {
            SceneObject& block = runtime.CreateObject("Block");
            block.transform().SetPosition(
                Vec3(first + static_cast<float>(i) * kPitch, 4.0f, first + static_cast<float>(j) * kPitch));
            block.Add<BoxCollider>()->SetSize(Vec3(kBlock, 8, kBlock));
            NavMeshSource& source = *block.Add<NavMeshSource>();
            // Marks the block as an obstacle to the mesh build; its size matches the collider, so
            // navigation and physics agree on where the walls are.
            source.kind = NavGeometry::Kind::Obstacle;
            source.size = Vec3(kBlock, 8, kBlock);
        }
    }
}

// The father runs a slow loop around the middle crossing, through the crowd.
class Loop : public Component {
public:
    // Has to be set before the first frame, as OnFrame follows it unchecked.
    PlayerController* controller = nullptr;
    void OnFrame() override {
        controller->AxisY = 1.0f;
        controller->AxisX = 0.35f;
    }
};

void BM_CrowdOf100Frame(benchmark::State& state) {
    Log::SetSink([](const Log::Line&) {});
    Random::Seed(3);
    auto physics = std::make_shared<BulletPhysicsWorld>();
    auto navigation = std::make_shared<DetourNavigationWorld>();
    // The services go in before the host is made and come out after the inner block has destroyed
    // it, so the scene's components are torn down while both worlds are still installed.
    Services::Install<PhysicsWorld>(physics);
    Services::Install<NavigationWorld>(navigation);
    {
        HeadlessHost host;
        Runtime& runtime = host.runtime();
        runtime.AddSystem(*physics);
        runtime.AddSystem(*navigation);
        runtime.RegisterScene("City", 0, [](Runtime& r) {
            BuildCity(r);
            SceneObject& dad = r.CreateObject("DadPlayer");
            // StreetLine(2) is 12, the middle of a street, so he starts clear of the blocks.
            dad.transform().SetPosition(Vec3(StreetLine(2), 0, 0));
            scenes::BuildPlayerFigure(r, dad, Vec4(0, 0, 1, 1), Vec4(0.2f), 1.0f);
            scenes::AddPlayerStrike(r, dad);
            dad.Add<CollisionDetector>();
            SceneObject& scriptManager = r.CreateObject("ScriptManager");
            LevelManager& levels = *scriptManager.Add<LevelManager>();
            levels.SetEnabled(false);
            levels.CurrentLevel = 5;
            PlayerController& controller = *scriptManager.Add<PlayerController>();
            // One figure fills all three roles, so no second parent is built.
            controller.Dad = &dad;
            controller.Mom = &dad;
            controller.PlayerBody = &dad;
            scriptManager.Add<Loop>()->controller = &controller;
            for (int i = 0; i < 100; ++i) {
                const std::string name = "Person" + std::to_string(i);
                SceneObject& person = r.CreateObject(name);
                // Steps of 3 share no factor with the 100 step cycle of OnStreet, so the hundred
                // people start on a hundred different places.
                person.transform().SetPosition(OnStreet(3 * i));
                // Every fourth person is a fighter: 25 of them among 75 bystanders.
                NormalPeople& people = scenes::BuildTownsperson(r, person, {}, i % 4 == 0);
                people.goal =
                    &scenes::BuildPatrolPoint(r, nullptr, (name + "Spot").c_str(), OnStreet(3 * i + 1));
                people.PatrolingPoints = {
                    &scenes::BuildPatrolPoint(r, nullptr, (name + "A").c_str(), OnStreet(3 * i + 2)),
                    &scenes::BuildPatrolPoint(r, nullptr, (name + "B").c_str(), OnStreet(3 * i + 5))};
            }
        });
        runtime.OpenScene("City");
        // The build, the first paths and the first physics settle outside the measurement.
        for (int i = 0; i < 120; ++i) {
            host.RunFrame();
        }
        std::vector<double> milliseconds;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            host.RunFrame();
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            // Manual timing takes seconds, while the list kept for the percentiles is in
            // milliseconds.
            state.SetIterationTime(took.count());
            milliseconds.push_back(took.count() * 1000.0);
        }
        // A count of the crowd's state after the last frame, not a sum over the run; it has to be
        // taken while the host still lives.
        int provoked = 0;
        int staying = 0;
        for (const NormalPeople* p : runtime.FindComponents<NormalPeople>()) {
            provoked += p->NormalMood ? 0 : 1;
            staying += p->Staying ? 1 : 0;
        }
        // With 1800 sorted frames the median is entry 900 and the 99th percentile entry 1782, with
        // 17 entries after it.
        std::sort(milliseconds.begin(), milliseconds.end());
        if (!milliseconds.empty()) {
            state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
            state.counters["p99_ms"] =
                milliseconds[std::min(milliseconds.size() - 1, milliseconds.size() * 99 / 100)];
        }
        state.counters["provoked"] = provoked;
        state.counters["staying"] = staying;
    }
    Services::Install<NavigationWorld>(nullptr);
    Services::Install<PhysicsWorld>(nullptr);
}
// The fixed count makes each run cover the same stretch of the crowd's walk, however fast the
// machine is.
BENCHMARK(BM_CrowdOf100Frame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1800);

} // namespace

BENCHMARK_MAIN();
