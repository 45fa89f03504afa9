/*
 * Plays a car level through the level manager's own calls and checks what getting into and out of
 * the car switches. A test builds a scene, wires its objects into the manager's fields, calls
 * Start, and then calls the manager and lets the host run frames. Driving in is checked against
 * the fade's clock, driving out against the state right after the call. The last two tests build
 * smaller scenes of their own, for what scene start switches off and for checkpoint messages.
 */
#include <gtest/gtest.h>

#include <string>

#include "flow/TypewriterText.h"
#include "objectives/NavmeshPathDraw.h"
#include "objectives/ScrollTexture.h"
#include "objectives/UVScroller_C.h"
#include "platform/animation/Animator.h"
#include "platform/render/LineDrawer.h"
#include "platform/render/MeshDrawer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/ObjectiveWorld.h"

namespace {

// The two points differ so that a player put down at the car instead of at the spawn marker fails
// the position check.
const Vec3 kCarAt{10.0f, 0.0f, 0.0f};
const Vec3 kCarSpawn{7.0f, 0.0f, 2.0f};

class LevelVehicleTest : public ObjectiveWorld {
protected:
    // A car level with everything getting into and out of the car switches.
    void Level(int level) {
        // Build comes before the wiring, which writes to manager, and Start comes after it, so the
        // manager starts with its fields filled.
        Build(level);
        manager->CarGateGlow = &Thing("CarGateGlow", true);
        SceneObject& fade = Thing("backgroundfade", true);
        manager->backgroundfade = fade.Add<Image>();
        // Disabled here so that finding it enabled after DriveFade proves the call switched it on.
        fade.Add<Animator>()->SetEnabled(false);
        manager->vehicleCamera = &Thing("vehicleCamera");
        manager->PlayerCamera = &Thing("PlayerCamera", true);
        SceneObject& water = Thing("WaterProDaytime", true);
        water.Add<MeshDrawer>();
        water.Add<ScrollTexture>();
        manager->Water = &water;
        SceneObject& map = Thing("MiniMap", true);
        // The map's object stays active while its Canvas is off, and MapShown reads the Canvas.
        map.Add<Canvas>()->SetEnabled(false);
        manager->MiniMap = &map;
        SceneObject& route = Thing("PathDraw", true);
        route.Add<LineDrawer>();
        route.Add<NavmeshPathDraw>();
        manager->PathDraw = &route;
        // The indices 0 to 3 serve levels 2, 5, 7 and 10 in that order, as the entry test's table
        // shows.
        for (int i = 0; i < 4; ++i) {
            manager->Checkpoints.emplace_back(&Thing("Checkpoint" + std::to_string(i), true));
        }
        manager->obejctsL2 = &Thing("obejctsL2", true);
        manager->obejctsL5 = &Thing("obejctsL5", true);
        manager->obejctsL7 = &Thing("obejctsL7", true);
        manager->obejctsL10 = &Thing("obejctsL10", true);
        manager->joystick = &Thing("joystick", true);
        manager->carControll = &Thing("carControll");
        manager->PlayerCarBtn = &Thing("PlayerCarBtn", true);
        manager->PlayerBtn = &Thing("PlayerBtn", true);
        manager->GlowCheckPoint = &Thing("GlowCheckPoint", true);
        manager->carSpawn = &Thing("carSpawn", true);
        manager->carSpawn->transform().SetPosition(kCarSpawn);
        car = &Car(kCarAt);
        Start();
        // The story is over: the joystick is back.
        manager->joystick->SetActivated(true);
    }
    // Both accessors dereference car, so they may be called only once a test has placed one.
    VehicleController& Vehicle() { return *car->Get<VehicleController>(); }
    RigidBody& CarBody() { return *car->Get<RigidBody>(); }
    bool MapShown() { return manager->MiniMap->Get<Canvas>()->enabled(); }
    bool WaterShown() { return manager->Water->Get<MeshDrawer>()->enabled(); }

    // Points at the car of the current scene. It has to be set again after TearDownScene, as Level
    // does.
    SceneObject* car = nullptr;
};

TEST_F(LevelVehicleTest, TheEntryFadeChangesTheStepAtTwoSecondsAndPutsThePlayerInTheCarAtThree) {
    struct Case {
        int level;
        // Expected arrows just after two seconds, starting from {true, false, false}: level 5
        // keeps the first, level 8 moves on to the second, the others turn all three off.
        std::initializer_list<bool> arrowsAtFade;
        int checkpoint; // -1: the route keeps its destination
        bool map;
    };
    const Case cases[] = {
        {2, {false, false, false}, 0, true},  {5, {true, false, false}, 1, true},
        {7, {false, false, false}, 2, true},  {8, {false, true, false}, -1, false},
        {10, {false, false, false}, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // Level builds a whole scene, so the one before has to go first, also on the first pass.
        TearDownScene();
        Level(c.level);
        SceneObject& player = *manager->CurrentPlayer;
        // The reference is kept across the whole fade, so the later checks speak of the player who
        // was current before driving.
        ASSERT_EQ(&player, manager->DadPlayer.get());
        manager->DriveFade();
        EXPECT_FALSE(manager->CarGateGlow->IsActivatedSelf());
        EXPECT_TRUE(manager->backgroundfade->object().IsActivatedSelf());
        EXPECT_TRUE(manager->backgroundfade->object().Get<Animator>()->enabled());

        // The four runs stop at 1.95, 2.05, 2.95 and 3.05 seconds, just before and just after the
        // two moments of the fade, which leaves room for frame rounding.
        host->RunFor(1.95);
        EXPECT_TRUE(ArrowsOn(c.level, {true, false, false})) << "nothing changes before 2 s";
        // Levels 7, 8 and 10 have no water from the start.
        const bool waterAtStart = c.level == 2 || c.level == 5;
        EXPECT_EQ(WaterShown(), waterAtStart);
        host->RunFor(0.1);
        EXPECT_TRUE(ArrowsOn(c.level, c.arrowsAtFade));
        EXPECT_EQ(WaterShown(), c.level == 2) << "level 5 hides the water at the fade's middle";
        EXPECT_EQ(manager->Water->Get<ScrollTexture>()->enabled(), c.level == 2);

        host->RunFor(0.9);
        // At 2.95 seconds the middle step is long done, yet the player, joystick and camera must
        // still be as before.
        EXPECT_FALSE(manager->vehicleCamera->IsActivatedSelf()) << "the fade takes 3 s";
        EXPECT_TRUE(player.IsActivatedSelf());
        EXPECT_TRUE(manager->joystick->IsActivatedSelf());
        EXPECT_FALSE(Vehicle().enabled());
        host->RunFor(0.1);
        EXPECT_TRUE(manager->vehicleCamera->IsActivatedSelf());
        EXPECT_FALSE(manager->PlayerCamera->IsActivatedSelf());
        EXPECT_FALSE(manager->backgroundfade->object().IsActivatedSelf());
        EXPECT_EQ(MapShown(), c.map);
        const NavmeshPathDraw& route = *manager->PathDraw->Get<NavmeshPathDraw>();
        // Level 8 sets no destination, and since the route was built without one it must still be
        // empty.
        if (c.checkpoint < 0) {
            EXPECT_FALSE(route.destination);
        } else {
            EXPECT_EQ(route.destination, manager->Checkpoints[static_cast<std::size_t>(c.checkpoint)]);
        }
        // A level hides only the object carrying its own number. Level 8 has none, so all four
        // stay active there.
        EXPECT_EQ(manager->obejctsL2->IsActivatedSelf(), c.level != 2);
        EXPECT_EQ(manager->obejctsL5->IsActivatedSelf(), c.level != 5);
        EXPECT_EQ(manager->obejctsL7->IsActivatedSelf(), c.level != 7);
        EXPECT_EQ(manager->obejctsL10->IsActivatedSelf(), c.level != 10);
        EXPECT_FALSE(player.IsActivatedSelf());
        EXPECT_FALSE(manager->joystick->IsActivatedSelf());
        EXPECT_TRUE(manager->carControll->IsActivatedSelf());
        EXPECT_FALSE(manager->PlayerCarBtn->IsActivatedSelf());
        EXPECT_TRUE(Vehicle().enabled());
        EXPECT_TRUE(Vehicle().engineRunning);
        EXPECT_TRUE(Vehicle().canControl);
        // The body must be non-kinematic while driving, or physics could not move the car.
        EXPECT_FALSE(CarBody().IsKinematic());
    }
}

TEST_F(LevelVehicleTest, LeavingTheCarPlacesThePlayerFacingFortyDegreesAndFreezesTheCar) {
    struct Case {
        int level;
        // All three arrows are switched on before leaving, so a false marks one that DriveOut
        // turned off: none for level 5, the second for level 8, the first for level 10.
        std::initializer_list<bool> arrows; // after leaving, from all three on
        bool checkpointGlow;
    };
    const Case cases[] = {
        {5, {true, true, true}, true}, {8, {true, false, true}, false}, {10, {false, true, true}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        TearDownScene();
        Level(c.level);
        // DriveInn is called directly, which puts the player in the car without waiting for the
        // three second fade.
        manager->DriveInn();
        host->RunFrames(2);
        for (int i = 0; i < 3; ++i) {
            Arrow(c.level, i).SetActivated(true);
        }
        // The car moves away from where it was built, so the player's later position can only come
        // from the carSpawn marker.
        car->transform().SetPosition(Vec3(25.0f, 0.0f, -5.0f));
        host->RunFrames(2);
        manager->DriveOut();
        SceneObject& player = *manager->CurrentPlayer;
        EXPECT_FALSE(manager->PlayerBtn->IsActivatedSelf());
        EXPECT_TRUE(ArrowsOn(c.level, c.arrows));
        EXPECT_EQ(manager->GlowCheckPoint->IsActivatedSelf(), c.checkpointGlow);
        EXPECT_TRUE(player.IsActivatedSelf());
        EXPECT_EQ(player.transform().position(), kCarSpawn);
        // Compared with a tolerance, because an angle read back from a rotation may be off by a
        // rounding error.
        EXPECT_NEAR(player.transform().euler().y, 40.0f, 1e-3f);
        EXPECT_FALSE(MapShown());
        EXPECT_FALSE(Vehicle().enabled());
        EXPECT_FALSE(Vehicle().engineRunning);
        EXPECT_TRUE(manager->joystick->IsActivatedSelf());
        EXPECT_FALSE(manager->vehicleCamera->IsActivatedSelf());
        EXPECT_TRUE(manager->PlayerCamera->IsActivatedSelf());
        EXPECT_FALSE(manager->carControll->IsActivatedSelf());
        // The collider checked here sits on the second child of playerCar, so the order of the
        // car's children matters.
        EXPECT_FALSE(manager->playerCar->child(1)->Get<BoxCollider>()->enabled());
        EXPECT_TRUE(CarBody().IsKinematic());

        const Vec3 parked = car->transform().position();
        // Two attempts to move the car: a velocity of its own and a body sent at it. The pusher
        // starts 3 units away at 10 units per second, so it covers the gap in about 0.3 of the 1.0
        // second run.
        CarBody().SetVelocity(Vec3(8.0f, 0.0f, 8.0f));
        SceneObject& pusher = Body("Pusher", parked + Vec3(-3.0f, 0.0f, 0.0f), "Untagged");
        pusher.Get<RigidBody>()->SetVelocity(Vec3(10.0f, 0.0f, 0.0f));
        host->RunFor(1.0);
        EXPECT_EQ(car->transform().position(), parked) << "a frozen car is not moved";
    }
}

TEST_F(LevelVehicleTest, SceneStartSwitchesTheEngineOffAndTheUnusedWatersEffect) {
    Build(1);
    SceneObject& water = Thing("WaterProDaytime", true);
    water.Add<MeshDrawer>();
    // Both kinds of scrolling surface the water may carry go off with it.
    water.Add<ScrollTexture>();
    water.Add<UVScroller_C>();
    manager->Water = &water;
    car = &Car(kCarAt);
    // Set before Start, otherwise the engine would be off anyway and the check would prove
    // nothing.
    Vehicle().engineRunning = true;
    Start();
    EXPECT_FALSE(Vehicle().engineRunning);
    EXPECT_FALSE(water.Get<ScrollTexture>()->enabled());
    EXPECT_FALSE(water.Get<UVScroller_C>()->enabled());
    EXPECT_FALSE(water.Get<MeshDrawer>()->enabled());
    // Only the components go off. The water object itself stays active.
    EXPECT_TRUE(water.IsActivatedSelf());
}

TEST_F(LevelVehicleTest, ACheckpointMessageOpensItsChildAndCopiesItsFirstString) {
    Build(4);
    manager->DialogBox = &Thing("DialogBox");
    for (int n = 1; n <= 3; ++n) {
        SceneObject& message =
            Thing("checkpointmessage (" + std::to_string(n) + ")", false, manager->DialogBox.get());
        // Two strings, so that the check on the text shows only the first is copied.
        message.Add<TypewriterText>()->TutorialString = {"Message " + std::to_string(n), "more"};
    }
    SceneObject& line = Thing("objectiveText", true);
    line.Add<Text>();
    manager->objectiveText = &line;
    Start();
    // The number picks the child by its full name, here "checkpointmessage (3)", and the other
    // children stay closed.
    manager->showCheckpointMessage(3);
    EXPECT_TRUE(manager->DialogBox->IsActivatedSelf());
    EXPECT_TRUE(manager->DialogBox->FindChild("checkpointmessage (3)")->IsActivatedSelf());
    EXPECT_FALSE(manager->DialogBox->FindChild("checkpointmessage (2)")->IsActivatedSelf());
    EXPECT_EQ(line.Get<Text>()->text, "Message 3");
    // No child carries the number 7: the call logs the name it looked for and leaves the objective
    // text as it was.
    manager->showCheckpointMessage(7);
    EXPECT_TRUE(Log::Contains("no \"checkpointmessage (7)\""));
    EXPECT_EQ(line.Get<Text>()->text, "Message 3");
}

} // namespace
