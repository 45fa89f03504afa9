/*
 * Checks the last task point of a level, where either entering or pressing the button finishes the
 * level, depending on its number. Point builds the level and the point's references, and the test
 * then calls Start and moves the player in or calls Task3 directly.
 */
#include <gtest/gtest.h>

#include "objectives/TriggerObject3.h"
#include "support/ObjectiveWorld.h"

namespace {

const Vec3 kPoint{0.0f, 0.0f, 0.0f};
const Vec3 kAway{30.0f, 0.0f, 0.0f};

class TriggerObject3Test : public ObjectiveWorld {
protected:
    // HandBowl and HandBasket start on while the bowls and Basket start off, so putting something
    // down shows as a change on both sides.
    TriggerObject3& Point(int level) {
        Build(level);
        point = Volume("TaskPoint", kPoint, Vec3(3.0f), &Root(level)).Add<TriggerObject3>();
        point->HandBtn = &Thing("HandBtn");
        point->DBowl = &Thing("DBowl");
        point->GBowl = &Thing("GBowl");
        point->BBowl = &Thing("BBowl");
        point->HandBowl = &Thing("HandBowl", true);
        point->Basket = &Thing("Basket");
        point->HandBasket = &Thing("HandBasket", true);
        player = &Body("Parent", kAway);
        return *point;
    }
    TriggerObject3* point = nullptr;
    SceneObject* player = nullptr;
};

TEST_F(TriggerObject3Test, LevelsFourAndSixCompleteOnEntryWithoutTheButton) {
    for (const int level : {4, 6}) {
        SCOPED_TRACE("level " + std::to_string(level));
        TearDownScene();
        Point(level);
        Start();
        MoveTo(*player, kPoint);
        EXPECT_TRUE(Completed(level));
        EXPECT_FALSE(point->HandBtn->IsActivatedSelf());
        EXPECT_TRUE(point->HandBasket->IsActivatedSelf()) << "the press steps did not run";
    }
}

TEST_F(TriggerObject3Test, LevelOneServesTheThreeBowlsAndCompletes) {
    Point(1);
    Start();
    MoveTo(*player, kPoint);
    ASSERT_TRUE(point->HandBtn->IsActivatedSelf());
    EXPECT_FALSE(Completed(1));
    point->Task3();
    for (const Ref<SceneObject>* bowl : {&point->DBowl, &point->GBowl, &point->BBowl}) {
        EXPECT_TRUE((*bowl)->IsActivatedSelf()) << (*bowl)->name();
    }
    EXPECT_FALSE(point->HandBowl->IsActivatedSelf());
    EXPECT_TRUE(Completed(1));
}

TEST_F(TriggerObject3Test, PressedSomeOtherWayLevelFourWaitsTwoSecondsAndLevelSixSetsTheBasketDown) {
    Point(4);
    Start();
    // Pressing without entering is deliberate: in levels 4 and 6 entry alone completes the level
    // and would hide what the press does.
    point->Task3();
    // Completion is due 2 s after the press, so 1.9 s must not show it and 2.1 s must.
    host->RunFor(1.9);
    EXPECT_FALSE(Completed(4));
    host->RunFor(0.2);
    EXPECT_TRUE(Completed(4));
    EXPECT_TRUE(controller->Trigger);
    EXPECT_FALSE(point->object().child(0)->IsActivatedSelf());

    TearDownScene();
    // After the teardown, point and player still refer to the old scene. Point(6) replaces both
    // before they are used again.
    Point(6);
    Start();
    point->Task3();
    EXPECT_FALSE(point->HandBasket->IsActivatedSelf());
    EXPECT_TRUE(point->Basket->IsActivatedSelf());
    EXPECT_TRUE(Completed(6));
}

TEST_F(TriggerObject3Test, OtherLevelsOfferTheButtonAndItsPressCompletesNothing) {
    Point(5);
    WithSounds();
    SceneObject& ball = Body("Ball", kPoint, "ball");
    Start();
    MoveTo(*player, kPoint);
    ASSERT_TRUE(point->HandBtn->IsActivatedSelf());
    point->Task3();
    // Three seconds outlasts the 2 s wait of level 4, so a delayed completion would show up here
    // too.
    host->RunFor(3.0);
    EXPECT_FALSE(Completed(5));
    EXPECT_EQ(Played("Click"), 1) << "only the two sounds";
    EXPECT_EQ(Played("TaskDone"), 1);
    // The player has not left, so the button is hidden by the ball's exit alone.
    MoveTo(ball, kAway);
    EXPECT_FALSE(point->HandBtn->IsActivatedSelf()) << "any body leaving hides a showing button";
}

} // namespace
