/*
 * Checks what a level's interaction point does, whether it is reached by entering its sensor or
 * through HandBtnPressed(). Point() builds the level and equips its "TriggerPoint" object; each
 * test then fills in the references its level uses before Start(). Results are read from the scene
 * objects, the arrows, the manager's HandbuttonPressed flag, the controller's Trigger flag and the
 * stored level result. Tests that go through several levels tear the scene down between them.
 */
#include <gtest/gtest.h>

#include "objectives/GlowPoint.h"
#include "objectives/Parking.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "support/ObjectiveWorld.h"

namespace {

// The sensor is 3 wide around this place, so kAway, 30 units off, is well outside it.
const Vec3 kPoint{0.0f, 0.0f, 0.0f};
const Vec3 kAway{30.0f, 0.0f, 0.0f};

class GlowPointTest : public ObjectiveWorld {
protected:
    // The level's interaction point as the level root's "TriggerPoint", with its hand button.
    GlowPoint& Point(int level) {
        Build(level);
        // Build() must already have made this child, as the result is used without a check.
        SceneObject& trigger = *Root(level).FindChild("TriggerPoint");
        BoxCollider* box = trigger.Add<BoxCollider>();
        box->SetSize(Vec3(3.0f));
        box->SetSensor(true);
        // Marker() takes the point's first child, so nothing may be placed ahead of this one.
        rt().CreateObject("Glow", &trigger);
        point = trigger.Add<GlowPoint>();
        // Created shown, so that Start() hiding it can be seen.
        hand = &Thing("HandBtn", true);
        point->HandBtn.emplace_back(hand);
        return *point;
    }
    SceneObject& Marker() { return *point->object().child(0); }

    GlowPoint* point = nullptr;
    SceneObject* hand = nullptr;
};

// Ball and player overlap the point at the same time, and the ball leaves first, so a ball's exit
// that hid the button would be caught.
TEST_F(GlowPointTest, EntryOffersTheHandButtonOnlyToThePlayerAndLeavingHidesIt) {
    Point(1);
    SceneObject& ball = Body("Ball", kAway, "ball");
    SceneObject& player = Body("Mom", kAway);
    Start();
    EXPECT_FALSE(hand->IsActivatedSelf()) << "hidden at start";
    MoveTo(ball, kPoint);
    EXPECT_FALSE(hand->IsActivatedSelf()) << "a ball changes nothing";
    MoveTo(player, kPoint);
    EXPECT_TRUE(hand->IsActivatedSelf());
    MoveTo(ball, kAway);
    EXPECT_TRUE(hand->IsActivatedSelf()) << "a ball leaving changes nothing";
    MoveTo(player, kAway);
    EXPECT_FALSE(hand->IsActivatedSelf());
}

// No frame runs between the press and the checks, so everything must happen inside
// HandBtnPressed() itself.
TEST_F(GlowPointTest, LevelOneWakesBothChildrenAndOpensTheNextPointInTheSameFrame) {
    Point(1);
    SceneObject* children[] = {&Thing("Boy", true), &Thing("Girl", true)};
    for (SceneObject* child : children) {
        // Both clips are there, so playing "wakingup" is a choice. At 3 seconds long it cannot
        // have finished when the next point is checked.
        Animation& animation = *child->Add<Animation>();
        AnimationClip sleeping("Sleeping");
        sleeping.SetLength(5.0f);
        AnimationClip waking("wakingup");
        waking.SetLength(3.0f);
        animation.AddClip(sleeping);
        animation.AddClip(waking);
    }
    point->Boy = children[0];
    point->Girl = children[1];
    point->L1nextPoint2 = &Thing("L1nextPoint2");
    Start();
    point->HandBtnPressed();
    for (SceneObject* child : children) {
        EXPECT_EQ(child->Get<Animation>()->currentClipName(), "wakingup") << child->name();
    }
    EXPECT_TRUE(point->L1nextPoint2->IsActivatedSelf()) << "the children are not waited for";
    EXPECT_FALSE(Marker().IsActivatedSelf());
    EXPECT_FALSE(hand->IsActivatedSelf());
    EXPECT_TRUE(ArrowsOn(1, {false, true, false}));
    // Level 1 does not mark the hand step as done, unlike level 2.
    EXPECT_FALSE(manager->HandbuttonPressed);
}

TEST_F(GlowPointTest, LevelTwoSendsTheFamilyToTheCarAndTheStepCannotBeOfferedAgain) {
    Point(2);
    SceneObject& player = Body("Dad", kAway);
    manager->carSpawn = &Thing("carSpawn", true);
    // A place away from the origin, so that figures left where they were would fail the
    // comparison.
    manager->carSpawn->transform().SetPosition(Vec3(12.0f, 0.0f, 4.0f));
    point->mom = &Thing("mom", true);
    point->boy = &Thing("boy", true);
    point->girl = &Thing("girl", true);
    point->obejctsL2 = &Thing("obejctsL2");
    point->L2nextPoint2 = &Thing("L2nextPoint2");
    Start();
    // A real entry, since the end of the test compares it with a second entry that must not show
    // the button.
    MoveTo(player, kPoint);
    ASSERT_TRUE(hand->IsActivatedSelf());
    point->HandBtnPressed();
    for (const Ref<SceneObject>* figure : {&point->mom, &point->boy, &point->girl}) {
        EXPECT_EQ((*figure)->transform().position(), Vec3(12.0f, 0.0f, 4.0f)) << (*figure)->name();
    }
    EXPECT_TRUE(point->obejctsL2->IsActivatedSelf());
    EXPECT_TRUE(point->L2nextPoint2->IsActivatedSelf());
    // Arrow 0 is still on, so this step adds an arrow where other levels move from arrow 0 to
    // arrow 1.
    EXPECT_TRUE(ArrowsOn(2, {true, false, true})) << "arrow 2 on, none turned off";
    EXPECT_TRUE(manager->HandbuttonPressed);
    EXPECT_FALSE(hand->IsActivatedSelf());
    MoveTo(player, kAway);
    MoveTo(player, kPoint);
    EXPECT_FALSE(hand->IsActivatedSelf()) << "the hand step is done";
}

// The step comes in two halves: the press hides play and starts the scene, and Lvl4CutSceneEnded()
// restores play and only then hands over the food, opens the next point and moves the arrows.
TEST_F(GlowPointTest, LevelsThreeAndNineEnterCutSceneModeAndItsEndGoesBackToPlay) {
    struct Case {
        int level;
    };
    for (const Case c : {Case{3}, Case{9}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        TearDownScene();
        Point(c.level);
        manager->AllButtons = &Thing("AllButtons", true);
        manager->joystick = &Thing("joystick", true);
        manager->CutSceneCamera = &Thing("CutSceneCamera");
        manager->vehicleCamera = &Thing("vehicleCamera", true);
        manager->PlayerCamera = &Thing("PlayerCamera", true);
        manager->vehicleCanvas = &Thing("vehicleCanvas", true);
        manager->Level4CutScene = &Thing("Level4CutScene");
        manager->Level9CutScene = &Thing("Level9CutScene");
        point->Food = &Thing("Food");
        point->L3nextPoint2 = &Thing("L3nextPoint2");
        point->L9nextPoint2 = &Thing("L9nextPoint2");
        Start();
        // The player must be active first, or its being hidden by the press would prove nothing.
        ASSERT_TRUE(manager->DadPlayer->IsActivatedSelf());
        point->HandBtnPressed();
        // The names do not follow the levels: level 3 plays Level4CutScene, while level 9 plays
        // Level9CutScene. Both scenes are present in each case so that starting the wrong one
        // shows.
        const Ref<SceneObject>& scene = c.level == 3 ? manager->Level4CutScene : manager->Level9CutScene;
        const Ref<SceneObject>& other = c.level == 3 ? manager->Level9CutScene : manager->Level4CutScene;
        EXPECT_FALSE(manager->AllButtons->IsActivatedSelf());
        EXPECT_FALSE(manager->joystick->IsActivatedSelf());
        EXPECT_TRUE(manager->CutSceneCamera->IsActivatedSelf());
        EXPECT_FALSE(manager->vehicleCamera->IsActivatedSelf());
        EXPECT_FALSE(manager->PlayerCamera->IsActivatedSelf());
        EXPECT_FALSE(manager->vehicleCanvas->IsActivatedSelf());
        EXPECT_FALSE(manager->DadPlayer->IsActivatedSelf());
        EXPECT_TRUE(scene->IsActivatedSelf());
        EXPECT_FALSE(other->IsActivatedSelf());
        EXPECT_FALSE(Marker().IsActivatedSelf());
        // Still false during the scene; the step counts as done only once the scene has ended.
        EXPECT_FALSE(manager->HandbuttonPressed);

        host->RunFor(1.0);
        // Both levels end through this one call, so it has to tell from the level which scene to
        // close and which next point to open.
        manager->Lvl4CutSceneEnded();
        EXPECT_FALSE(manager->CutSceneCamera->IsActivatedSelf());
        EXPECT_TRUE(manager->AllButtons->IsActivatedSelf());
        EXPECT_TRUE(manager->joystick->IsActivatedSelf());
        EXPECT_TRUE(manager->PlayerCamera->IsActivatedSelf());
        EXPECT_TRUE(manager->DadPlayer->IsActivatedSelf());
        EXPECT_TRUE(controller->Trigger) << "the player carries the food";
        EXPECT_TRUE(point->Food->IsActivatedSelf());
        // The button is shown again here although HandbuttonPressed is set, so the two do not
        // exclude each other after a cut scene.
        EXPECT_TRUE(hand->IsActivatedSelf());
        EXPECT_TRUE(manager->HandbuttonPressed);
        EXPECT_FALSE(scene->IsActivatedSelf());
        // Both next points exist in each case, and only the one of the level being played may
        // open.
        EXPECT_EQ(point->L3nextPoint2->IsActivatedSelf(), c.level == 3);
        EXPECT_EQ(point->L9nextPoint2->IsActivatedSelf(), c.level == 9);
        EXPECT_TRUE(ArrowsOn(c.level, {false, true, false}));
    }
}

// The hand button is not pressed here: the entry alone does the whole step, including setting
// HandbuttonPressed.
TEST_F(GlowPointTest, LevelFourActsOnEntryWithoutEverShowingTheButton) {
    Point(4);
    SceneObject& player = Body("Dad", kAway);
    point->L4nextPoint2 = &Thing("L4nextPoint2");
    Start();
    MoveTo(player, kPoint);
    EXPECT_FALSE(hand->IsActivatedSelf());
    EXPECT_TRUE(controller->Trigger);
    EXPECT_TRUE(point->L4nextPoint2->IsActivatedSelf());
    EXPECT_FALSE(Marker().IsActivatedSelf());
    EXPECT_TRUE(ArrowsOn(4, {false, true, false}));
    EXPECT_TRUE(manager->HandbuttonPressed);
}

// In these levels the car's entry is enough. The point brakes the car in two ways, by a drag of 5
// and by the controller's brake flag.
TEST_F(GlowPointTest, ArrivingByCarCompletesTheDrivingLevelsAndLeavesTheCarBraked) {
    for (const int level : {5, 7, 8, 10}) {
        SCOPED_TRACE("level " + std::to_string(level));
        TearDownScene();
        Point(level);
        SceneObject& car = Car(kAway);
        Start();
        // Guards against a completion already on record before the car arrives.
        ASSERT_FALSE(Completed(level));
        MoveTo(car, kPoint);
        EXPECT_FLOAT_EQ(car.Get<RigidBody>()->drag(), 5.0f);
        EXPECT_TRUE(car.Get<VehicleController>()->brakePressed);
        EXPECT_FALSE(hand->IsActivatedSelf()) << "no button";
        EXPECT_TRUE(Completed(level));
        // The stored result is the time left, so with no countdown running it stays near the full
        // allowance.
        EXPECT_NEAR(StoredResult(level), kAllowance, 0.5f) << "the countdown never ran";
    }
}

// The parking spot and the car's first place lie 20 units to either side of the point, because a
// car entering the point would complete level 8 without the button.
TEST_F(GlowPointTest, LevelEightsButtonCompletesOnlyWhileTheCarStandsInTheParkingSpot) {
    Point(8);
    SceneObject& spot = Volume("ParkingPoint", Vec3(20.0f, 0.0f, 0.0f), Vec3(6.0f), nullptr, "Glow Trigger");
    const Parking& parking = *spot.Add<Parking>();
    SceneObject& car = Car(Vec3(-20.0f, 0.0f, 0.0f));
    Start();
    point->HandBtnPressed();
    // Gives a completion that came a little late the chance to show before it is ruled out.
    host->RunFrames(2);
    EXPECT_FALSE(Completed(8)) << "the car is not parked";
    MoveTo(car, Vec3(20.0f, 0.0f, 0.0f));
    // Makes sure the second press is judged with the car really parked, so a failure below points
    // to the button and not to the spot.
    ASSERT_TRUE(parking.CarParked);
    point->HandBtnPressed();
    EXPECT_TRUE(Completed(8));
}

TEST_F(GlowPointTest, BadSceneDataIsLoggedByNameInsteadOfCrashing) {
    // Level 8 without a parking spot, and level 1 whose "Arrows" has a single child.
    Point(8);
    Start();
    point->HandBtnPressed();
    EXPECT_TRUE(Log::Contains("no \"ParkingPoint\""));
    EXPECT_FALSE(Completed(8));

    TearDownScene();
    Point(1);
    SceneObject& arrows = *Root(1).FindChild("Arrows");
    // The last child goes first: removing child 1 before it would move child 2 down to index 1,
    // and child(2) would no longer find it.
    DestroyNow(*arrows.child(2));
    DestroyNow(*arrows.child(1));
    Start();
    point->HandBtnPressed();
    // One arrow remains, at index 0, so the step's switch to arrow 1 has no target and the message
    // gives both the index and the count.
    EXPECT_TRUE(Log::Contains("\"Arrows\" of level 1 has no arrow 1 (1 children)"));
    EXPECT_FALSE(Arrow(1, 0).IsActivatedSelf()) << "the arrows there are still switched";
}

// The first half has a level but no car, the second has no level at all. A body on foot sets off
// the arrival, so the car is looked up and not found.
TEST_F(GlowPointTest, AMissingCarOrScriptManagerIsLoggedAndTheRestOfTheStepStillHappens) {
    Point(5);
    SceneObject& player = Body("Dad", kAway);
    Start();
    MoveTo(player, kPoint);
    EXPECT_TRUE(Log::Contains("GlowPoint: no \"PlayerCar\" in the scene"));
    EXPECT_TRUE(Log::Contains("GlowPoint: the level has no car"));
    EXPECT_TRUE(Completed(5)) << "the arrival still completes the level";

    TearDownScene();
    // Build() is not called for this scene, so neither the entry nor the press can find a level
    // manager.
    SceneObject& lonely = Volume("LonelyPoint", kPoint, Vec3(3.0f));
    GlowPoint& orphan = *lonely.Add<GlowPoint>();
    SceneObject& walker = Body("Walker", kAway);
    Start();
    MoveTo(walker, kPoint);
    orphan.HandBtnPressed();
    EXPECT_TRUE(Log::Contains("GlowPoint: no \"ScriptManager\" with a level manager in the scene"));
}

// Calls the press directly, without anyone in the sensor. Level 4 does nothing because its step
// belongs to the entry, 5, 7 and 10 complete, and 6 does the full hand step.
TEST_F(GlowPointTest, ThePressCarriesOutTheStepOfEachRemainingLevel) {
    struct Case {
        int level;
        bool completes;
        bool stepDone; // carrying, next point, arrows moved on, hand step done
    };
    for (const Case c : {Case{4, false, false}, Case{5, true, false}, Case{6, false, true},
                         Case{7, true, false}, Case{10, true, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        TearDownScene();
        Point(c.level);
        // Set for each level, so that a level other than 6 opening it would be noticed.
        point->L6nextPoint2 = &Thing("L6nextPoint2");
        Start();
        // Has to follow Start(), which hides the button; otherwise the press hiding it could not
        // be told from that.
        hand->SetActivated(true);
        point->HandBtnPressed();
        EXPECT_EQ(Completed(c.level), c.completes);
        EXPECT_EQ(controller->Trigger, c.stepDone);
        EXPECT_EQ(point->L6nextPoint2->IsActivatedSelf(), c.stepDone);
        EXPECT_EQ(manager->HandbuttonPressed, c.stepDone);
        EXPECT_EQ(ArrowsOn(c.level, {false, true, false}), c.stepDone);
        EXPECT_EQ(Marker().IsActivatedSelf(), !c.stepDone);
        EXPECT_EQ(hand->IsActivatedSelf(), !c.stepDone);
    }
}

TEST_F(GlowPointTest, EndLevelPressesTheLevelsInteractionPoint) {
    Point(7);
    Start();
    // Reaches the same completion as a press, with the manager finding the point through the
    // level's "TriggerPoint".
    manager->EndLevel();
    EXPECT_TRUE(Completed(7));

    TearDownScene();
    Build(3); // its "TriggerPoint" has no interaction point
    Start();
    manager->EndLevel();
    EXPECT_TRUE(Log::Contains("LevelManager: level 3 has no \"TriggerPoint\" with an interaction point"));
}

} // namespace
