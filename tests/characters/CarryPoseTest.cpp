/*
 * Gives the player a CarryPose with two loads, then checks over real frames how the arms are
 * turned and when a load shows. Tests switch the parcel on and off themselves, while the handed
 * load appears and disappears by the level, the controller's Trigger and the body being walked.
 * The grip has to win over the running clip, yet give way to a punch.
 */
#include "CharacterWorld.h"

#include <cmath>

#include "player/CarryPose.h"

// The father's arms on what he carries, over the clips and his blows, and what the carrying flag shows.
namespace {

class Carrying : public CharacterWorld {
protected:
    void SetUp() override {
        pose = player->Add<CarryPose>();
        pose->walking = controller;
        parcel = &rt().CreateObject("Parcel", player->FindChild("Figure"));
        parcel->SetActivated(false);
        handed = &rt().CreateObject("Handed", player->FindChild("Figure"));
        handed->SetActivated(false);
        pose->loads.push_back({parcel, CarryPose::Grip::BothHands, false, 0});
        // The last two values tie this load to the Trigger flag and to level 5.
        pose->loads.push_back({handed, CarryPose::Grip::LeftHand, true, 5});
    }
    Quat Arm(const char* name) const { return player->FindChild(name)->transform().localRotation(); }
    // The arm is turned so, give or take half a degree.
    static bool Near(const Quat& arm, const Vec3& turn) {
        // The dot product of two unit quaternions is the cosine of half the angle between them, so
        // half a degree is tested as 0.25. The absolute value is needed because a quaternion and
        // its negative are the same rotation.
        return std::abs(glm::dot(arm, math::FromEuler(turn))) > std::cos(glm::radians(0.25f));
    }

    CarryPose* pose = nullptr;
    SceneObject* parcel = nullptr;
    SceneObject* handed = nullptr;
};

TEST_F(Carrying, BothArmsHoldTheLoadOverTheRunningClipAndLetGoWhenItIsGone) {
    controller->AxisY = 1.0f; // running: the clip swings both arms
    host->RunFor(0.5);
    // Shows that the clip alone does not give this pose, so the checks below can only pass through
    // the load.
    EXPECT_FALSE(Near(Arm("Figure/ArmL"), CarryPose::ArmTurn(CarryPose::Grip::BothHands, true)));
    parcel->SetActivated(true);
    // Every frame is checked, since a clip that showed through for a single frame would be missed
    // by one look at the end.
    for (int frame = 0; frame < 40; ++frame) {
        host->RunFrame();
        ASSERT_TRUE(Near(Arm("Figure/ArmL"), CarryPose::ArmTurn(CarryPose::Grip::BothHands, true))) << frame;
        ASSERT_TRUE(Near(Arm("Figure/ArmR"), CarryPose::ArmTurn(CarryPose::Grip::BothHands, false))) << frame;
    }
    EXPECT_EQ(Clip(*player), "Runing");
    parcel->SetActivated(false);
    host->RunFor(0.3);
    EXPECT_FALSE(Near(Arm("Figure/ArmR"), CarryPose::ArmTurn(CarryPose::Grip::BothHands, false)));
}

TEST_F(Carrying, ABlowTakesTheHandOffTheLoadForItsMomentOnly) {
    parcel->SetActivated(true);
    host->RunFor(0.2);
    ASSERT_TRUE(strike->Punch());
    host->RunFor(0.15);
    EXPECT_FALSE(Near(Arm("Figure/ArmR"), CarryPose::ArmTurn(CarryPose::Grip::BothHands, false)))
        << "the punch does not show";
    host->RunFor(2.0);
    EXPECT_TRUE(Near(Arm("Figure/ArmR"), CarryPose::ArmTurn(CarryPose::Grip::BothHands, false)));
}

TEST_F(Carrying, WhatTheFlagHandsOverShowsOnlyInItsLevelOnTheBodyThatWalks) {
    struct Case {
        int level;
        bool flag;
        bool walksThisBody;
        bool shown;
    };
    SceneObject& other = rt().CreateObject("MomPlayer");
    // The second row meets all three conditions, and each other row breaks just one: the flag, the
    // level or the body. The rows after it also require the load to be hidden again.
    for (const Case c : {Case{5, false, true, false}, Case{5, true, true, true}, Case{4, true, true, false},
                         Case{5, true, false, false}}) {
        levels->CurrentLevel = c.level;
        controller->Trigger = c.flag;
        controller->Mom = c.walksThisBody ? player : &other;
        // Both fields name the same body, so the result does not depend on which of the two is in
        // use.
        controller->Dad = controller->Mom;
        host->RunFrame();
        host->RunFrame();
        EXPECT_EQ(handed->IsActive(), c.shown) << "level " << c.level << " flag " << c.flag;
        if (c.shown) {
            EXPECT_TRUE(Near(Arm("Figure/ArmL"), CarryPose::ArmTurn(CarryPose::Grip::LeftHand, true)));
        }
    }
}

} // namespace
