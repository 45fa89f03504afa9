/*
 * Checks the trigger scripts that open house walls by giving them a shared see-through material
 * and switching off their colliders. The fixture builds the walls and hangs them on the level
 * manager, which is where most of the scripts find them. A test calls House, adds its volume,
 * calls Start and then moves the player or a ball through it. The ball shows which scripts react
 * to the player alone, and the walls' material, collider and renderer show the outcome.
 */
#include <gtest/gtest.h>

#include <functional>

#include "objectives/TransWall.h"
#include "objectives/TransparentOn.h"
#include "objectives/TransparentWall.h"
#include "objectives/TransparentWall2.h"
#include "objectives/TransparentWall3.h"
#include "objectives/TransparentWall4.h"
#include "objectives/TransparentWallLevel6.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "support/ObjectiveWorld.h"

namespace {

const Vec3 kVolume{0.0f, 0.0f, 0.0f};
const Vec3 kAway{30.0f, 0.0f, 0.0f};

class TransparentWallTest : public ObjectiveWorld {
public:
    // The cases' checks read the walls.
    using ObjectiveWorld::manager;

    // The house walls of the level manager, each with its renderer and a mesh collider, far from the volume.
    void House(int level) {
        // Build comes first because the lines after it write into manager. Start is left to the
        // caller, who still has to add the volume under test.
        Build(level);
        manager->TransparentWall = Material::Make("TransparentWall");
        const auto plaster = Material::Make("Plaster");
        const auto room3 = Material::Make("Room3Wall");
        // The array holds pointers to the manager's own references, so the assignment at the end
        // of the loop fills in those fields and not copies.
        Ref<SceneObject>* walls[] = {&manager->Wall1,           &manager->Room1WallOutside,
                                     &manager->Room1WallInside, &manager->Room2WallOutside,
                                     &manager->RoomWall3,       &manager->Level6Wall2};
        float x = 50.0f;
        for (Ref<SceneObject>* wall : walls) {
            SceneObject& o = Thing("Wall", false);
            // The step is added before the value is used: the first wall stands at x = 60 and the
            // sixth at x = 110.
            o.transform().SetPosition(Vec3(x += 10.0f, 0.0f, 50.0f));
            // RoomWall3 gets a look of its own so that restoring its saved material can be told
            // from falling back to the plaster of the other five.
            o.Add<MeshDrawer>()->SetMaterial(wall == &manager->RoomWall3 ? room3 : plaster);
            // One triangle is enough, since the tests ask only whether the collider is enabled.
            o.Add<MeshCollider>()->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
            o.SetActivated(true);
            *wall = &o;
        }
        player = &Body("Player", kAway);
        ball = &Body("Ball", kAway, "ball");
    }
    // Compares the material the wall holds with the manager's own, so another material of the same
    // name is not meant to pass.
    bool SeeThrough(const Ref<SceneObject>& wall) {
        return wall->Get<MeshDrawer>()->material() == manager->TransparentWall;
    }
    bool Solid(const Ref<SceneObject>& wall) { return wall->Get<MeshCollider>()->enabled(); }
    bool Drawn(const Ref<SceneObject>& wall) { return wall->Get<MeshDrawer>()->enabled(); }

    SceneObject* player = nullptr;
    SceneObject* ball = nullptr;
};

TEST_F(TransparentWallTest, ItsOwnWallTurnsSeeThroughOnEntryAndTakesTheDefaultLookOnExit) {
    House(1);
    // A wall with a solid box of its own and a larger trigger sphere around it as its volume.
    SceneObject& wall = Thing("OwnWall", false);
    wall.Add<MeshDrawer>()->SetMaterial(Material::Make("Its own look"));
    wall.Add<BoxCollider>()->SetSize(Vec3(0.5f, 3.0f, 4.0f));
    SphereCollider& volume = *wall.Add<SphereCollider>();
    // The sensor reaches 3 units while the solid box is only 0.5 thick along x. The player's stop
    // at x = 2 is therefore inside the sphere and beside the box, and the entry comes from the
    // sensor.
    volume.SetRadius(3.0f);
    volume.SetSensor(true);
    wall.Add<TransparentWall>();
    wall.SetActivated(true);
    Start();
    MoveTo(*ball, Vec3(0.0f, 0.0f, 2.0f));
    EXPECT_EQ(wall.Get<MeshDrawer>()->material()->name, "Its own look") << "a ball does not open it";
    MoveTo(*player, Vec3(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(wall.Get<MeshDrawer>()->material(), manager->TransparentWall);
    // Only the solid box may go off. The sphere has to keep working, because the exit that brings
    // back the default look is noticed through it.
    EXPECT_FALSE(wall.Get<BoxCollider>()->enabled()) << "its own box is off";
    MoveTo(*player, kAway);
    EXPECT_EQ(wall.Get<MeshDrawer>()->material(), manager->DefaultWall);
    EXPECT_EQ(manager->DefaultWall->name, "Plaster") << "Wall1's look, not the wall's own";
}

TEST_F(TransparentWallTest, EachVolumeSwapsItsWalls) {
    // One row per script and level. The lambdas capture nothing and get the volume or the fixture
    // passed in, so the table can be built before any scene exists.
    struct Case {
        const char* name;
        int level;
        // When set, the player never enters at all, and the ball alone has to cause everything
        // that check looks for.
        bool anyBody; // a ball sets it off too
        std::function<void(SceneObject&)> add;
        std::function<void(TransparentWallTest&)> check;
        // False means that the volume is used up by the entry, either by its object going inactive
        // or by its box being disabled.
        bool volumeStays; // its object and box after the entry
    };
    const Case cases[] = {
        {"TransparentWall2", 1, false, [](SceneObject& o) { o.Add<TransparentWall2>(); },
         [](TransparentWallTest& t) {
             EXPECT_TRUE(t.SeeThrough(t.manager->Room1WallOutside));
             EXPECT_TRUE(t.SeeThrough(t.manager->Room1WallInside));
             EXPECT_FALSE(t.Solid(t.manager->Room1WallOutside));
             EXPECT_FALSE(t.Solid(t.manager->Room1WallInside));
         },
         false},
        {"TransparentWall3 in level 6", 6, false, [](SceneObject& o) { o.Add<TransparentWall3>(); },
         [](TransparentWallTest& t) {
             EXPECT_TRUE(t.SeeThrough(t.manager->Room1WallOutside));
             // Two walls are treated differently here: the outer wall of room 2 stops being drawn,
             // while that of room 1 stays drawn with the see-through material and loses its
             // collider.
             EXPECT_FALSE(t.Drawn(t.manager->Room2WallOutside));
             EXPECT_FALSE(t.Solid(t.manager->Room1WallOutside));
         },
         false},
        {"TransparentWall3 in level 4", 4, false, [](SceneObject& o) { o.Add<TransparentWall3>(); },
         [](TransparentWallTest& t) {
             // The same script in level 4 must leave the walls alone. The volume is not used up
             // either, which is why this is the one row whose last value is true.
             EXPECT_FALSE(t.SeeThrough(t.manager->Room1WallOutside));
             EXPECT_TRUE(t.Drawn(t.manager->Room2WallOutside));
             EXPECT_TRUE(t.Solid(t.manager->Room1WallOutside));
         },
         true},
        {"TransparentWall4", 1, false, [](SceneObject& o) { o.Add<TransparentWall4>(); },
         [](TransparentWallTest& t) {
             EXPECT_TRUE(t.SeeThrough(t.manager->RoomWall3));
             EXPECT_FALSE(t.Solid(t.manager->RoomWall3));
         },
         false},
        {"TransWall", 6, true, [](SceneObject& o) { o.Add<TransWall>(); },
         [](TransparentWallTest& t) {
             EXPECT_TRUE(t.SeeThrough(t.manager->Room1WallOutside));
             EXPECT_TRUE(t.SeeThrough(t.manager->Level6Wall2));
             EXPECT_FALSE(t.Solid(t.manager->Room1WallOutside));
             EXPECT_FALSE(t.Solid(t.manager->Level6Wall2));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs ahead of every case, the first included, so walls opened by one row are not already
        // open for the next.
        TearDownScene();
        House(c.level);
        SceneObject& volume = Volume("Volume", kVolume, Vec3(3.0f));
        c.add(volume);
        Start();
        MoveTo(*ball, kVolume);
        if (!c.anyBody) {
            // These two walls are enough for the player-only rows: each row that opens anything
            // disables the collider of one of them, so an early reaction to the ball would show
            // here.
            EXPECT_TRUE(Solid(manager->Room1WallOutside) && Solid(manager->RoomWall3))
                << "a ball does nothing";
            MoveTo(*player, kVolume);
        }
        c.check(*this);
        EXPECT_EQ(volume.IsActivatedSelf() && volume.Get<BoxCollider>()->enabled(), c.volumeStays);
    }
}

TEST_F(TransparentWallTest, RoomThreesWallClosesAgainWhenThePlayerWalksOutOfTheSecondVolume) {
    House(1);
    SceneObject& open = Volume("Open", kVolume, Vec3(3.0f));
    open.Add<TransparentWall4>();
    // Ten units along z keeps this volume apart from the first one, so the player is never in
    // both.
    SceneObject& close = Volume("Close", Vec3(0.0f, 0.0f, 10.0f), Vec3(3.0f));
    close.Add<TransparentOn>();
    Start();
    MoveTo(*player, kVolume);
    ASSERT_TRUE(SeeThrough(manager->RoomWall3));
    MoveTo(*player, Vec3(0.0f, 0.0f, 10.0f));
    EXPECT_TRUE(SeeThrough(manager->RoomWall3)) << "entering the second volume changes nothing";
    // The player is still inside while the ball comes and goes. The wall may close only on the
    // player's own exit, which follows.
    MoveTo(*ball, Vec3(0.0f, 0.0f, 10.0f));
    MoveTo(*ball, kAway);
    EXPECT_TRUE(close.IsActivatedSelf()) << "a ball leaving changes nothing";
    MoveTo(*player, kAway);
    EXPECT_EQ(manager->RoomWall3->Get<MeshDrawer>()->material(), manager->Room3OriginalWall);
    EXPECT_EQ(manager->Room3OriginalWall->name, "Room3Wall");
    EXPECT_TRUE(Solid(manager->RoomWall3));
    EXPECT_FALSE(close.IsActivatedSelf());
}

TEST_F(TransparentWallTest, TheLevelSixVolumeOpensItsWallOnlyWhenCalledWithThePlayer) {
    House(6);
    SceneObject& volume = Volume("Level6Volume", kVolume, Vec3(3.0f));
    TransparentWallLevel6& wall = *volume.Add<TransparentWallLevel6>();
    Start();
    MoveTo(*player, kVolume);
    EXPECT_FALSE(SeeThrough(manager->Room1WallOutside)) << "not tied to the entry";
    // The ball's collider is passed first, while the wall is still closed. After the player's call
    // the wall would be open already and the refusal could not be seen.
    wall.OpenRoom1Wall(*ball->Get<CapsuleCollider>());
    EXPECT_FALSE(SeeThrough(manager->Room1WallOutside));
    wall.OpenRoom1Wall(*player->Get<CapsuleCollider>());
    EXPECT_TRUE(SeeThrough(manager->Room1WallOutside));
    EXPECT_FALSE(Solid(manager->Room1WallOutside));
}

} // namespace
