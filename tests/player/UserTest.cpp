/*
 * Checks User, the orbit camera controller, with real actors in a stepping physics world.
 * MakeActor builds an actor, runs a frame so that it starts, and subscribes a recorder to the
 * user's attach callbacks; SetPlayer then makes it the one the camera follows. From there the
 * tests set the view angle, distances, pointer axes or obstacles, run frames and read back what
 * the controller made of them. TestUser exists to reach the protected parts of that state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshDrawer.h"
#include "player/Actor.h"
#include "player/User.h"

namespace {

// Opens the protected orbit state to the tests, as a specialised controller would use it.
class TestUser : public User {
public:
    using User::turnType;
    using User::viewAngle;
    using User::viewDelta;
    // With all three equal, the view starts settled and has no distance left to ease through.
    void SetDistances(float d) { zoomDistance = moveDistance = viewDistance = d; }
};

class UserTest : public PhysicsFixture {
protected:
    // Must stay above user, whose initialiser adds the component to this object.
    SceneObject& cameraObject = rt().CreateObject("Camera");
    TestUser& user = *cameraObject.Add<TestUser>();
    std::vector<std::string> calls;

    // An actor standing at the origin: a 2 m figure whose renderer box is 3 m tall and 0 wide, so its
    // visible radius is 1.5. Without gravity, so it stays where it is put.
    Actor& MakeActor(const std::string& name, const Vec3& at = Vec3(0.0f)) {
        SceneObject& o = rt().CreateObject(name);
        // Kept inactive until the mesh child and the actor are in place, so activation meets a
        // complete object.
        o.SetActivated(false);
        o.transform().SetPosition(at);
        auto* mesh = rt().CreateObject("Mesh", &o).Add<MeshDrawer>();
        mesh->size = Vec3(0.0f, 3.0f, 0.0f);
        Actor* actor = o.Add<Actor>();
        o.SetActivated(true);
        host->RunFrame();
        // Attaching resets the body to non-kinematic; without gravity it stays where it is put.
        actor->rigidbody->SetUsesGravity(false);
        // The frame above may already have started a fall, so the speed is cleared and the
        // position set again.
        actor->rigidbody->SetVelocity(Vec3(0.0f));
        o.transform().SetPosition(at);
        const Ref<Actor> ref(actor);
        // Records a switch only when this actor is the new or the old player, as name(new,old):
        // attaching Hero to a free camera gives "Hero(Hero,none)". With several actors, the
        // leading name tells whose callback ran.
        user.onPlayerAttached.push_back([this, ref, name](Actor* a, Actor* last) {
            if (ref.get() == a || ref.get() == last) {
                calls.push_back(name + "(" + (a ? a->object().name() : "none") + "," +
                                (last ? last->object().name() : "none") + ")");
            }
        });
        return *actor;
    }
};

TEST_F(UserTest, FreshStatusIsThreeLinesOfZeros) {
    EXPECT_EQ(user.Status(),
              "Velocity: (0.00, 0.00, 0.00)\nAngular: (0.00, 0.00, 0.00)\nMouse: (0.00, 0.00, 0.00)");
    // The float nearest to 1.005 lies slightly below it, so two decimals print 1.00 and not 1.01.
    user.velocity = Vec3(1.005f, -2, 3.14159f);
    EXPECT_EQ(user.Status().substr(0, 29), "Velocity: (1.00, -2.00, 3.14)"); // two decimals
    EXPECT_EQ(User::Instance.get(), &user);
}

TEST_F(UserTest, AttachingSetsTheDistancesToTwiceTheVisibleRadiusAndResets) {
    Actor& hero = MakeActor("Hero");
    EXPECT_NEAR(hero.RendererBoundingRadius(), 1.5f, 1e-5f);
    // Away from the reset view of (20, 0, 0), so that the reset can be seen.
    user.viewAngle = Vec3(50, 10, 0);
    user.SetPlayer(&hero);
    EXPECT_EQ(calls, (std::vector<std::string>{"Hero(Hero,none)"}));
    EXPECT_FLOAT_EQ(user.ZoomDistance(), 3.0f);
    EXPECT_FLOAT_EQ(user.ViewDistance(), 3.0f);
    EXPECT_FLOAT_EQ(user.MoveDistance(), 3.0f);
    EXPECT_EQ(user.ViewAngle(), Vec3(20, 0, 0));
    EXPECT_TRUE(hero.player);
    EXPECT_TRUE(user.Attached(&hero));

    // Again the same actor: no callbacks, no reset.
    calls.clear();
    // A reset would bring this pitch back to 20, so 30 surviving proves that none took place.
    user.viewAngle = Vec3(30, 0, 0);
    user.SetPlayer(&hero);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(user.ViewAngle(), Vec3(30, 0, 0));

    // None: the callbacks see (none, old), the old player resets, the view stays.
    hero.SetState("RunForward");
    user.SetPlayer(nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"Hero(none,Hero)"}));
    // RunForward was set just before detaching, so Idle here comes from the reset.
    EXPECT_EQ(hero.State(), "Idle");
    EXPECT_FALSE(hero.player);
    EXPECT_EQ(user.ViewAngle(), Vec3(30, 0, 0));
}

TEST_F(UserTest, ActorsSubscribeAtSceneStartAndThePlayerFlagFollows) {
    Actor& a = MakeActor("A");
    Actor& b = MakeActor("B", {5, 0, 0});
    user.SetPlayer(&a);
    EXPECT_TRUE(a.player);
    EXPECT_FALSE(b.player);
    user.SetPlayer(&b);
    EXPECT_FALSE(a.player);
    EXPECT_TRUE(b.player);
}

TEST_F(UserTest, AngularVelocityDiesDownByTurnType) {
    Actor& hero = MakeActor("Hero");
    user.SetPlayer(&hero);
    // Starting from 1, the result after one frame is the damping factor itself. The Key factors
    // are a quarter of the Button ones: 0.7 / 4 = 0.175 and 0.5 / 4 = 0.125.
    const struct {
        User::TurnType type;
        Vec3 after;
    } cases[] = {{User::TurnType::Key, {0.175f, 0.175f, 0.125f}},
                 {User::TurnType::Button, {0.7f, 0.7f, 0.5f}}};
    for (const auto& c : cases) {
        user.turnType = c.type;
        user.angularVelocity = Vec3(1);
        host->RunFrame();
        EXPECT_NEAR(user.angularVelocity.x, c.after.x, 1e-6f);
        EXPECT_NEAR(user.angularVelocity.y, c.after.y, 1e-6f);
        EXPECT_NEAR(user.angularVelocity.z, c.after.z, 1e-6f);
    }
}

TEST_F(UserTest, PointerAxesAreScaledByFiftyTimesTheStep) {
    Actor& hero = MakeActor("Hero");
    user.SetPlayer(&hero);
    rt().pendingInput().axes["Mouse X"] = 2.0f;
    rt().pendingInput().axes["Mouse ScrollWheel"] = 1.0f;
    host->RunFrame();
    // The fixture's step is 1/60, so an axis value of 2 becomes about 1.667. The wheel has twice
    // the factor and reaches the same figure from a value of 1.
    EXPECT_NEAR(user.mouse.x, 50.0f / 60.0f * 2.0f, 1e-5f);
    EXPECT_NEAR(user.mouse.z, 100.0f / 60.0f, 1e-5f);
    EXPECT_TRUE(user.Scrolling());
}

TEST_F(UserTest, FirstPersonHidesThePlayerWithinATenthOfTheNearestZoom) {
    Actor& hero = MakeActor("Hero");
    user.SetPlayer(&hero);
    // The two distances lie on either side of the point where the renderer is switched.
    const struct {
        float distance;
        bool shown;
    } cases[] = {{0.55f, false}, {0.65f, true}};
    for (const auto& c : cases) {
        user.SetDistances(c.distance);
        host->RunFrame();
        // Confirms that the frame left the distance alone, so the visibility checked next belongs
        // to the value in the table.
        EXPECT_NEAR(user.ViewDistance(), c.distance, 1e-5f);
        EXPECT_EQ(hero.renderer->enabled(), c.shown) << c.distance;
    }
}

TEST_F(UserTest, PitchStopsAtTheLookRange) {
    Actor& hero = MakeActor("Hero");
    user.SetPlayer(&hero);
    const struct {
        float delta;
        float pitch;
    } cases[] = {{-100.0f, 85.0f}, {900.0f / 7.0f, -65.0f}}; // ×0.7: 20 + 70 = 90, 20 − 90 = −70
    for (const auto& c : cases) {
        // Each case starts again from 20. Carrying on from the first result, the second would go
        // from 85 to 85 − 90 = -5 and never reach the lower stop.
        user.viewAngle = Vec3(20, 0, 0);
        user.viewDelta = Vec3(c.delta, 0, 0);
        host->RunFrame();
        EXPECT_NEAR(user.ViewAngle().x, c.pitch, 1e-4f);
    }
}

TEST_F(UserTest, CameraOrbitsBehindAndAboveTheEye) {
    Actor& hero = MakeActor("Hero");
    user.SetPlayer(&hero);
    host->RunFrames(3);
    const Vec3 eye = hero.EyePosition();
    const Vec3 p = cameraObject.transform().position();
    // The distance set on attaching: twice the visible radius of 1.5.
    EXPECT_NEAR(glm::length(p - eye), 3.0f, 1e-4f);
    EXPECT_LT(p.z, eye.z); // behind: the player faces +Z
    EXPECT_GT(p.y, eye.y); // above: pitched down 20 degrees
    const Vec3 d = user.Direction();
    // Looking down makes y negative, about -0.342 for 20 degrees.
    EXPECT_NEAR(d.y, -std::sin(20.0f * math::kDegToRad), 1e-4f);
}

TEST_F(UserTest, AWallBehindPullsTheCameraInButTheActorsOwnChildrenDoNot) {
    Actor& hero = MakeActor("Hero");
    // A child collider of the player right behind it, in the cast's path.
    Box("Backpack", {0, 1.7f, -0.6f}, {0.6f, 0.6f, 0.2f}, "Untagged", &hero.object());
    user.SetPlayer(&hero);
    // The upper end has to admit the distance of 5 set on the next line.
    user.zoomRange = Range(0.5f, 5.0f);
    user.SetDistances(5.0f);
    host->RunFrames(2);
    // The backpack does lie in the cast's path: only the rule about the player's children keeps it out.
    bool backpackInPath = false;
    // Sweeps from the waist backwards along the view for the full 5 m and looks at every hit, with
    // no exception for the player's children.
    for (const RayHit& hit : Physics::SphereSweepHits(hero.WaistPosition(), 0.5f * hero.Radius(),
                                                      -cameraObject.transform().forward(), 5.0f)) {
        // Accumulates over the hits, so the order in which they come back does not matter.
        backpackInPath |= hit.collider && hit.collider->object().name() == "Backpack";
    }
    EXPECT_TRUE(backpackInPath);
    EXPECT_FALSE(user.HitCamera().has_value());
    EXPECT_NEAR(user.MoveDistance(), 5.0f, 1e-5f);

    // A wall about 2 m behind the eye: the camera's target distance is cut to the hit.
    Box("Wall", {0, 1.8f, -2.2f}, {10, 10, 0.4f});
    host->RunFrame();
    // One frame is enough for the hit and for the shortened target; the view distance follows more
    // slowly.
    ASSERT_TRUE(user.HitCamera().has_value());
    EXPECT_EQ(&user.HitCamera()->collider->object(), FindObject("Wall"));
    // The wall's near face is at z = -2. A path tilted by 20 degrees is longer, 2 / cos 20° ≈
    // 2.13, while the thickness of the sweep shortens it, hence a range and not an exact figure.
    EXPECT_LT(user.MoveDistance(), 2.2f);
    EXPECT_GT(user.MoveDistance(), 1.7f);
    // Taken after the target was cut, to show that the view goes on closing in over the next two
    // seconds.
    const float before = user.ViewDistance();
    host->RunFor(2.0);
    EXPECT_LT(user.ViewDistance(), before);
    EXPECT_NEAR(user.ViewDistance(), user.MoveDistance(), 1e-3f);
}

TEST_F(UserTest, WithoutAPlayerNothingMoves) {
    // Neither the origin nor a likely orbit position, so a camera that moved would be noticed.
    cameraObject.transform().SetPosition({1, 2, 3});
    host->RunFrames(5);
    EXPECT_EQ(cameraObject.transform().position(), Vec3(1, 2, 3));
    // With no player to orbit, the direction is the camera's own forward axis.
    EXPECT_EQ(user.Direction(), cameraObject.transform().forward());
}

} // namespace
