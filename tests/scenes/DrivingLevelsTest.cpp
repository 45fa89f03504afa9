#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "flow/ArrowPointer.h"
#include "flow/LevelManager.h"
#include "objectives/NavmeshPathDraw.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/LineDrawer.h"
#include "support/HeadlessGame.h"
#include "support/TempFolder.h"

namespace {

// The driving levels on the real scene, played by their walkthroughs (tests/walkthroughs) up to a point
// of the drive, where the test looks at what the level did: the route line, the gates, the areas, the
// car's pace.
std::vector<std::string> Walkthrough(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "/level%02d.txt", level);
    std::ifstream in(std::string(FE_WALKTHROUGH_DIR) + name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The lines before the first that starts with `until`.
std::string Until(const std::vector<std::string>& lines, const std::string& until) {
    std::string script;
    for (const std::string& line : lines) {
        if (line.rfind(until, 0) == 0) {
            return script;
        }
        script += line + "\n";
    }
    ADD_FAILURE() << "no line starting with \"" << until << "\"";
    return script;
}

float Flat(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

class DrivingLevels : public ::testing::Test {
protected:
    DrivingLevels() {
        options.dataDir = dataDir;
        options.commands.player = true;
        options.commands.objectives = true;
        options.commands.open = true;
        options.commands.input = true;
    }

    static std::string Enter(int level) {
        // The rate prompt may show on a later start: closed with Later, as a player does.
        return "wait 1.1\npress Yes\nwait 3\npress Later\nwait 0.5\nsetting-set CurrentLevel int " +
               std::to_string(level) + "\nopen Gameplay\n";
    }

    static LevelManager& Manager(Runtime& runtime) {
        return *runtime.FindObject("ScriptManager")->Get<LevelManager>();
    }

    TempFolder dataDir{"fe-driving"};
    HeadlessGameOptions options;
};

// Once the father is in the car the route line runs from the car, along roads in the navigation mesh, to
// the level's checkpoint: across the city, and for levels 7 and 10 along the country road and the ramp.
TEST_F(DrivingLevels, TheRouteLineRunsFromTheCarToTheLevelsCheckpoint) {
    struct Case {
        int level;
        std::size_t checkpoint;
        float atLeast; // metres of route: the line is not a stub near the car
    };
    for (const Case c : {Case{2, 0, 80.0f}, Case{5, 1, 250.0f}, Case{7, 2, 700.0f}, Case{10, 3, 550.0f}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        HeadlessGame game(options);
        game.Play(Enter(c.level));
        const std::string out = game.Play(Until(Walkthrough(c.level), "drive ") + "frames 12\n");
        EXPECT_EQ(out.find("error:"), std::string::npos) << out;
        Runtime& runtime = game.runtime();
        LevelManager& manager = Manager(runtime);
        const LineDrawer* line = runtime.FindObject("PathDraw")->Get<LineDrawer>();
        ASSERT_NE(line, nullptr);
        ASSERT_GE(line->pointCount(), 2u);
        const std::vector<Vec3>& points = line->positions();
        EXPECT_LT(Flat(points.front(), manager.mainPlayerCar->transform().position()), 3.0f);
        EXPECT_LT(Flat(points.back(), manager.Checkpoints[c.checkpoint]->transform().position()), 3.0f);
        float length = 0.0f;
        for (std::size_t i = 1; i < points.size(); ++i) {
            length += Flat(points[i], points[i - 1]);
        }
        EXPECT_GT(length, c.atLeast);
        // The car starts facing where its route leaves: the way to the first corner some metres on lies
        // within 60 degrees of its heading.
        const Vec3 car = manager.mainPlayerCar->transform().position();
        const auto ahead =
            std::find_if(points.begin(), points.end(), [&car](const Vec3& p) { return Flat(p, car) > 5.0f; });
        ASSERT_NE(ahead, points.end());
        const Vec3 forward = manager.mainPlayerCar->transform().forward();
        const Vec2 way = glm::normalize(Vec2(ahead->x - car.x, ahead->z - car.z));
        EXPECT_GT(glm::dot(way, glm::normalize(Vec2(forward.x, forward.z))), 0.5f)
            << "the route leaves towards (" << ahead->x << ", " << ahead->z << ")";
        game.Play("quit\n");
    }
}

// A car off the country road, on the grass by the rock bank's end past the bend or on the verge further
// west (where a player's cut corner goes), still has its route line, from the nearest point of the road;
// only a car far out in the fields has none.
TEST_F(DrivingLevels, ACarBesideTheCountryRoadStillHasItsRouteLine) {
    HeadlessGame game(options);
    game.Play(Enter(7));
    game.Play(Until(Walkthrough(7), "drive ") + "frames 12\n");
    Runtime& runtime = game.runtime();
    LevelManager& manager = Manager(runtime);
    SceneObject& car = *manager.mainPlayerCar;
    NavmeshPathDraw* guide = runtime.FindObject("PathDraw")->Get<NavmeshPathDraw>();
    ASSERT_NE(guide, nullptr);
    const LineDrawer* line = runtime.FindObject("PathDraw")->Get<LineDrawer>();
    ASSERT_NE(line, nullptr);
    const Vec3 checkpoint = manager.Checkpoints[2]->transform().position();
    const float height = car.transform().position().y;
    const struct {
        const char* where;
        Vec2 at; // x, z
        bool routed;
    } cases[] = {
        {"on the grass by the bank's end, past the bend", {-325.9f, 8.25f}, true},
        {"on the verge west of the bank", {-420.0f, 6.3f}, true},
        {"on the road", {-420.0f, 0.0f}, true},
        {"far out in the fields", {-450.0f, 45.0f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        Log::Clear();
        car.transform().SetPosition(Vec3(c.at.x, height, c.at.y));
        guide->Draw();
        if (!c.routed) {
            EXPECT_EQ(line->pointCount(), 0u);
            EXPECT_TRUE(Log::Contains("is not on the navigation mesh"));
            continue;
        }
        EXPECT_FALSE(Log::Contains("is not on the navigation mesh"));
        ASSERT_GE(line->pointCount(), 2u);
        const std::vector<Vec3>& points = line->positions();
        EXPECT_LT(Flat(points.front(), car.transform().position()), 6.0f) << "from the road beside the car";
        EXPECT_LT(Flat(points.back(), checkpoint), 3.0f);
    }
    game.Play("quit\n");
}

// What the ground at (x, z) is: the name of the first solid thing straight below 20 m up, the car and
// trigger volumes left out ("" for nothing).
bool Within(const SceneObject* thing, const SceneObject& root) {
    for (; thing; thing = thing->parent()) {
        if (thing == &root) {
            return true;
        }
    }
    return false;
}

std::string GroundAt(const SceneObject& car, float x, float z) {
    for (const RayHit& hit : Physics::RaycastHits(Vec3(x, 20.0f, z), Vec3(0.0f, -1.0f, 0.0f))) {
        const SceneObject* thing = hit.collider ? &hit.collider->object() : nullptr;
        if (!thing || hit.collider->IsTrigger() || Within(thing, car)) {
            continue;
        }
        return thing->name();
    }
    return "";
}

bool IsRoad(const std::string& ground) {
    for (const char* road : {"CityStreets", "RoadEast", "RoadBend", "RoadWest", "BendPad", "VillageStreet",
                             "RampRoad", "PlateauStreet", "ParkingLot"}) {
        if (ground == road) {
            return true;
        }
    }
    return false;
}

// The walkthrough's drive, stopped at each of its comments once the father is in the car, with `look`
// called there on the running game.
template <class Look> void AlongTheDrive(HeadlessGame& game, int level, Look look) {
    std::string script;
    bool driving = false;
    for (const std::string& line : Walkthrough(level)) {
        driving = driving || line.rfind("drive ", 0) == 0;
        if (driving && line.rfind("#", 0) == 0) {
            const std::string out = game.Play(script);
            EXPECT_EQ(out.find("error:"), std::string::npos) << out;
            script.clear();
            // Only while the father drives (not once a level's ending has him out of the car).
            const SceneObject* route = game.runtime().FindObject("PathDraw");
            const SceneObject* father = game.runtime().FindObject("DadPlayer");
            if (route && route->IsActive() && !(father && father->IsActive())) {
                SCOPED_TRACE(line);
                look();
            }
        }
        script += line + "\n";
    }
}

// Wherever the car stands along each driving level's drive, and beside it on the verge or the grass 5 to
// 15 m off the road, the route line begins at the car and ends at the level's checkpoint; in the car the
// hand cursor stays away (the route line and the minimap lead).
TEST_F(DrivingLevels, BesideTheRoadsTheRouteLineStillLeadsFromTheCar) {
    for (const int level : {2, 5, 7, 10}) {
        SCOPED_TRACE("level " + std::to_string(level));
        HeadlessGame game(options);
        game.Play(Enter(level));
        int placed = 0;
        AlongTheDrive(game, level, [&] {
            Runtime& runtime = game.runtime();
            LevelManager& manager = Manager(runtime);
            SceneObject& car = *manager.mainPlayerCar;
            NavmeshPathDraw* guide = runtime.FindObject("PathDraw")->Get<NavmeshPathDraw>();
            const LineDrawer* line = guide->object().Get<LineDrawer>();
            const ArrowPointer* pointer = runtime.FindObject("Canvas")->Get<ArrowPointer>();
            EXPECT_FALSE(pointer->pointing());
            EXPECT_FALSE(pointer->hand->IsActive());
            ASSERT_TRUE(guide->destination);
            const Vec3 checkpoint = guide->destination->transform().position();
            const Vec3 home = car.transform().position();
            const Quat facing = car.transform().rotation();
            const Vec3 side = car.transform().right();
            for (const float off : {0.0f, -5.0f, 5.0f, -10.0f, 10.0f, -15.0f, 15.0f}) {
                const Vec3 at = home + side * off;
                // Only on open, flat ground: not in a rock bank, a building or the pond.
                const std::string ground = GroundAt(car, at.x, at.z);
                RayHit hit;
                if (ground.empty() || !Physics::Raycast(Vec3(at.x, 20.0f, at.z), Vec3(0, -1, 0), hit) ||
                    std::abs(hit.point.y - home.y) > 0.3f) {
                    continue;
                }
                SCOPED_TRACE(std::to_string(off) + " m to the side, on " + ground);
                ++placed;
                car.transform().SetPosition(Vec3(at.x, home.y, at.z));
                guide->Draw();
                ASSERT_GE(line->pointCount(), 2u);
                EXPECT_LT(Flat(line->positions().front(), at), 1.0f);
                EXPECT_LT(Flat(line->positions().back(), checkpoint), 3.0f);
            }
            car.transform().SetPose(home, facing);
            guide->Draw();
        });
        EXPECT_GE(placed, 8);
        game.Play("quit\n");
    }
}

// Level 5's route across the city keeps to the streets: from where it first reaches a road (the car
// starts on the lawn by the pond), every corner lies on a road, never on the square with its fountain and
// benches, a block's pavement or a lawn; so does the route from a car anywhere in the city's streets
// after level 10's gate, which reaches the house's drive.
TEST_F(DrivingLevels, TheRouteKeepsToTheStreets) {
    const auto onRoads = [](const SceneObject& car, const LineDrawer& line) {
        const std::vector<Vec3>& points = line.positions();
        std::size_t k = 0;
        while (k < points.size() && !IsRoad(GroundAt(car, points[k].x, points[k].z))) {
            ++k;
        }
        EXPECT_LT(k, points.size()) << "the route never reaches a road";
        for (; k < points.size(); ++k) {
            const std::string ground = GroundAt(car, points[k].x, points[k].z);
            EXPECT_TRUE(IsRoad(ground))
                << "corner " << k << " (" << points[k].x << ", " << points[k].z << ") is on " << ground;
        }
    };
    {
        HeadlessGame game(options);
        game.Play(Enter(5));
        AlongTheDrive(game, 5, [&] {
            Runtime& runtime = game.runtime();
            const SceneObject& car = *Manager(runtime).mainPlayerCar;
            const LineDrawer* line = runtime.FindObject("PathDraw")->Get<LineDrawer>();
            ASSERT_GE(line->pointCount(), 2u);
            onRoads(car, *line);
        });
        game.Play("quit\n");
    }
    HeadlessGame game(options);
    game.Play(Enter(10));
    game.Play(Until(Walkthrough(10), "# east along the city's first street"));
    Runtime& runtime = game.runtime();
    LevelManager& manager = Manager(runtime);
    SceneObject& car = *manager.mainPlayerCar;
    NavmeshPathDraw* guide = runtime.FindObject("PathDraw")->Get<NavmeshPathDraw>();
    const LineDrawer* line = guide->object().Get<LineDrawer>();
    const Vec3 checkpoint = manager.Checkpoints[3]->transform().position();
    const float height = car.transform().position().y;
    // Streets far from the people's walkways: the west and east avenues, the north streets, the school's.
    for (const Vec2 at : {Vec2(-180.0f, 150.0f), Vec2(-120.0f, 90.0f), Vec2(180.0f, 390.0f),
                          Vec2(60.0f, 330.0f), Vec2(-150.0f, 30.0f), Vec2(120.0f, 210.0f)}) {
        SCOPED_TRACE("car at (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")");
        car.transform().SetPosition(Vec3(at.x, height, at.y));
        guide->Draw();
        ASSERT_GE(line->pointCount(), 2u);
        EXPECT_LT(Flat(line->positions().front(), car.transform().position()), 1.0f);
        EXPECT_LT(Flat(line->positions().back(), checkpoint), 3.0f);
        // The last corners turn off the street into the drive: the road ends where the drive begins.
        const std::vector<Vec3>& points = line->positions();
        for (std::size_t k = 0; k + 1 < points.size(); ++k) {
            if (points[k].z > 24.0f) {
                EXPECT_TRUE(IsRoad(GroundAt(car, points[k].x, points[k].z)))
                    << "corner " << k << " (" << points[k].x << ", " << points[k].z << ")";
            }
        }
    }
    game.Play("quit\n");
}

// Leaving a gate's volume closes it behind the car, and the areas it swaps stay swapped: level 7 leaves
// the city for the village, level 10 the village for the city.
TEST_F(DrivingLevels, TheGateSwapsTheAreasAndClosesBehindTheCar) {
    struct Case {
        int level;
        const char* past; // the walkthrough's comment once the gate is behind the car
        const char* gate;
        std::vector<const char*> hidden;
        std::vector<const char*> shown;
    };
    const std::vector<Case> cases = {
        {7, "# up the ramp", "LevelTrigger", {"CityScene", "CityTerrain", "PlayerHouse"}, {"VillageScene"}},
        {10,
         "# east along the city's first street",
         "CityTrigger",
         {"VillageScene", "VillageLowerTerrain"},
         {"CityScene", "PlayerHouse"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        HeadlessGame game(options);
        game.Play(Enter(c.level));
        const std::string out = game.Play(Until(Walkthrough(c.level), c.past));
        EXPECT_EQ(out.find("error:"), std::string::npos) << out;
        Runtime& runtime = game.runtime();
        const SceneObject* gate = runtime.FindObject(c.gate);
        ASSERT_NE(gate, nullptr);
        EXPECT_TRUE(gate->IsActive());
        EXPECT_FALSE(gate->Get<BoxCollider>()->IsTrigger()) << c.gate << " is still open";
        const SceneObject* car = runtime.FindObject("PlayerCar");
        EXPECT_TRUE(c.level == 7 ? car->transform().position().x < -400.0f
                                 : car->transform().position().x > -300.0f);
        for (const char* name : c.hidden) {
            const SceneObject* area = runtime.FindAnyObject(name);
            ASSERT_NE(area, nullptr) << name;
            EXPECT_FALSE(area->IsActive()) << name;
        }
        for (const char* name : c.shown) {
            const SceneObject* area = runtime.FindAnyObject(name);
            ASSERT_NE(area, nullptr) << name;
            EXPECT_TRUE(area->IsActive()) << name;
        }
        game.Play("quit\n");
    }
}

// The drive out of the city: at full speed over the crossings of the first street, then across the kerb
// strip at the city's edge onto the country road, the car never loses speed at a stroke (nothing on the
// road holds it, no kerb catches it) and keeps its wheels on the road.
TEST_F(DrivingLevels, TheCityDriveKeepsItsPaceOverCrossingsAndKerbs) {
    std::string script;
    for (const std::string& line : Walkthrough(7)) {
        script += line + "\n";
        if (line.rfind("frames ", 0) == 0) {
            script += "car\n";
        }
    }
    HeadlessGame game(options);
    game.Play(Enter(7));
    const std::string out = game.Play(script);
    std::istringstream lines(out);
    int samples = 0;
    float slowestInTown = 100.0f;
    float before = -1.0f;
    for (std::string line; std::getline(lines, line);) {
        Vec3 at{0.0f};
        float heading = 0.0f;
        float speed = 0.0f;
        if (std::sscanf(line.c_str(), "car PlayerCar = position (%f, %f, %f) heading %f speed %f", &at.x,
                        &at.y, &at.z, &heading, &speed) != 5 ||
            at.x > -30.0f || at.x < -260.0f) {
            continue;
        }
        ++samples;
        if (at.x > -175.0f) {
            slowestInTown = std::min(slowestInTown, speed);
        }
        if (before >= 0.0f) {
            EXPECT_LT(before - speed, 1.0f) << line; // a tenth of a second apart
        }
        before = speed;
        EXPECT_NEAR(at.y, 0.0f, 0.15f) << line;
    }
    EXPECT_GT(samples, 20) << out;
    EXPECT_GT(slowestInTown, 15.5f) << out;
}

} // namespace
