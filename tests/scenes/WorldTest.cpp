/*
 * Enters a level in a headless session and then questions the world that was built: rays cast
 * straight down look for ground, planned paths join two places, a character walks against the
 * map's edges, and named objects are looked up and inspected. Every test begins with Enter, since
 * it creates the session that rt() and Manager() reach into. The session stays open afterwards, so
 * a test can play further commands or run frames and then read the result from the objects. In
 * these coordinates y points up, and areas are rectangles in x and z.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "flow/LevelManager.h"
#include "platform/Math.h"
#include "platform/Runtime.h"
#include "platform/animation/Animation.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshDrawer.h"
#include "support/HeadlessGame.h"
#include "support/TempFolder.h"

namespace {

// The gameplay scene's world, on the real physics and navigation, entered at a level that shows the
// areas under test (level 1: the home side, the city and the road; level 8: the road and the village).
class World : public ::testing::Test {
protected:
    // Leads the session through consent and the story into the level. CurrentLevel is stored
    // before the scene is opened, so that the scene finds it. The script does not quit, which lets
    // the test carry on in the same game.
    void Enter(int level) {
        HeadlessGameOptions options;
        options.dataDir = dataDir;
        options.commands.player = true;
        options.commands.open = true;
        game.emplace(options);
        const std::string out =
            game->Play("wait 1.1\npress Yes\nwait 3\nsetting-set CurrentLevel int " + std::to_string(level) +
                       "\nopen Gameplay\nwait-for shown FinishButton\npress FinishButton\nwait 1\n");
        // A command that fails only writes a line to the output, so the text has to be searched.
        // The ASSERT leaves just this function; the calling test still continues.
        ASSERT_EQ(out.find("error:"), std::string::npos) << out;
    }

    Runtime& rt() { return game->runtime(); }

    // Needs a session from Enter. The component is dereferenced unchecked, so ScriptManager must
    // carry a LevelManager.
    LevelManager& Manager() {
        SceneObject* scriptManager = rt().FindObject("ScriptManager");
        FE_ASSERT(scriptManager != nullptr);
        return *scriptManager->Get<LevelManager>();
    }

    // Whether a ray straight down from high above (x, z) meets a solid surface tagged "ground".
    static bool GroundUnder(float x, float z) {
        // Goes through all the hits rather than the first, so a roof or a trigger above the ground
        // does not hide it. Starting at 60 with a length of 80, the ray reaches down to y = -20.
        for (const RayHit& hit : Physics::RaycastHits(Vec3(x, 60.0f, z), Vec3(0.0f, -1.0f, 0.0f), 80.0f)) {
            if (hit.collider && !hit.collider->IsTrigger() && hit.collider->object().HasTag("ground")) {
                return true;
            }
        }
        return false;
    }

    // A rectangle on the map. x0 must not exceed x1, nor z0 exceed z1: otherwise the loops over it
    // never run and the area passes unchecked.
    struct Area {
        const char* name;
        float x0, z0, x1, z1;
    };

    // Samples a grid from the low corner in steps of 7, so the far edge is met only if the span is
    // a multiple of 7. From -799 to -691 the last column stands at -694.
    static void ExpectGroundOver(const Area& area) {
        constexpr float kStep = 7.0f;
        int missing = 0;
        for (float x = area.x0; x <= area.x1; x += kStep) {
            for (float z = area.z0; z <= area.z1; z += kStep) {
                // The count goes up only where ground is missing. The first five places are
                // reported one by one and the rest only counted, which keeps a large hole from
                // flooding the output.
                if (!GroundUnder(x, z) && ++missing <= 5) {
                    ADD_FAILURE() << area.name << ": no ground under (" << x << ", " << z << ")";
                }
            }
        }
        EXPECT_EQ(missing, 0) << area.name;
    }

    // A successful call is not enough: the status must be Complete too, so a path that gets only
    // part of the way does not count.
    static bool PathBetween(const Vec3& from, const Vec3& to) {
        NavPath path;
        return Navigation::PlanPath(from, to, NavArea::kAllAreas, path) &&
               path.status() == NavPath::Status::Complete;
    }

    TempFolder dataDir{"fe-world"};
    // Empty until Enter fills it, because the options have to be put together first.
    std::optional<HeadlessGame> game;
};

TEST_F(World, EveryPlaceOfTheHomeSideTheCityAndTheRoadHasGroundUnderIt) {
    Enter(1);
    for (const Area& area : {Area{"garden and pond", -199, -59, 199, 23}, Area{"city", -199, 25, 199, 405},
                             Area{"country road", -499, -19, -201, 49}}) {
        ExpectGroundOver(area);
    }
}

TEST_F(World, TheVillageHasGroundUnderItOnBothLevelsAndPathsAcrossItsSquare) {
    Enter(8);
    // The country road has the same rectangle as in the level 1 test, so its ground is checked on
    // both levels.
    for (const Area& area :
         {Area{"village valley", -689, -149, -501, 149}, Area{"plateau", -799, -149, -691, 149},
          Area{"country road", -499, -19, -201, 49}}) {
        ExpectGroundOver(area);
    }
    // The plateau's top is 8 m up: the ramp road climbs to it.
    RayHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(-740.0f, 30.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), hit, 40.0f));
    EXPECT_NEAR(hit.point.y, 8.0f, 0.1f);
    EXPECT_TRUE(PathBetween(Vec3(-570.0f, 0.0f, 20.0f), Vec3(-573.0f, 0.0f, -38.0f)))
        << "village square to the parking area";
}

TEST_F(World, ThePeopleFindTheirWayFromTheHouseDoorToTheCitySquare) {
    Enter(1);
    EXPECT_TRUE(PathBetween(Vec3(0.0f, 0.0f, 9.0f), Vec3(30.0f, 0.08f, 52.0f)));
    // Through the house, too: from the children's room out of the front door.
    EXPECT_TRUE(PathBetween(Vec3(-7.0f, 0.0f, 3.0f), Vec3(0.0f, 0.0f, 12.0f)));
}

// The rock banks along the gates begin where the country road's bend has become the straight: a car on
// either half of the bend's road meets no bank, so none comes out behind one, off the road and round the
// gates.
TEST_F(World, TheCountryRoadsBendIsClearOfTheRockBanks) {
    Enter(1);
    const SceneObject* bend = rt().FindAnyObject("RoadBend");
    ASSERT_NE(bend, nullptr);
    const BoxCollider* box = bend->Get<BoxCollider>();
    ASSERT_NE(box, nullptr);
    const Vec3 centre = bend->transform().position();
    const Vec3 along = bend->transform().forward();
    // The cross product with the up vector gives a level direction across the road. It is
    // normalised because a road that slopes would make it shorter than 1 and narrow the strip
    // being sampled.
    const Vec3 side = glm::normalize(glm::cross(Vec3(0.0f, 1.0f, 0.0f), along));
    int banks = 0;
    // t and s are fractions of the box's length and width, measured from its centre, so the
    // samples follow the bend's direction whatever its size. At s = 0.5 a sample lies half a width
    // to one side.
    for (float t = -0.5f; t <= 0.5f; t += 0.02f) {
        for (float s = -0.5f; s <= 0.5f; s += 0.125f) {
            const Vec3 at = centre + along * (t * box->size().z) + side * (s * box->size().x);
            for (const RayHit& hit :
                 Physics::RaycastHits(Vec3(at.x, 60.0f, at.z), Vec3(0.0f, -1.0f, 0.0f), 80.0f)) {
                // Looks at every hit on the way down, so a bank is found whether it lies above the
                // road's surface or below it.
                if (hit.collider && hit.collider->object().name() == "Bank" && ++banks <= 3) {
                    ADD_FAILURE() << "a bank on the bend's road at (" << at.x << ", " << at.z << ")";
                }
            }
        }
    }
    EXPECT_EQ(banks, 0);
}

TEST_F(World, WalkingAgainstTheMapsEdgeStopsAtTheBound) {
    Enter(1);
    SceneObject* mom = rt().FindObject("MomPlayer");
    ASSERT_NE(mom, nullptr);
    // The limit is measured along the outward direction from the world's origin. For the second
    // edge, outward is -z, so a character at z = -50 scores 50, and the limit of 60 means she may
    // not reach z = -60.
    struct Edge {
        Vec3 start;
        float heading;
        Vec3 outward;
        float limit;
    };
    for (const Edge& edge : {Edge{{190, 0.05f, -10}, 90.0f, {1, 0, 0}, 200.0f},
                             Edge{{-20, 0.05f, -50}, 180.0f, {0, 0, -1}, 60.0f},
                             Edge{{100, 0.1f, 395}, 0.0f, {0, 0, 1}, 406.0f}}) {
        // The same character is used for all the edges, so she is first set down near the next
        // one, facing it.
        mom->transform().SetPose(edge.start, math::FromEuler(Vec3(0, edge.heading, 0)));
        // The starts lie 10 or 11 short of the limit, so with nothing in the way any pace above
        // 2.75 a second would carry her past it in four seconds.
        game->Play("joystick 0 1\nwait 4\nrelease\nframes 2\n");
        const Vec3 at = mom->transform().position();
        EXPECT_LT(glm::dot(at, edge.outward), edge.limit) << math::ToText(at);
        // Staying inside the limit is not enough: she must not have dropped through the ground
        // either.
        EXPECT_GT(at.y, -0.5f) << math::ToText(at);
    }
}

TEST_F(World, TheLevelManagerHoldsTheNamedWallsAndTheWorldsParts) {
    Enter(1);
    LevelManager& m = Manager();
    // Pairs each field with the name its object should have, so that two walls assigned the wrong
    // way round are noticed.
    const std::vector<std::pair<const char*, SceneObject*>> walls{
        {"Wall1", m.Wall1.get()},
        {"Wall2", m.Wall2.get()},
        {"Wall3", m.Wall3.get()},
        {"Room1WallOutside", m.Room1WallOutside.get()},
        {"Room1WallInside", m.Room1WallInside.get()},
        {"Room2WallOutside", m.Room2WallOutside.get()},
        {"RoomWall3", m.RoomWall3.get()},
        {"Level6Wall2", m.Level6Wall2.get()}};
    for (const auto& [name, wall] : walls) {
        ASSERT_NE(wall, nullptr) << name;
        EXPECT_EQ(wall->name(), name);
        EXPECT_NE(wall->Get<MeshDrawer>(), nullptr) << name;
        EXPECT_NE(wall->Get<MeshCollider>(), nullptr) << name;
        EXPECT_EQ(wall->parent(), m.PlayerHouse.get()) << name;
    }
    // The manager must hold the very same material the wall is wearing, not merely one that looks
    // alike.
    EXPECT_EQ(m.DefaultWall, m.Wall1->Get<MeshDrawer>()->material());
    EXPECT_EQ(m.Room3OriginalWall, m.RoomWall3->Get<MeshDrawer>()->material());
    for (const char* volume :
         {"SeeThroughRoom1", "SeeThroughKitchen", "SeeThroughRoom3", "SeeThroughLevel6"}) {
        // These volumes are there to be entered, not seen: they are triggers and have nothing that
        // draws them.
        SceneObject* object = rt().FindObject(volume);
        ASSERT_NE(object, nullptr) << volume;
        EXPECT_TRUE(object->Get<Collider>()->IsTrigger()) << volume;
        EXPECT_EQ(object->Get<MeshDrawer>(), nullptr) << volume;
    }
    // An ASSERT, because the lines below dereference these references.
    ASSERT_TRUE(m.Water && m.LevelTrigger && m.CityTrigger && m.CityScene && m.CityTerrain);
    EXPECT_EQ(m.Water->name(), "WaterProDaytime");
    EXPECT_EQ(m.LevelTrigger->name(), "LevelTrigger");
    EXPECT_EQ(m.CityTrigger->name(), "CityTrigger");
    // The gates stand 30 m apart on the road, the village's gate first seen from the city.
    EXPECT_NEAR(m.LevelTrigger->transform().position().x - m.CityTrigger->transform().position().x, 30.0f,
                0.01f);
}

TEST_F(World, TheHouseDoorsSwingOpenAndShut) {
    Enter(1);
    for (const char* name : {"FrontDoor", "KitchenDoor", "ChildrenDoor"}) {
        SceneObject* door = rt().FindObject(name);
        ASSERT_NE(door, nullptr) << name;
        SceneObject* hinge = door->FindChild("Hinge");
        ASSERT_NE(hinge, nullptr);
        Animation& animation = *door->Get<Animation>();
        ASSERT_TRUE(animation.Play("NewDoorOpen")) << name;
        // The clip only advances as frames run, so the angle is read after a second of play. It is
        // the Hinge child that turns, not the door object.
        game->host().RunFor(1.0);
        EXPECT_NEAR(math::ToEuler(hinge->transform().localRotation()).y, 100.0f, 0.5f) << name;
        ASSERT_TRUE(animation.Play("NewDoorClose")) << name;
        game->host().RunFor(1.0);
        const float shut = math::ToEuler(hinge->transform().localRotation()).y;
        // An angle just below zero can come back as almost 360, so a shut door may read 0.2 or
        // 359.8. Both ends of the circle are accepted.
        EXPECT_TRUE(shut < 0.5f || shut > 359.5f) << name << " " << shut;
    }
}

TEST_F(World, TheTopCameraLooksDownOnAnAreaAndCanShowWhatTheLevelHides) {
    Enter(1);
    ASSERT_FALSE(Manager().VillageScene->IsActive()); // level 1 plays on the home side
    const std::string out = game->Play("camera-top 1 2\ncamera-top -650 0 300 all\nframes 1\n");
    EXPECT_NE(out.find("error: line 1: camera-top takes X Z HEIGHT [all]"), std::string::npos) << out;
    const Camera* camera = Camera::Drawing();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->object().name(), "TopCamera");
    const Vec3 at = camera->transform().position();
    // The command takes X, Z and the height, so its third number, 300, ends up as y.
    EXPECT_NEAR(glm::distance(at, Vec3(-650.0f, 300.0f, 0.0f)), 0.0f, 1e-3f);
    EXPECT_NEAR(camera->transform().forward().y, -1.0f, 1e-4f);
    // The village was hidden at the start of the test, so it is the word "all" that has brought it
    // into view.
    EXPECT_TRUE(Manager().VillageScene->IsActive());
}

} // namespace
