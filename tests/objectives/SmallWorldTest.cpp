/*
 * Runs small prop and trigger scripts in a simulated world and reads back what they leave behind.
 * A test first builds its objects and fills in the references a script needs, then lets the world
 * begin, and only then causes something: a body is moved in or out of a volume, a method is
 * called, or time is advanced. Results are taken from activation flags, playing clips, material
 * offsets, sounds and the log. Delays are checked by stopping just before and just after the
 * moment a change is due.
 */
#include <gtest/gtest.h>

#include <functional>

#include "objectives/AnimatorDisable.h"
#include "objectives/CoinsDetect.h"
#include "objectives/DoorOpen.h"
#include "objectives/Level3ObjOff.h"
#include "objectives/MagicScript.h"
#include "objectives/Rotater.h"
#include "objectives/ScrollTexture.h"
#include "objectives/Test.h"
#include "objectives/UVScroller_C.h"
#include "objectives/moveObstacle.h"
#include "platform/Time.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/ParticleEmitter.h"
#include "support/ObjectiveWorld.h"

namespace {

// Thirty units along x is clear of the volumes placed at the origin and at x = 10, so a body
// parked here touches none of them and a later move into one counts as a fresh entry.
const Vec3 kAway{30.0f, 0.0f, 0.0f};

using SmallWorldTest = ObjectiveWorld;

TEST_F(SmallWorldTest, ACoinIsCollectedAtOnceAndRemovedWithItsHolderTwoSecondsLater) {
    SceneObject& holder = Thing("CoinHolder", true);
    SceneObject& ring = Thing("Ring", true, &holder);
    // The coin sits two levels below the holder, with Ring in between, because the script switches
    // off the parent of its parent. With the coin directly under the holder, the wrong object
    // would be reached.
    SceneObject& coin = Volume("Coin", Vec3(0.0f), Vec3(1.0f), &ring);
    ParticleEmitter& sparkle = *coin.Add<ParticleEmitter>();
    CoinsDetect& detect = *coin.Add<CoinsDetect>();
    detect.Coins = &Thing("CoinMesh", true, &coin);
    detect.GlowPoint = &Thing("CoinGlow", true, &ring);
    SceneObject& player = Body("Player", kAway);
    Start();
    MoveTo(player, Vec3(0.0f));
    EXPECT_TRUE(sparkle.IsPlaying());
    EXPECT_FALSE(detect.Coins->IsActivatedSelf());
    EXPECT_FALSE(detect.GlowPoint->IsActivatedSelf());
    // The removal is due 2 s after the entry. At 1.9 s nothing may have changed yet, and the
    // further 0.1 s brings the clock to the delay itself, so the two runs bracket it.
    host->RunFor(1.9);
    EXPECT_TRUE(coin.IsActivatedSelf());
    EXPECT_TRUE(holder.IsActivatedSelf());
    host->RunFor(0.1);
    EXPECT_FALSE(coin.IsActivatedSelf());
    EXPECT_FALSE(holder.IsActivatedSelf());
    EXPECT_TRUE(ring.IsActivatedSelf()) << "the parent in between stays as it is";
}

TEST_F(SmallWorldTest, ACoinEnteredTwiceWithinTwoSecondsIsCollectedTwice) {
    SceneObject& holder = Thing("CoinHolder", true);
    SceneObject& ring = Thing("Ring", true, &holder);
    SceneObject& coin = Volume("Coin", Vec3(0.0f), Vec3(1.0f), &ring);
    coin.Add<CoinsDetect>();
    SceneObject& player = Body("Player", kAway);
    WithSounds();
    Start();
    MoveTo(player, Vec3(0.0f));
    // The player has to leave before a second entry can happen. All three moves fit inside the 2 s
    // before removal, so the coin's volume is still active and the second entry plays the sound
    // again.
    MoveTo(player, kAway);
    MoveTo(player, Vec3(0.0f));
    EXPECT_EQ(Played("Coin"), 2);
    host->RunFor(2.0);
    EXPECT_FALSE(holder.IsActivatedSelf());
}

TEST_F(SmallWorldTest, ACoinWithoutAHolderIsLoggedInsteadOfCrashing) {
    // Created without a parent, the coin has nothing two levels up. The delayed step must still
    // switch off the coin itself and write the log line where it would otherwise reach the holder.
    SceneObject& coin = Volume("LooseCoin", Vec3(0.0f), Vec3(1.0f));
    coin.Add<CoinsDetect>();
    SceneObject& player = Body("Player", kAway);
    Start();
    MoveTo(player, Vec3(0.0f));
    host->RunFor(2.1);
    EXPECT_FALSE(coin.IsActivatedSelf());
    EXPECT_TRUE(Log::Contains("\"LooseCoin\" has no holder two levels up"));
}

TEST_F(SmallWorldTest, ADoorOpensForThePlayerAndClosesBehindThem) {
    SceneObject& door = Thing("Door", true);
    Animation& clips = *door.Add<Animation>();
    // Nothing may play on its own at the start, or the check that the ball leaves the clips idle
    // would fail for an unrelated reason.
    clips.playOnStart = false;
    for (const char* name : {"NewDoorOpen", "NewDoorClose"}) {
        AnimationClip clip(name);
        // A clip of one second is still running when it is queried right after the move that
        // started it.
        clip.SetLength(1.0f);
        clips.AddClip(clip);
    }
    // The volume is a child of the door and carries no clips itself, so the script has to find the
    // Animation on the object above it. The Doorless volume below has no such parent, which is the
    // case that gets logged.
    Volume("DoorVolume", Vec3(0.0f), Vec3(3.0f), &door).Add<DoorOpen>();
    SceneObject& ball = Body("Ball", kAway, "ball");
    SceneObject& player = Body("Player", kAway);
    Start();
    MoveTo(ball, Vec3(0.0f));
    EXPECT_FALSE(clips.IsPlaying());
    MoveTo(player, Vec3(0.0f));
    EXPECT_TRUE(clips.IsPlaying("NewDoorOpen"));
    // The ball is still standing in the volume here, so the closing clip follows the player's exit
    // and not the volume becoming empty.
    MoveTo(player, kAway);
    EXPECT_TRUE(clips.IsPlaying("NewDoorClose"));

    Volume("Doorless", Vec3(10.0f, 0.0f, 0.0f), Vec3(3.0f)).Add<DoorOpen>();
    MoveTo(player, Vec3(10.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Log::Contains("\"Doorless\" has no door animation"));
}

TEST_F(SmallWorldTest, TheMagicEffectAppearsEverySecondAndEachCopyLivesOnePointTwoSeconds) {
    // The template is inactive and keeps its name. Since copies() counts active roots called
    // MagicSpark, the template is left out, and a copy is counted only if the script has switched
    // it on.
    SceneObject& magic = Thing("MagicSpark", false);
    SceneObject& pivot = Thing("Pivot", true);
    pivot.transform().SetPosition(Vec3(1.0f, 2.0f, 3.0f));
    MagicScript& script = *Thing("Magic", true).Add<MagicScript>();
    script.Magic = &magic;
    script.Pivot = &pivot;
    const auto copies = [this] {
        int count = 0;
        for (SceneObject* root : rt().Roots()) {
            count += root->name() == "MagicSpark" && root->IsActive() ? 1 : 0;
        }
        return count;
    };
    // The first copy is due at 1 s: 0.95 s must show none and 1.05 s must show one.
    host->RunFor(0.95);
    EXPECT_EQ(copies(), 0);
    host->RunFor(0.1);
    EXPECT_EQ(copies(), 1);
    host->RunFor(1.0); // 2.05 s: the first (until 2.2 s) and the second
    EXPECT_EQ(copies(), 2);
    // The first copy lived from 1.0 s to 2.2 s and is gone. The second, from 2.0 s to 3.2 s,
    // remains, and a third is not due before 3.0 s.
    host->RunFor(0.25); // 2.3 s
    EXPECT_EQ(copies(), 1);
    // The count just above proved that one copy is live, so the position check inside this loop is
    // reached and cannot pass by being skipped.
    for (SceneObject* root : rt().Roots()) {
        if (root->name() == "MagicSpark" && root->IsActive()) {
            EXPECT_EQ(root->transform().position(), Vec3(1.0f, 2.0f, 3.0f));
        }
    }
}

TEST_F(SmallWorldTest, LevelObjectsComeOnOnceThePlayerIsPutAwayAndStayOn) {
    SceneObject& objects = Thing("LevelObjects", true);
    SceneObject& player = Thing("Dad", true);
    Level3ObjOff& off = *Thing("Level3ObjOff", true).Add<Level3ObjOff>();
    off.LevelObjects = &objects;
    off.Player = &player;
    Start();
    EXPECT_FALSE(objects.IsActivatedSelf());
    player.SetActivated(false);
    host->RunFrame();
    EXPECT_TRUE(objects.IsActivatedSelf());
    // Bringing the player back tells a one-way switch from a mirror: a script that copied the
    // player's state each frame would hide the objects again within these three frames.
    player.SetActivated(true);
    host->RunFrames(3);
    EXPECT_TRUE(objects.IsActivatedSelf());
}

TEST_F(SmallWorldTest, TheSpareHandPointHidesItsButtonOnEntriesAfterThePress) {
    SceneObject& point = Volume("SparePoint", Vec3(0.0f), Vec3(3.0f));
    // The spare point class is called Test, as the fixture's base is: name it from the global scope.
    ::Test& spare = *point.Add<::Test>();
    spare.Handbtn = &Thing("Handbtn");
    SceneObject& player = Body("Player", kAway);
    Start();
    MoveTo(player, Vec3(0.0f));
    EXPECT_TRUE(spare.Handbtn->IsActivatedSelf());
    // The press does not hide the button by itself. It changes what the next entry does, so the
    // button stays up through the exit and goes off only when the player comes in again.
    spare.HandPressed();
    MoveTo(player, kAway);
    EXPECT_TRUE(spare.Handbtn->IsActivatedSelf()) << "leaving never hides it";
    MoveTo(player, Vec3(0.0f));
    EXPECT_FALSE(spare.Handbtn->IsActivatedSelf());
}

TEST_F(SmallWorldTest, TurningAndScrollingPropsFollowScaledTimeAndStandStillWhilePaused) {
    SceneObject& obstacle = Thing("Obstacle", true);
    obstacle.Add<moveObstacle>();
    SceneObject& fan = Thing("Fan", true);
    fan.Add<Rotater>();
    SceneObject& sign = Thing("Sign", true);
    sign.Add<MeshDrawer>()->SetMaterial(Material::Make("Sign"));
    UVScroller_C& uv = *sign.Add<UVScroller_C>();
    uv.scrollSpeed = 2.0f;
    uv.MainoffsetX = 0.25f;
    uv.MainoffsetY = -1.0f;
    uv.UseCustomTex = true;
    uv.CustomTexName = "_DetailTex";
    SceneObject& river = Thing("River", true);
    river.Add<MeshDrawer>()->SetMaterial(Material::Make("River"));
    river.Add<ScrollTexture>();
    // Both references are taken before any frame runs and are read to the end of the test, so the
    // scripts must move the offsets of the materials the drawers already hold.
    const Material& signLook = *sign.Get<MeshDrawer>()->material();
    const Material& riverLook = *river.Get<MeshDrawer>()->material();

    host->RunFor(1.0);
    // Expected values come from the clock's own reading, because the frames need not add up to
    // exactly one second. At t = 1 the turns are 5 and 20, the sign's offset is 0.25 * 2 = 0.5 and
    // -1 * 2 = -2, and the river's is 0.5 on both axes.
    const float t = static_cast<float>(Time::SinceStart());
    EXPECT_NEAR(obstacle.transform().euler().y, 5.0f * t, 0.1f);
    EXPECT_NEAR(fan.transform().euler().y, 20.0f * t, 0.4f);
    EXPECT_NEAR(signLook.GetTextureOffset("_DetailTex").x, 0.25f * 2.0f * t, 1e-3f);
    EXPECT_NEAR(signLook.GetTextureOffset("_DetailTex").y, -1.0f * 2.0f * t, 1e-3f);
    EXPECT_EQ(signLook.baseTextureOffset(), Vec2(0.0f)) << "only the named texture scrolls";
    EXPECT_NEAR(riverLook.baseTextureOffset().x, 0.5f * t, 1e-3f);
    EXPECT_NEAR(riverLook.baseTextureOffset().y, 0.5f * t, 1e-3f);

    const float obstacleTurn = obstacle.transform().euler().y;
    const float fanTurn = fan.transform().euler().y;
    const Vec2 signOffset = signLook.GetTextureOffset("_DetailTex");
    const Vec2 riverOffset = riverLook.baseTextureOffset();
    // With the scale at zero a frame advances scaled time by nothing, so the checks below ask for
    // exact equality where the moving case needed a tolerance.
    Time::SetScale(0.0f);
    host->RunFor(1.0);
    EXPECT_EQ(obstacle.transform().euler().y, obstacleTurn);
    EXPECT_EQ(fan.transform().euler().y, fanTurn);
    EXPECT_EQ(signLook.GetTextureOffset("_DetailTex"), signOffset);
    EXPECT_EQ(riverLook.baseTextureOffset(), riverOffset);
    // The scale is set through a static call and not on an object of this test, so it is put back
    // to 1 before the test ends.
    Time::SetScale(1.0f);
}

TEST_F(SmallWorldTest, AnimationDisableSwitchesOffTheAnimatorOnItsObject) {
    SceneObject& prop = Thing("Prop", true);
    prop.Add<Animation>();
    Animator& animator = *prop.Add<Animator>();
    // The method acts at once, with no Start and no frame. The object carries an Animation as
    // well, so the script has to pick out the Animator.
    prop.Add<AnimatorDisable>()->AnimationDisable();
    EXPECT_FALSE(animator.enabled());
}

} // namespace
