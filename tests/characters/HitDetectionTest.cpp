/*
 * Checks what contacts and distances set off: the grounded flag, the failure after touching the
 * teacher, the pursuer's place beside the father and the volume that hides props. Most tests move
 * an object with Place and then run frames, because the physics step has to see the new position
 * before a touch or a parting is reported. The outcome is read from the controller, the pursuer,
 * the active scene or the volume's list. Times are measured on the game clock, which has already
 * advanced by the one frame the street is opened with.
 */
#include "CharacterWorld.h"

#include <algorithm>
#include <cmath>

#include "characters/FollowPlayer.h"
#include "characters/collision.h"
#include "flow/FailReason.h"
#include "platform/Settings.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshDrawer.h"

namespace {

class HitDetection : public CharacterWorld {
protected:
    // A kinematic box with a look: what the scene tags "Teacher" or "Ignore".
    SceneObject& Prop(const std::string& name, const std::string& tag, const Vec3& at, int colliders = 1) {
        SceneObject& prop = rt().CreateObject(name);
        prop.SetTag(tag);
        Place(prop, at);
        // Kinematic, so the prop stays where Place puts it instead of falling or being pushed
        // away.
        prop.Add<RigidBody>()->SetKinematic(true);
        for (int i = 0; i < colliders; ++i) {
            BoxCollider& box = *prop.Add<BoxCollider>();
            // Each further box is 0.2 larger around the same centre: two colliders measure 0.6 and
            // 0.8, so one prop can touch a volume with more than one shape.
            box.SetSize(Vec3(0.6f + 0.2f * static_cast<float>(i)));
            // Half a metre up, the 0.6 box spans heights 0.2 to 0.8 and stays clear of the ground,
            // whose top is at 0.
            box.SetCenter(Vec3(0, 0.5f, 0));
        }
        prop.Add<MeshDrawer>();
        return prop;
    }
    static bool Shown(const SceneObject& prop) { return prop.Get<MeshDrawer>()->enabled(); }
};

TEST_F(HitDetection, GroundContactsKeepTheGroundedFlag) {
    host->RunFor(0.3);
    EXPECT_TRUE(controller->IsGrounded);
    Place(*player, Vec3(0, 4, 0));
    // Long enough for the old ground contact to end, too short to fall four metres.
    host->RunFor(0.1);
    EXPECT_FALSE(controller->IsGrounded);
    ASSERT_TRUE(RunUntil([&] { return controller->IsGrounded; }, 2.0)) << "never landed";
    EXPECT_LT(player->transform().position().y, 0.1f);
}

TEST_F(HitDetection, TouchingTheTeacherFailsTheLevelTwoSecondsLater) {
    host->RunFor(0.3);
    SceneObject& teacher = Prop("Teacher", "Teacher", Vec3(3, 0, 0));
    host->RunFor(0.2);
    EXPECT_EQ(Scene(), "Street");
    Place(teacher, Vec3(0.6f, 0, 0)); // into the player's side
    ASSERT_TRUE(RunUntil([&] { return Scene() != "Street"; }, 2.2));
    EXPECT_EQ(Scene(), "levelFailed");
    // The touch comes after 0.3 + 0.2 = 0.5 s, so the failed screen is due at about 2.5 s.
    EXPECT_NEAR(Now(), 0.5 + 2.0, 0.1);
    // The failed screen says why.
    EXPECT_EQ(Settings::ReadInt(flow::kFailReasonKey), static_cast<int>(FailReason::TouchedTeacher));
}

TEST_F(HitDetection, EveryNewTouchOfTheTeacherStartsTheFailureAgainAndTheFirstDecides) {
    host->RunFor(0.3);
    SceneObject& teacher = Prop("Teacher", "Teacher", Vec3(0.6f, 0, 0));
    host->RunFor(0.5);
    Place(teacher, Vec3(3, 0, 0));
    host->RunFor(0.5);
    Place(teacher, Vec3(0.6f, 0, 0)); // a second touch 1 s after the first
    const double first = 0.3;
    ASSERT_TRUE(RunUntil([&] { return Scene() != "Street"; }, 3.0));
    EXPECT_EQ(Scene(), "levelFailed");
    // The touches come at about 0.3 and 1.3 s. The first one puts the scene change at 2.3 s; if
    // the second restarted the wait it would come at 3.3 s, far outside the tolerance.
    EXPECT_NEAR(Now(), first + 2.0, 0.1);
}

// Height is left out, so figures whose origins lie at different levels still compare by their
// distance on the ground.
float FlatDistance(const SceneObject& a, const SceneObject& b) {
    const Vec3 d = a.transform().position() - b.transform().position();
    return glm::length(Vec2(d.x, d.z));
}

TEST_F(HitDetection, PursuerChoosesItsClipFromLastFramesDistanceAndStandsBesideTheFather) {
    SceneObject& pursuer = rt().CreateObject("Pursuer");
    Place(pursuer, Vec3(0, 0, -12));
    pursuer.transform().SetLocalScale(Vec3(0.7f));
    FollowPlayer& follow = scenes::BuildPursuer(rt(), pursuer, *player);
    host->RunFrame();
    // Twelve metres off, but its first frame reads the distance 0 of "the frame before".
    EXPECT_TRUE(follow.isAlive);
    EXPECT_EQ(Clip(pursuer), "Idle");
    EXPECT_GT(follow.dist, 10.0f);
    host->RunFrame();
    EXPECT_EQ(Clip(pursuer), "Walk_Forward");
    ASSERT_TRUE(RunUntil([&] { return follow.dist < FollowPlayer::kStandWithin; }, 10.0))
        << "never came near";
    // Still walking in the frame it came within reach; the next frame stands.
    EXPECT_EQ(Clip(pursuer), "Walk_Forward");
    host->RunFrame();
    EXPECT_EQ(Clip(pursuer), "Idle");
    host->RunFor(2.0);
    EXPECT_EQ(Clip(pursuer), "Idle");
    // A gap clear of his body, and beside him rather than behind, where the follow camera looks from.
    const float apart = FlatDistance(pursuer, *player);
    EXPECT_NEAR(apart, follow.Apart(*player), 0.15f);
    // 0.3 + 0.21 = 0.51 is the distance below which the next test calls the pursuer inside the
    // father, 0.21 being 0.3 times its scale of 0.7. Here it must keep another half metre.
    EXPECT_GT(apart, 0.3f + 0.21f + 0.5f);
    const Vec3 offset = pursuer.transform().position() - player->transform().position();
    // Positive behind the father, negative in front of him. A pursuer in front therefore passes
    // the check below; one behind must be more than twice as far to the side as to the rear.
    const float behind = -glm::dot(offset, player->transform().forward());
    const float aside = std::abs(glm::dot(offset, player->transform().right()));
    EXPECT_GT(aside, 2.0f * behind) << "stands in the camera's line behind him";
}

TEST_F(HitDetection, PursuerStepsOutOfAFatherWhoAppearsWhereItStands) {
    // The cut scene's father is shown where the child happens to stand, the player's hidden meanwhile;
    // then the player's figure comes back on the child's new place.
    SceneObject& pursuer = rt().CreateObject("Pursuer");
    Place(pursuer, Vec3(0, 0, -3));
    pursuer.transform().SetLocalScale(Vec3(0.7f));
    FollowPlayer& follow = scenes::BuildPursuer(rt(), pursuer, *player);
    SceneObject& standIn = rt().CreateObject("Father");
    standIn.SetActivated(false);
    follow.StandIn = &standIn;
    host->RunFor(3.0);
    ASSERT_LT(follow.dist, FollowPlayer::kStandWithin);

    Place(standIn, pursuer.transform().position() + Vec3(0.1f, 0, 0));
    standIn.SetActivated(true);
    // Both switches happen between two frames, so the pursuer doesn't see two active fathers or
    // none.
    player->SetActivated(false);
    float closest = 1e9f;
    for (int frame = 0; frame < 180; ++frame) {
        host->RunFrame();
        // The smallest distance over all 180 frames (3 s) counts, the first included, so the
        // pursuer has to be clear of him by the end of the very frame in which he appears.
        closest = std::min(closest, FlatDistance(pursuer, standIn));
    }
    EXPECT_GT(closest, 0.3f + 0.21f) << "stood inside the cut scene's father";
    EXPECT_NEAR(FlatDistance(pursuer, standIn), follow.Apart(standIn), 0.15f);

    Place(*player, pursuer.transform().position());
    player->SetActivated(true);
    standIn.SetActivated(false);
    closest = 1e9f;
    for (int frame = 0; frame < 180; ++frame) {
        host->RunFrame();
        closest = std::min(closest, FlatDistance(pursuer, *player));
    }
    EXPECT_GT(closest, 0.3f + 0.21f) << "stood inside the player's father";
}

// Adds one sensor volume with the hiding behaviour to the street, for props to be moved into and
// out of.
class HidingVolume : public HitDetection {
protected:
    void SetUp() override {
        SceneObject& volume = rt().CreateObject("Arcade");
        Place(volume, Vec3(10, 1, 0));
        BoxCollider& box = *volume.Add<BoxCollider>();
        // A sensor reports what enters and leaves without pushing it. Centred on (10, 1, 0) with
        // size 4 x 2 x 4, it covers x 8 to 12 and z -2 to 2, so props at x = 20 are outside.
        box.SetSensor(true);
        box.SetSize(Vec3(4, 2, 4));
        hider = volume.Add<collision>();
    }
    collision* hider = nullptr;
};

TEST_F(HidingVolume, ArmsAfterFourSecondsAndHidesOnlyWhatComesInAfterwards) {
    SceneObject& early = Prop("Early", "Ignore", Vec3(10, 0, 0));
    SceneObject& plain = Prop("Plain", "Untagged", Vec3(20, 0, 0));
    ASSERT_TRUE(RunUntil([&] { return hider->armed(); }, 5.0));
    EXPECT_NEAR(Now(), 4.0, 0.05);
    EXPECT_TRUE(Shown(early)); // inside when armed: left as it is
    Place(plain, Vec3(10, 0, 1));
    host->RunFor(0.2);
    EXPECT_TRUE(Shown(plain)); // not tagged "Ignore"
    // Going out and coming back makes a new entry, now that the volume is armed; the first one
    // came too early to count.
    Place(early, Vec3(20, 0, 5));
    host->RunFor(0.2);
    Place(early, Vec3(10, 0, -1));
    host->RunFor(0.2);
    EXPECT_FALSE(Shown(early));
    ASSERT_EQ(hider->iList.size(), 1u);
    Place(early, Vec3(20, 0, 5));
    host->RunFor(0.2);
    EXPECT_TRUE(Shown(early));
    EXPECT_TRUE(hider->iList.empty());
}

TEST_F(HidingVolume, LeavingBeforeItIsArmedChangesNothing) {
    SceneObject& prop = Prop("Prop", "Ignore", Vec3(10, 0, 0));
    host->RunFor(1.0);
    prop.Get<MeshDrawer>()->SetEnabled(false); // hidden by something else
    Place(prop, Vec3(20, 0, 0));
    // Half a second is still before the arming at four seconds. A leave that counted would switch
    // the drawer on again, against whatever had hidden it.
    host->RunFor(0.5);
    EXPECT_FALSE(Shown(prop));
    EXPECT_TRUE(hider->iList.empty());
}

TEST_F(HidingVolume, AnObjectEnteringTwiceWithoutLeavingIsHiddenAndListedOnce) {
    // Two colliders, so the volume gets an entry for each while the prop as a whole comes in once.
    SceneObject& prop = Prop("Crate", "Ignore", Vec3(20, 0, 0), 2);
    // Past the arming at four seconds, so the entry that follows counts.
    host->RunFor(4.2);
    Place(prop, Vec3(10, 0, 0));
    host->RunFor(0.2);
    EXPECT_FALSE(Shown(prop));
    EXPECT_EQ(hider->iList.size(), 1u);
}

TEST_F(HidingVolume, AHiddenObjectDestroyedInsideIsNeverTouchedAgain) {
    SceneObject& doomed = Prop("Doomed", "Ignore", Vec3(20, 0, 0));
    SceneObject& other = Prop("Other", "Ignore", Vec3(20, 0, 3));
    host->RunFor(4.2);
    Place(doomed, Vec3(10, 0, 0));
    host->RunFor(0.2);
    ASSERT_EQ(hider->iList.size(), 1u);
    // Destroyed without leaving first, so its entry is still in the list when the object is gone.
    rt().DestroyNow(doomed);
    EXPECT_FALSE(hider->iList.front()); // a stale entry reads as null
    Place(other, Vec3(10, 0, 1));
    host->RunFor(0.2);
    Place(other, Vec3(20, 0, 3));
    host->RunFor(0.2);
    EXPECT_TRUE(Shown(other));
    EXPECT_TRUE(hider->iList.empty()); // the stale entry went with the next report
}

} // namespace
