#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "flow/LevelManager.h"
#include "platform/Math.h"
#include "platform/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshDrawer.h"
#include "platform/ui/Canvas.h"
#include "platform/vehicle/VehicleController.h"
#include "support/HeadlessGame.h"

namespace {

// The family car in the real gameplay scene of a level (its story closed), on the real physics: put
// somewhere, got into as the level manager does it, and driven with the pedals and the wheel through
// the player's controls. What the world must do for it: never let it round the area gates, never take
// the ground from under it, keep it out of the pond's pit, stop it only at things a driver sees.
class CarInTheWorld : public ::testing::Test {
protected:
    void Enter(int level) {
        // A fresh data folder each time: every session starts at the consent panel.
        HeadlessGameOptions options;
        options.commands.player = true;
        options.commands.open = true;
        game.emplace(options);
        const std::string out =
            game->Play("wait 1.1\npress Yes\nwait 3\nsetting-set CurrentLevel int " + std::to_string(level) +
                       "\nopen Gameplay\nwait-for shown FinishButton\npress FinishButton\nwait 1\n");
        ASSERT_EQ(out.find("error:"), std::string::npos) << out;
    }

    Runtime& rt() { return game->runtime(); }
    LevelManager& Manager() { return *rt().FindObject("ScriptManager")->Get<LevelManager>(); }
    SceneObject& Car() { return *rt().FindObject("PlayerCar"); }
    Vec3 CarAt() { return Car().transform().position(); }

    // The car standing still at `at`, facing `heading`, its engine on and the controls in hand.
    void PutCar(const Vec3& at, float heading) {
        game->Play("drive 0 0\n");
        SceneObject& car = Car();
        RigidBody& body = *car.Get<RigidBody>();
        car.transform().SetPose(at, math::FromEuler(Vec3(0.0f, heading, 0.0f)));
        body.SetVelocity(Vec3(0.0f));
        body.SetAngularVelocity(Vec3(0.0f));
        VehicleController& controller = *car.Get<VehicleController>();
        controller.SetEnabled(true);
        controller.engineRunning = true;
        controller.canControl = true;
        body.SetKinematic(false);
        for (SceneObject* node = controller.touchCanvas.get(); node; node = node->parent()) {
            node->SetActivated(true);
            if (Canvas* canvas = node->Get<Canvas>()) {
                canvas->SetEnabled(true);
            }
        }
        game->Play("frames 30\n");
    }

    // Drives for `seconds` with the pedals (negative: the brake, which reverses from a standstill) and
    // the wheel, watching the car every tenth of a second: returns the lowest height it was seen at.
    float Drive(float throttle, float steer, float seconds) {
        // One script: the pedals stay held only as long as the driver that holds them.
        char line[64];
        std::snprintf(line, sizeof line, "drive %.2f %.2f\n", throttle, steer);
        std::string script = line;
        for (int step = 0; step < static_cast<int>(seconds * 10.0f); ++step) {
            script += "frames 6\ncar\n";
        }
        const std::string out = game->Play(script + "drive 0 0\nframes 1\n");
        EXPECT_EQ(out.find("error:"), std::string::npos) << out;
        float lowest = CarAt().y;
        std::istringstream lines(out);
        for (std::string text; std::getline(lines, text);) {
            Vec3 at{0.0f};
            if (std::sscanf(text.c_str(), "car PlayerCar = position (%f, %f, %f)", &at.x, &at.y, &at.z) ==
                3) {
                lowest = std::min(lowest, at.y);
            }
        }
        return lowest;
    }

    std::optional<HeadlessGame> game;
};

float Flat(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// Whether a ray straight down from high above (x, z) meets a solid surface tagged "ground".
bool GroundUnder(float x, float z) {
    for (const RayHit& hit : Physics::RaycastHits(Vec3(x, 60.0f, z), Vec3(0.0f, -1.0f, 0.0f), 80.0f)) {
        if (hit.collider && !hit.collider->IsTrigger() && hit.collider->object().HasTag("ground")) {
            return true;
        }
    }
    return false;
}

// Every place inside the map's edges (the home side and the city, the country road's corridor, the
// village), a grid of them 8 m apart: wherever a car can be, there must be ground under it.
int PlacesWithoutGround(std::string& where) {
    struct Area {
        float x0, z0, x1, z1;
    };
    int missing = 0;
    for (const Area& area :
         {Area{-199, -59, 199, 405}, Area{-499, -19, -201, 49}, Area{-799, -149, -501, 149}}) {
        for (float x = area.x0; x <= area.x1; x += 8.0f) {
            for (float z = area.z0; z <= area.z1; z += 8.0f) {
                if (!GroundUnder(x, z) && ++missing <= 3) {
                    where += " (" + std::to_string(x) + ", " + std::to_string(z) + ")";
                }
            }
        }
    }
    return missing;
}

// The areas a level may switch off, each in turn and then all together: the ground stays, so a car on
// any of it when a gate (or the level's start) switches an area off still stands on something, and so
// does a car that backs out of a gate the way it came and drives on into the hidden area.
TEST_F(CarInTheWorld, EveryPlaceACarCanReachHasGroundWhicheverAreaIsSwitchedOff) {
    for (const int level : {7, 10}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Enter(level);
        LevelManager& m = Manager();
        const std::vector<std::pair<const char*, SceneObject*>> areas{
            {"CityTerrain", m.CityTerrain.get()},
            {"CityScene", m.CityScene.get()},
            {"PlayerHouse", m.PlayerHouse.get()},
            {"VillageScene", m.VillageScene.get()},
            {"VillageLowerTerrain", m.VillageLowerTerrain.get()},
            {"VillageUpperTerrain", m.VillageUpperTerrain.get()}};
        for (const auto& [name, area] : areas) {
            ASSERT_NE(area, nullptr) << name;
            const bool was = area->IsActivatedSelf();
            area->SetActivated(false);
            game->Play("frames 1\n");
            std::string where;
            EXPECT_EQ(PlacesWithoutGround(where), 0) << name << " off:" << where;
            area->SetActivated(was);
        }
        for (const auto& [name, area] : areas) {
            area->SetActivated(false);
        }
        game->Play("frames 1\n");
        std::string where;
        EXPECT_EQ(PlacesWithoutGround(where), 0) << "all off:" << where;
        game.reset();
    }
}

// The gates stand in a rock cutting that reaches from the lane's edges to the map's: a car on the
// fields beside the road, aiming past either end of the cutting on either side, is stopped at its
// rock; only the lane leads through, and through both gate volumes.
TEST_F(CarInTheWorld, NoCarGetsRoundTheGatesOnTheGrass) {
    struct Approach {
        int level;       // the level that crosses the gates this way
        float fromX;     // where the car starts, on the fields
        float heading;   // straight at the cutting
        float mustStayX; // the car never gets further than this (the cutting's far side)
    };
    const Approach approaches[] = {{7, -310.0f, 270.0f, -330.0f}, {10, -400.0f, 90.0f, -381.0f}};
    for (const Approach& a : approaches) {
        SCOPED_TRACE("level " + std::to_string(a.level));
        Enter(a.level);
        for (const float z : {45.0f, 25.0f, 8.0f, 5.2f, -5.2f, -9.0f, -16.0f}) {
            SCOPED_TRACE("beside the road at z = " + std::to_string(z));
            PutCar(Vec3(a.fromX, 0.05f, z), a.heading);
            Drive(1.0f, 0.0f, 4.0f);
            const float x = CarAt().x;
            EXPECT_TRUE(a.heading > 180.0f ? x > a.mustStayX : x < a.mustStayX) << math::ToText(CarAt());
            // Stopped by the rock, and free to back away from it.
            const Vec3 stopped = CarAt();
            Drive(-1.0f, 0.0f, 3.0f);
            EXPECT_GT(Flat(CarAt(), stopped), 5.0f) << math::ToText(CarAt());
        }
        // The lane leads through: the level's gate swaps the areas and closes behind the car.
        PutCar(Vec3(a.fromX, 0.05f, 0.0f), a.heading);
        Drive(1.0f, 0.0f, 8.0f);
        const float x = CarAt().x;
        EXPECT_TRUE(a.heading > 180.0f ? x < -390.0f : x > -320.0f) << math::ToText(CarAt());
        const SceneObject& gate = a.level == 7 ? *Manager().LevelTrigger : *Manager().CityTrigger;
        EXPECT_FALSE(gate.Get<BoxCollider>()->IsTrigger()) << gate.name() << " is still open";
        game.reset();
    }
}

// A car that stops in the gate's volume on either verge or in the lane's middle, when the gate switches
// the level's first area off, stays on the road; backed out the way it came, past the cutting and on into
// the area it has just hidden, it still has ground under its wheels.
TEST_F(CarInTheWorld, ACarInAGateWhenItSwitchesAnAreaOffStaysOnTheGround) {
    struct Gate {
        int level;
        float x;       // the gate
        float heading; // the level's way through it
        const char* hidden;
        Vec3 backTo; // where backing out leads: the hidden area's ground
    };
    const Gate gates[] = {{7, -335.0f, 270.0f, "CityTerrain", Vec3(-190.0f, 0.0f, 30.0f)},
                          {10, -365.0f, 90.0f, "VillageLowerTerrain", Vec3(-560.0f, 0.0f, 0.0f)}};
    for (const Gate& g : gates) {
        SCOPED_TRACE("level " + std::to_string(g.level));
        Enter(g.level);
        for (const float z : {3.1f, -3.1f, 0.0f}) {
            SCOPED_TRACE("in the gate at z = " + std::to_string(z));
            PutCar(Vec3(g.x, 0.05f, z), g.heading);
            game->Play("frames 60\n");
            EXPECT_FALSE(rt().FindAnyObject(g.hidden)->IsActive()) << "the gate has switched it off";
            EXPECT_NEAR(CarAt().y, 0.0f, 0.1f) << math::ToText(CarAt());
        }
        // Out of the gate backwards, so it closes with the car on the side it came from, and on along the
        // road into the hidden area.
        EXPECT_GT(Drive(-1.0f, 0.0f, 4.0f), -0.1f);
        const float back = g.heading > 180.0f ? 90.0f : 270.0f;
        PutCar(Vec3(g.x + (g.heading > 180.0f ? 30.0f : -30.0f), 0.05f, 0.0f), back);
        const Vec3 road = CarAt();
        const float toward = glm::degrees(std::atan2(g.backTo.x - road.x, g.backTo.z - road.z));
        PutCar(road, toward);
        const float lowest = Drive(1.0f, 0.0f, 12.0f);
        EXPECT_GT(lowest, -0.1f) << math::ToText(CarAt());
        EXPECT_LT(Flat(CarAt(), g.backTo), Flat(road, g.backTo)) << math::ToText(CarAt());
        game.reset();
    }
}

// The pond beside the drive is a pit with walls on three sides: posts round it keep the car out, from
// the drive and from every side, and the car backs away from them.
TEST_F(CarInTheWorld, ThePondsPostsKeepTheCarOutOfItsPit) {
    struct Run {
        const char* from;
        Vec3 at;
        float heading;
    };
    const Run runs[] = {{"the drive, due east", {20.0f, 0.05f, 0.0f}, 90.0f},
                        {"the car's place in level 5, across the lawn", {30.0f, 0.05f, 6.0f}, 120.0f},
                        {"the city's first street", {60.0f, 0.05f, 30.0f}, 180.0f},
                        {"the garden south of it", {60.0f, 0.05f, -35.0f}, 0.0f},
                        {"the east lawn", {95.0f, 0.05f, 0.0f}, 270.0f},
                        {"the drive, slanting past the pond's corner", {18.0f, 0.05f, 10.0f}, 60.0f}};
    Enter(5);
    for (const Run& r : runs) {
        SCOPED_TRACE(r.from);
        PutCar(r.at, r.heading);
        // Its nose dips as it meets the posts, but no wheel drops into the pit, 1.8 m down.
        EXPECT_GT(Drive(1.0f, 0.0f, 5.0f), -0.5f) << math::ToText(CarAt());
        const Vec3 stopped = CarAt();
        EXPECT_FALSE(stopped.x > 40.0f && stopped.x < 80.0f && std::abs(stopped.z) < 20.0f)
            << math::ToText(stopped);
        // The brake held until the car stands (one that slid along the posts is still moving), then on:
        // it backs away.
        Drive(-1.0f, 0.0f, 2.0f);
        const Vec3 standing = CarAt();
        Drive(-1.0f, 0.0f, 3.0f);
        EXPECT_GT(Flat(CarAt(), standing), 5.0f) << math::ToText(CarAt());
    }
}

// On foot the pond is still for swimming: the father walks in between two posts and out again.
TEST_F(CarInTheWorld, AWalkerStillWalksIntoThePondAndOutOfIt) {
    Enter(5);
    SceneObject& dad = *rt().FindObject("DadPlayer");
    dad.transform().SetPose(Vec3(34.0f, 0.05f, 0.5f), math::FromEuler(Vec3(0.0f, 90.0f, 0.0f)));
    game->Play("joystick 0 1\nwait 4\nrelease\nframes 2\n");
    EXPECT_GT(dad.transform().position().x, 44.0f) << math::ToText(dad.transform().position());
    EXPECT_LT(dad.transform().position().y, -0.5f) << "down in the water";
    dad.transform().SetPose(dad.transform().position(), math::FromEuler(Vec3(0.0f, 270.0f, 0.0f)));
    game->Play("joystick 0 1\nwait 6\nrelease\nframes 2\n");
    EXPECT_LT(dad.transform().position().x, 39.0f) << math::ToText(dad.transform().position());
    EXPECT_NEAR(dad.transform().position().y, 0.0f, 0.2f) << "back on the lawn";
}

// Level 8's village: its map edges, the plateau's cliff (from below and from above), the ramp's
// embankment from either side: each stops the car where it stands, with its wheels on the ground, and
// the car backs away from it.
TEST_F(CarInTheWorld, TheVillagesEdgesStopTheCarAndLetItBackAway) {
    struct Run {
        const char* at;
        Vec3 from;
        float heading;
    };
    const Run runs[] = {{"the ramp's north side, near its foot", {-636.0f, 0.05f, 14.0f}, 180.0f},
                        {"the ramp's north side, half way up", {-655.0f, 0.05f, 14.0f}, 180.0f},
                        {"the ramp's south side", {-645.0f, 0.05f, -14.0f}, 0.0f},
                        {"the ramp's side, slanting at its foot", {-625.0f, 0.05f, 16.0f}, 210.0f},
                        {"the cliff", {-670.0f, 0.05f, 40.0f}, 270.0f},
                        {"the north edge", {-600.0f, 0.05f, 130.0f}, 0.0f},
                        {"the south edge", {-600.0f, 0.05f, -130.0f}, 180.0f},
                        {"the east edge beside the country road", {-520.0f, 0.05f, 100.0f}, 90.0f},
                        {"the plateau's west edge", {-780.0f, 8.05f, 0.0f}, 270.0f},
                        {"the plateau's north edge", {-740.0f, 8.05f, 130.0f}, 0.0f},
                        {"the plateau's rail over the cliff", {-710.0f, 8.05f, 40.0f}, 90.0f}};
    Enter(8);
    for (const Run& r : runs) {
        SCOPED_TRACE(r.at);
        PutCar(r.from, r.heading);
        const float floor = r.from.y - 0.05f;
        EXPECT_GT(Drive(1.0f, 0.0f, 4.0f), floor - 0.1f) << math::ToText(CarAt());
        const Vec3 stopped = CarAt();
        EXPECT_NEAR(stopped.y, floor, 0.1f) << math::ToText(stopped);
        Drive(-1.0f, 0.0f, 3.0f);
        EXPECT_GT(Flat(CarAt(), stopped), 5.0f) << math::ToText(CarAt());
        EXPECT_NEAR(CarAt().y, floor, 0.1f) << math::ToText(CarAt());
    }
}

// Whether `world` lies in what `drawer` draws (a box, a standing cylinder or capsule, or the box round
// a mesh or a sphere), give or take `slack` metres.
bool InDrawn(const MeshDrawer& drawer, const Vec3& world, float slack) {
    if (drawer.shape == MeshDrawer::Shape::Plane) {
        return false;
    }
    const Bounds box = drawer.localBounds();
    const Vec3 local = drawer.object().transform().ToLocalPoint(world);
    if (drawer.shape == MeshDrawer::Shape::Cylinder || drawer.shape == MeshDrawer::Shape::Capsule) {
        const Vec3 middle = box.center();
        return glm::length(Vec2(local.x - middle.x, local.z - middle.z)) <= box.extents().x + slack &&
               std::abs(local.y - middle.y) <= box.extents().y + slack;
    }
    for (int i = 0; i < 3; ++i) {
        if (local[i] < box.min[i] - slack || local[i] > box.max[i] + slack) {
            return false;
        }
    }
    return true;
}

void Collect(SceneObject& object, std::vector<SceneObject*>& into) {
    if (!object.IsActive()) {
        return;
    }
    into.push_back(&object);
    for (SceneObject* child : object.children()) {
        Collect(*child, into);
    }
}

// In every driving level, every solid box of the world and the level (what a car can run into; the
// moving bodies, the car and the people, are drawn with their figures) is drawn where it is solid: its
// corners, edges' and faces' middles lie in a box the renderer draws. The map's edges alone are taller
// than what is drawn of them, a hedge along their foot.
TEST_F(CarInTheWorld, EverythingACarCanRunIntoIsDrawnOrAMapEdgeWithItsHedge) {
    for (const int level : {2, 5, 7, 8, 10}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Enter(level);
        std::vector<SceneObject*> objects;
        for (const char* root : {"World", "Levels"}) {
            Collect(*rt().FindObject(root), objects);
        }
        std::vector<const MeshDrawer*> drawers;
        for (SceneObject* object : objects) {
            for (const MeshDrawer* drawer : object->GetAll<MeshDrawer>()) {
                if (drawer->visible()) {
                    drawers.push_back(drawer);
                }
            }
        }
        int undrawn = 0;
        int solids = 0;
        for (SceneObject* object : objects) {
            const BoxCollider* box = object->Get<BoxCollider>();
            if (!box || !box->IsRunning() || box->IsTrigger() || box->AttachedBody() != nullptr) {
                continue;
            }
            ++solids;
            if (object->name().rfind("Bound", 0) == 0) {
                const SceneObject* hedge = object->FindChild("Hedge");
                const MeshDrawer* look = hedge ? hedge->Get<MeshDrawer>() : nullptr;
                if (!look || !look->visible() || glm::length(look->size - box->size()) > 30.0f) {
                    ADD_FAILURE() << object->Path() << ": a map edge without its hedge";
                }
                continue;
            }
            Bounds near = box->bounds();
            near.min -= Vec3(0.1f);
            near.max += Vec3(0.1f);
            std::vector<const MeshDrawer*> candidates;
            for (const MeshDrawer* drawer : drawers) {
                const Bounds b = drawer->worldBounds();
                if (b.min.x <= near.max.x && b.max.x >= near.min.x && b.min.y <= near.max.y &&
                    b.max.y >= near.min.y && b.min.z <= near.max.z && b.max.z >= near.min.z) {
                    candidates.push_back(drawer);
                }
            }
            bool drawn = true;
            for (int i = -1; i <= 1 && drawn; ++i) {
                for (int j = -1; j <= 1 && drawn; ++j) {
                    for (int k = -1; k <= 1 && drawn; ++k) {
                        const Vec3 local = box->center() + box->size() * 0.5f * Vec3(i, j, k);
                        const Vec3 world = object->transform().ToWorldPoint(local);
                        drawn = std::any_of(candidates.begin(), candidates.end(),
                                            [&](const MeshDrawer* d) { return InDrawn(*d, world, 0.02f); });
                        if (!drawn && ++undrawn <= 8) {
                            ADD_FAILURE()
                                << object->Path() << ": solid but not drawn at " << math::ToText(world);
                        }
                    }
                }
            }
        }
        EXPECT_GT(solids, 100);
        EXPECT_EQ(undrawn, 0);
        game.reset();
    }
}

} // namespace
