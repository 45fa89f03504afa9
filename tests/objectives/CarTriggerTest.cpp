/*
 * Moves a car or a walking body through trigger volumes and checks what the car's own trigger does
 * to buttons, cameras, canvases and scene areas. Level() builds a level, hangs a sensor with a
 * CarTrigger under the car and fills the level manager's references. It leaves Start() to the
 * test, so extra volumes go in between the two calls. The manager, trigger and triggerPoint1
 * members are then read after each MoveTo to see the effect.
 */
#include <gtest/gtest.h>

#include "objectives/CarTrigger.h"
#include "objectives/GlowPoint.h"
#include "platform/ui/Canvas.h"
#include "support/ObjectiveWorld.h"

namespace {

// Far from the volumes, which sit around x = 0: the car's sensor is at most 5 long, so here it
// reaches no nearer than about x = -27.5. Moving the car back here therefore counts as leaving a
// volume.
const Vec3 kStart{-30.0f, 0.0f, 0.0f};

class CarTriggerTest : public ObjectiveWorld {
protected:
    // The level's car with its trigger volume (a child of the car), the cameras, canvases and areas.
    CarTrigger& Level(int level) {
        // The level comes first because the lines below write into the manager and hang a point
        // under the level's root.
        Build(level);
        SceneObject& car = Car(kStart);
        SceneObject& volume = Thing("CarTriggerVolume", true, &car);
        BoxCollider* box = volume.Add<BoxCollider>();
        box->SetSize(Vec3(3.0f, 2.0f, 5.0f));
        box->SetSensor(true);
        trigger = volume.Add<CarTrigger>();
        trigger->PlayerCarBtn = &Thing("PlayerCarBtn");
        trigger->DriveOutBtn = &Thing("DriveOutBtn");
        manager->vehicleCamera = &Thing("vehicleCamera", true);
        manager->PlayerCamera = &Thing("PlayerCamera", true);
        manager->CutSceneCamera = &Thing("CutSceneCamera");
        manager->EndingCutSceneLvl2 = &Thing("EndingCutSceneLvl2");
        // These two need a real Canvas, since the ending is checked by the canvas being disabled
        // and not by its object being deactivated.
        for (Ref<SceneObject>* holder : {&manager->vehicleCanvas, &manager->MiniMap}) {
            SceneObject& canvas = Thing(holder == &manager->MiniMap ? "MiniMap" : "vehicleCanvas", true);
            canvas.Add<Canvas>();
            *holder = &canvas;
        }
        // The areas start shown so that hiding them can be seen. They share one name, so only the
        // manager's references tell them apart.
        for (Ref<SceneObject>* area : {&manager->CityScene, &manager->CityTerrain, &manager->PlayerHouse,
                                       &manager->VillageScene, &manager->VillageLowerTerrain}) {
            *area = &Thing("Area", true);
        }
        // The level's interaction point, whose TriggerPoint1 the level-2 ending hides.
        SceneObject& point = Thing("Point", true, &Root(level));
        GlowPoint* glow = point.Add<GlowPoint>();
        glow->TriggerPoint1 = &Thing("TriggerPoint1", true);
        triggerPoint1 = glow->TriggerPoint1.get();
        return *trigger;
    }
    SceneObject& TheCar() { return *manager->mainPlayerCar; }

    CarTrigger* trigger = nullptr;
    SceneObject* triggerPoint1 = nullptr;
};

// Needs no glow or gate: the walker meets only the car's sensor.
TEST_F(CarTriggerTest, APlayerOnFootNearTheCarGetsTheEnterButton) {
    Level(5);
    SceneObject& dad = Body("Dad", Vec3(20.0f, 0.0f, 0.0f));
    Start();
    // One unit from the car's origin lies inside the 3-wide sensor, which reaches 1.5 to each
    // side.
    MoveTo(dad, kStart + Vec3(1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(trigger->PlayerCarBtn->IsActivatedSelf());
    MoveTo(dad, Vec3(20.0f, 0.0f, 0.0f));
    EXPECT_FALSE(trigger->PlayerCarBtn->IsActivatedSelf());
}

// Both volumes carry the same tag and size and differ only in name and place, so the tag alone
// must not start the ending. The parking spot is visited first because the ending deactivates the
// car.
TEST_F(CarTriggerTest, LevelTwosGlowCheckpointStartsTheEndingButTheParkingSpotDoesNot) {
    Level(2);
    Volume("ParkingPoint", Vec3(0.0f, 0.0f, 20.0f), Vec3(4.0f), nullptr, "Glow Trigger");
    Volume("RoadGlow", Vec3(0.0f, 0.0f, -20.0f), Vec3(4.0f), nullptr, "Glow Trigger");
    Start();
    VehicleController& vehicle = *TheCar().Get<VehicleController>();
    // Both are set to true beforehand so that the false values checked after the ending prove it
    // released the brake and switched the controller off.
    vehicle.SetEnabled(true);
    vehicle.brakePressed = true;
    MoveTo(TheCar(), Vec3(0.0f, 0.0f, 20.0f));
    EXPECT_FALSE(manager->EndingCutSceneLvl2->IsActivatedSelf()) << "the parking spot is no goal";
    EXPECT_TRUE(TheCar().IsActivatedSelf());
    MoveTo(TheCar(), Vec3(0.0f, 0.0f, -20.0f));
    EXPECT_TRUE(manager->EndingCutSceneLvl2->IsActivatedSelf());
    EXPECT_FALSE(manager->vehicleCamera->IsActivatedSelf());
    EXPECT_FALSE(manager->PlayerCamera->IsActivatedSelf());
    EXPECT_TRUE(manager->CutSceneCamera->IsActivatedSelf());
    EXPECT_FALSE(triggerPoint1->IsActivatedSelf());
    EXPECT_FALSE(manager->vehicleCanvas->Get<Canvas>()->enabled());
    EXPECT_FALSE(manager->MiniMap->Get<Canvas>()->enabled());
    EXPECT_FALSE(vehicle.brakePressed);
    EXPECT_FALSE(vehicle.enabled());
    EXPECT_FALSE(TheCar().IsActivatedSelf());
}

// Unlike in level 2, the parking spot and the road glow act alike here, so one loop covers both.
TEST_F(CarTriggerTest, LevelEightsGlowTriggersSlowTheCarAndOfferTheDriveOutButton) {
    Level(8);
    Volume("ParkingPoint", Vec3(0.0f, 0.0f, 20.0f), Vec3(4.0f), nullptr, "Glow Trigger");
    Volume("RoadGlow", Vec3(0.0f, 0.0f, -20.0f), Vec3(4.0f), nullptr, "Glow Trigger");
    Start();
    for (const Vec3& glow : {Vec3(0.0f, 0.0f, 20.0f), Vec3(0.0f, 0.0f, -20.0f)}) {
        // Leaving a glow keeps the drag at 3, so without this reset the second pass would find the
        // value left by the first.
        TheCar().Get<RigidBody>()->SetDrag(0.0f);
        MoveTo(TheCar(), glow);
        EXPECT_FLOAT_EQ(TheCar().Get<RigidBody>()->drag(), 3.0f);
        EXPECT_TRUE(trigger->DriveOutBtn->IsActivatedSelf());
        MoveTo(TheCar(), kStart);
        EXPECT_FALSE(trigger->DriveOutBtn->IsActivatedSelf());
        EXPECT_FLOAT_EQ(TheCar().Get<RigidBody>()->drag(), 3.0f) << "the drag stays";
    }
    EXPECT_FALSE(manager->EndingCutSceneLvl2->IsActivatedSelf());
}

// Each gate works in one level only: LevelTrigger in 7, CityTrigger in 10. In other levels it must
// log a message, hide nothing and stay open.
TEST_F(CarTriggerTest, GatesHideTheAreasBehindOnEntryAndCloseOnlyOnExit) {
    struct Case {
        int level;
        const char* tag;
        bool acts;
        const char* enterLog;
        const char* exitLog;
    };
    // The messages of the two gates differ in wording and spacing ("On Trigger Exit" against "On
    // TriggerExit"), so each case spells out its own.
    const Case cases[] = {
        {7, "LevelTrigger", true, "", ""},
        {10, "CityTrigger", true, "", ""},
        {5, "LevelTrigger", false, "No Level Found On TriggerEnter", "No Level Found On Trigger Exit"},
        {8, "CityTrigger", false, "Level Not Found On TriggerEnter", "Level Not Found On TriggerExit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.tag);
        TearDownScene();
        Level(c.level);
        // The manager must hold the gate as well, in the field matching its tag, before Start()
        // runs.
        SceneObject& gate = Volume(c.tag, Vec3(0.0f), Vec3(6.0f, 4.0f, 1.0f), nullptr, c.tag);
        (std::string(c.tag) == "LevelTrigger" ? manager->LevelTrigger : manager->CityTrigger) = &gate;
        Start();
        const bool city = std::string(c.tag) == "CityTrigger";
        // Ahead: what the exit shows; behind: what the entry hides.
        const std::vector<Ref<SceneObject>> behind =
            city ? std::vector<Ref<SceneObject>>{manager->VillageScene, manager->VillageLowerTerrain}
                 : std::vector<Ref<SceneObject>>{manager->CityScene, manager->CityTerrain,
                                                 manager->PlayerHouse};
        // The gate is 1 deep, from z = -0.5 to 0.5. With its origin at z = -1 the car's 5-long
        // sensor still overlaps it, so this is an entry without an exit.
        MoveTo(TheCar(), Vec3(0.0f, 0.0f, -1.0f));
        for (const Ref<SceneObject>& area : behind) {
            EXPECT_EQ(area->IsActivatedSelf(), !c.acts);
        }
        EXPECT_TRUE(gate.Get<BoxCollider>()->IsTrigger()) << "still open inside the gate";
        if (!c.acts) {
            EXPECT_TRUE(Log::Contains(c.enterLog));
            for (const Ref<SceneObject>& area : behind) {
                area->SetActivated(false); // so that the exit's show would be seen
            }
        }
        // Backs out the way it came.
        MoveTo(TheCar(), kStart);
        // Closing shows as the collider no longer being a trigger. It comes with the exit, so the
        // car is not shut in while it stands in the gate.
        EXPECT_EQ(gate.Get<BoxCollider>()->IsTrigger(), !c.acts);
        if (c.acts) {
            const std::vector<Ref<SceneObject>> ahead =
                city ? std::vector<Ref<SceneObject>>{manager->CityScene, manager->PlayerHouse}
                     : std::vector<Ref<SceneObject>>{manager->VillageScene};
            for (const Ref<SceneObject>& area : ahead) {
                EXPECT_TRUE(area->IsActivatedSelf()) << "shown on exit";
            }
        } else {
            EXPECT_TRUE(Log::Contains(c.exitLog));
        }
    }
}

} // namespace
