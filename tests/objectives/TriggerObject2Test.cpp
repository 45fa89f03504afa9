/*
 * Follows one task trigger through its levels: what entering it does, what the button press does
 * and what leaving does. In level 1 the press opens a panel, waits half a second, counts the
 * cooking time and then hands over the meal and brings back the play controls. In other levels
 * entry offers the button, completes the level or puts the player into a carrying state. The
 * fixture's Task builds the level with the references that the script and the manager use, and it
 * must run before Start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objectives/TriggerObject2.h"
#include "platform/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/ui/Text.h"
#include "support/ObjectiveWorld.h"

namespace {

const Vec3 kTask{0.0f, 0.0f, 0.0f};
const Vec3 kAway{30.0f, 0.0f, 0.0f};

class TriggerObject2Test : public ObjectiveWorld {
protected:
    // Objects begin in the state opposite to the one a step should leave: L1Object1 and Basket are
    // on, L1Object2 and HandBasket are off. A step that did nothing therefore cannot pass for one
    // that worked.
    TriggerObject2& Task(int level) {
        Build(level);
        manager->PauseButton = &Thing("PauseButton", true);
        manager->tcontainer = &Thing("tcontainer", true);
        manager->objectivePanelBttn = &Thing("objectivePanelBttn", true);
        manager->joystick = &Thing("joystick", true);
        manager->BackGroundImg = &Thing("BackGroundImg");
        manager->ObjectiveTxt = Thing("ObjectiveTxt", true).Add<Text>();
        manager->MealText = Thing("MealText", true).Add<Text>();
        manager->TransparentWall = Material::Make("TransparentWall");
        for (const char* name : {"Level6Wall2", "Room2WallOutside"}) {
            SceneObject& wall = Thing(name, true);
            wall.Add<MeshDrawer>()->SetMaterial(Material::Make("Plaster"));
            (std::string(name) == "Level6Wall2" ? manager->Level6Wall2 : manager->Room2WallOutside) = &wall;
        }
        SceneObject& level6Collider = Thing("Level6Collider", true);
        // Starts disabled so that the exit, which enables this box, leaves a visible change.
        level6Collider.Add<BoxCollider>()->SetEnabled(false);
        manager->Level6Collider = &level6Collider;

        task = Volume("TaskTrigger", kTask, Vec3(3.0f), &Root(level)).Add<TriggerObject2>();
        task->HandBtn = &Thing("HandBtn");
        task->L1Object1 = &Thing("L1Object1", true);
        task->L1Object2 = &Thing("L1Object2");
        task->L1TriggerPoint3 = &Thing("L1TriggerPoint3");
        task->L4TriggerPoint3 = &Thing("L4TriggerPoint3");
        task->L6TriggerPoint3 = &Thing("L6TriggerPoint3");
        task->HandBowl = &Thing("HandBowl");
        task->Basket = &Thing("Basket", true);
        task->HandBasket = &Thing("HandBasket");
        player = &Body("Mom", kAway);
        return *task;
    }
    // True only when all four controls are on. A false result does not mean that all are hidden,
    // so the cooking test checks each one separately when it expects them off.
    bool PlayControlsShown() {
        for (const Ref<SceneObject>* control : {&manager->PauseButton, &manager->tcontainer,
                                                &manager->objectivePanelBttn, &manager->joystick}) {
            if (!(*control)->IsActivatedSelf()) {
                return false;
            }
        }
        return true;
    }
    // Runs frames until the task panel closes (or `seconds` pass), collecting each new counter text.
    std::vector<std::string> CookUntilServed(double seconds) {
        std::vector<std::string> shown;
        // The limit is in real time, which goes on while scaled time stands still, so the loop
        // ends even if the counter never finishes.
        const double end = rt().time().realTime + seconds;
        while (manager->BackGroundImg->IsActivatedSelf() && rt().time().realTime < end) {
            host->RunFrame();
            const std::string& text = manager->MealText->text;
            // A text is kept only when it differs from the last one kept: frames showing "00",
            // "00", "01" give "00" and "01". Reading after the frame also catches a text written
            // in the same frame that closes the panel.
            if (!text.empty() && (shown.empty() || shown.back() != text)) {
                shown.push_back(text);
            }
        }
        return shown;
    }

    TriggerObject2* task = nullptr;
    SceneObject* player = nullptr;
};

TEST_F(TriggerObject2Test, CookingCountsFromZeroToSixThenHandsOverTheMeal) {
    Task(1);
    WithSounds();
    Start();
    MoveTo(*player, kTask);
    ASSERT_TRUE(task->HandBtn->IsActivatedSelf());
    // The press is called directly, as the button would do it. The panel, the hidden controls and
    // the click are immediate, while the counter and its sound wait for 0.5 s.
    task->Task2();
    EXPECT_TRUE(manager->BackGroundImg->IsActivatedSelf());
    EXPECT_FALSE(task->HandBtn->IsActivatedSelf());
    EXPECT_EQ(manager->ObjectiveTxt->text, "Wait For 5 Second To Cook Meal");
    for (const Ref<SceneObject>* control :
         {&manager->PauseButton, &manager->tcontainer, &manager->objectivePanelBttn, &manager->joystick}) {
        EXPECT_FALSE((*control)->IsActivatedSelf()) << (*control)->name();
    }
    EXPECT_EQ(Played("Click"), 1);
    host->RunFor(0.45);
    EXPECT_FALSE(task->cooking()) << "the counter starts 0.5 s after the press";
    EXPECT_EQ(Played("CookingTimer"), 0);
    EXPECT_TRUE(task->object().child(0)->IsActivatedSelf());

    const std::vector<std::string> shown = CookUntilServed(10.0);
    EXPECT_EQ(shown, (std::vector<std::string>{"00", "01", "02", "03", "04", "05", "06"}));
    EXPECT_FALSE(manager->BackGroundImg->IsActivatedSelf());
    EXPECT_FALSE(task->cooking());
    EXPECT_EQ(Played("CookingTimer"), 1);
    EXPECT_TRUE(Ended("CookingTimer")) << "the timer sound stops with the counter";
    EXPECT_EQ(Played("TaskDone"), 1);
    // The counter grows by whole frames, so it can end slightly past the limit but not below it.
    // The 0.02 s margin allows for that last step.
    EXPECT_GE(task->mealTime(), TriggerObject2::kCookingSeconds);
    EXPECT_LT(task->mealTime(), TriggerObject2::kCookingSeconds + 0.02f);
    EXPECT_FALSE(task->object().child(0)->IsActivatedSelf()) << "marker hidden once cooking started";
    EXPECT_TRUE(PlayControlsShown());
    EXPECT_TRUE(controller->Trigger);
    EXPECT_FALSE(task->L1Object1->IsActivatedSelf());
    EXPECT_TRUE(task->L1Object2->IsActivatedSelf());
    EXPECT_TRUE(task->HandBowl->IsActivatedSelf());
    EXPECT_TRUE(task->L1TriggerPoint3->IsActivatedSelf());
    EXPECT_TRUE(ArrowsOn(1, {true, false, true}));
}

TEST_F(TriggerObject2Test, TheCounterStandsStillWhileTheGameIsPaused) {
    Task(1);
    Start();
    task->Task2();
    // Of these 2 s the first 0.5 s is the wait before cooking, which leaves about 1.5 s counted
    // when the pause begins.
    host->RunFor(2.0);
    ASSERT_TRUE(task->cooking());
    const float counted = task->mealTime();
    const std::string text = manager->MealText->text;
    Time::SetScale(0.0f);
    // Added to the 1.5 s already counted, five more seconds would carry a running counter to about
    // 6.5, beyond the last text "06", so a counter that ignored the pause would be noticed.
    host->RunFor(5.0);
    EXPECT_EQ(task->mealTime(), counted);
    EXPECT_EQ(manager->MealText->text, text);
    EXPECT_TRUE(manager->BackGroundImg->IsActivatedSelf());
    Time::SetScale(1.0f);
    // The count has to go on from where it stood once time runs again, and the panel has to close
    // within the limit.
    CookUntilServed(10.0);
    EXPECT_FALSE(manager->BackGroundImg->IsActivatedSelf());
}

TEST_F(TriggerObject2Test, ASecondPressAfterCookingServesOnTheCountersFirstFrame) {
    Task(1);
    Start();
    MoveTo(*player, kTask);
    task->Task2();
    CookUntilServed(10.0);
    ASSERT_FALSE(task->cooking());
    MoveTo(*player, kAway);
    EXPECT_FALSE(task->HandBtn->IsActivatedSelf());
    MoveTo(*player, kTask);
    ASSERT_TRUE(task->HandBtn->IsActivatedSelf()) << "re-entry offers the button again";
    task->Task2();
    EXPECT_TRUE(manager->BackGroundImg->IsActivatedSelf());
    host->RunFor(0.45);
    EXPECT_TRUE(manager->BackGroundImg->IsActivatedSelf()) << "the panel shows for 0.5 s";
    // The panel closes between 0.45 s and 0.55 s after the second press. That is the opening wait
    // alone, so there is no second count from zero.
    host->RunFor(0.1);
    EXPECT_FALSE(manager->BackGroundImg->IsActivatedSelf());
    EXPECT_FALSE(task->cooking());
    EXPECT_TRUE(PlayControlsShown());
}

TEST_F(TriggerObject2Test, EntryActsByLevel) {
    // Exactly one of the three flags is true in each row: entry offers the button, completes the
    // level at once, or starts carrying.
    struct Case {
        int level;
        bool button;
        bool completes;
        bool carrying;
    };
    const Case cases[] = {
        {1, true, false, false}, {2, false, true, false}, {3, false, true, false}, {4, false, false, true},
        {5, true, false, false}, {6, false, false, true}, {9, false, true, false}, {10, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // Each level gets a fresh scene, since activation flags and wall materials changed by one
        // row would spoil the next.
        TearDownScene();
        Task(c.level);
        Start();
        MoveTo(*player, kTask);
        EXPECT_EQ(task->HandBtn->IsActivatedSelf(), c.button);
        EXPECT_EQ(Completed(c.level), c.completes);
        EXPECT_EQ(controller->Trigger, c.carrying);
        EXPECT_EQ(task->L4TriggerPoint3->IsActivatedSelf(), c.level == 4);
        EXPECT_EQ(task->L6TriggerPoint3->IsActivatedSelf(), c.level == 6);
        EXPECT_EQ(task->HandBasket->IsActivatedSelf(), c.level == 6);
        EXPECT_EQ(task->Basket->IsActivatedSelf(), c.level != 6);
        EXPECT_EQ(task->object().child(0)->IsActivatedSelf(), !c.carrying) << "marker";
        if (c.carrying) {
            EXPECT_TRUE(ArrowsOn(c.level, {true, false, true}));
        }
        // Entry opens Level6Wall2 in all the listed levels but leaves Room2WallOutside closed.
        // That second wall opens on an exit, as the next test shows.
        EXPECT_EQ(manager->Level6Wall2->Get<MeshDrawer>()->material(), manager->TransparentWall);
        EXPECT_NE(manager->Room2WallOutside->Get<MeshDrawer>()->material(), manager->TransparentWall);
    }
}

TEST_F(TriggerObject2Test, AnyBodyLeavingHidesTheButtonAndOpensTheWalls) {
    Task(5);
    // The ball stands in the volume from the start, so its only later event is leaving. The
    // player, who brought up the button, stays inside, and the button goes off all the same.
    SceneObject& ball = Body("Ball", kTask, "ball");
    Start();
    MoveTo(*player, kTask);
    ASSERT_TRUE(task->HandBtn->IsActivatedSelf());
    MoveTo(ball, kAway);
    EXPECT_FALSE(task->HandBtn->IsActivatedSelf());
    EXPECT_EQ(manager->Room2WallOutside->Get<MeshDrawer>()->material(), manager->TransparentWall);
    EXPECT_TRUE(manager->Level6Collider->Get<BoxCollider>()->enabled());
}

TEST_F(TriggerObject2Test, PressingOutsideLevelOneOnlyClicks) {
    Task(5);
    WithSounds();
    Start();
    // The manager's sequence gets 0.6 s, and the controls are then asserted to be on, so the check
    // after the press compares with a known state.
    manager->StartSequence(manager->AfterStory());
    host->RunFor(0.6);
    ASSERT_TRUE(PlayControlsShown());
    task->Task2();
    // One second is longer than the 0.5 s wait before cooking in level 1, so a counter that began
    // late would still be caught.
    host->RunFor(1.0);
    EXPECT_FALSE(manager->BackGroundImg->IsActivatedSelf());
    EXPECT_FALSE(task->cooking());
    EXPECT_TRUE(PlayControlsShown());
    EXPECT_EQ(Played("Click"), 1);
    EXPECT_EQ(Played("CookingTimer"), 0);
    EXPECT_EQ(Played("TaskDone"), 0);
}

} // namespace
