/*
 * Checks what an actor makes of the meshes under it and what it then reports: the chosen renderer,
 * a fitted capsule, contact state, mass, bounds, animation clip and name tag. The character starts
 * switched off so that its parts can be added first; the actor is then added, the character
 * switched on, and one frame run, after which set-up is complete. Many tests then make the body
 * kinematic, so that physics cannot move it, and call contact or state methods directly. The state
 * map is also tested alone, without a scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "platform/animation/Animation.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/SkinnedMeshDrawer.h"
#include "platform/render/TextLabel.h"
#include "player/Actor.h"
#include "player/StateMap.h"
#include "player/User.h"

namespace {

class ActorTest : public PhysicsFixture {
protected:
    SceneObject& character = rt().CreateObject("Hero");

    ActorTest() { character.SetActivated(false); } // components are added, then the scene "starts"

    // Hangs a box mesh under the character, with its position relative to the character. A box of
    // height 2 placed at y 1 therefore reaches from the character's origin up to 2.
    MeshDrawer& Mesh(const char* name, const Vec3& size, const Vec3& at = Vec3(0.0f)) {
        SceneObject& part = rt().CreateObject(name, &character);
        part.transform().SetLocalPosition(at);
        auto* mesh = part.Add<MeshDrawer>();
        mesh->size = size;
        return *mesh;
    }
    // Call this after the meshes are in place, because the actor picks its renderer and fits its
    // capsule during set-up. Tests that must preset fields on the actor do these steps themselves,
    // since here it is activated at once.
    Actor& Start() {
        Actor* actor = character.Add<Actor>();
        character.SetActivated(true);
        host->RunFrame();
        return *actor;
    }
};

TEST_F(ActorTest, RigidMeshesGiveTheTallestAndTheFirstOfEquals) {
    Mesh("Short", {1, 1, 1});
    // Both tall meshes are 2 high, so the earlier one has to win. Short comes before them, which
    // shows that height counts before order.
    MeshDrawer& tallA = Mesh("TallA", {0.5f, 2, 0.5f});
    Mesh("TallB", {0.5f, 2, 0.5f});
    Actor& actor = Start();
    EXPECT_EQ(actor.renderer.get(), &tallA);
    EXPECT_EQ(actor.allRenderers().size(), 3u);
}

TEST_F(ActorTest, MostBonesWinsOverSceneDataAndHeight) {
    // The preset is both the tallest mesh and the renderer assigned beforehand, so it would win by
    // either measure if bones did not come first.
    MeshDrawer& preset = Mesh("Tall", {1, 5, 1});
    auto addSkinned = [this](const char* name, int bones) {
        auto* s = rt().CreateObject(name, &character).Add<SkinnedMeshDrawer>();
        s->boneCount = bones;
        return s;
    };
    addSkinned("Zero", 0);
    addSkinned("Thirty", 30);
    // AlsoSixty ties with this one on bones; the first of equals wins here too.
    SkinnedMeshDrawer* sixty = addSkinned("Sixty", 60);
    addSkinned("AlsoSixty", 60);
    Actor* actor = character.Add<Actor>();
    // Assigned before activation, as scene data would be, so that set-up has an existing value to
    // replace.
    actor->renderer = &preset;
    character.SetActivated(true);
    host->RunFrame();
    EXPECT_EQ(actor->renderer.get(), sixty);
}

TEST_F(ActorTest, FailedRenderersAreLoggedAndStopTheSetUp) {
    // There are no meshes under the character, so set-up stops early and the body is not created.
    Actor& actor = Start();
    EXPECT_TRUE(Log::Contains("Hero(Actor) could not initialize Renderers."));
    EXPECT_FALSE(actor.rigidbody);
}

TEST_F(ActorTest, CapsuleFitsTheFigureAndMeasuresEyeWaistFoot) {
    // The box spans y 0 to 2 and is 0.6 wide, hence the capsule's height of 2, radius of 0.3 and
    // centre at 1.
    Mesh("Body", {0.6f, 2, 0.6f}, {0, 1, 0});
    character.transform().SetLocalScale(Vec3(1.0f));
    Actor& actor = Start();
    ASSERT_TRUE(actor.collider);
    ASSERT_TRUE(actor.rigidbody);
    EXPECT_TRUE(Log::Contains("Hero(Actor) does not have Animation, OK..."));
    EXPECT_FLOAT_EQ(actor.collider->height(), 2.0f);
    EXPECT_FLOAT_EQ(actor.collider->radius(), 0.3f);
    EXPECT_FLOAT_EQ(actor.collider->center().y, 1.0f);
    actor.rigidbody->SetKinematic(true); // hold it still at height 0
    character.transform().SetPosition({0, 0, 0});
    EXPECT_FLOAT_EQ(actor.Height(), 2.0f);
    // With the origin at 0 and a height of 2, the expected eye, waist and foot lie at nine tenths,
    // half and one tenth of the height.
    EXPECT_NEAR(actor.EyePosition().y, 1.8f, 1e-5f);
    EXPECT_NEAR(actor.WaistPosition().y, 1.0f, 1e-5f);
    EXPECT_NEAR(actor.FootPosition().y, 0.2f, 1e-5f);
}

TEST_F(ActorTest, ContactSlopesClassifyAgainstHalfAndFullMaxSlope) {
    Mesh("Body", {0.6f, 2, 0.6f}, {0, 1, 0});
    Actor& actor = Start();
    actor.rigidbody->SetKinematic(true);
    character.transform().SetPosition({0, 0, 0});
    // Gives a surface normal leaning from straight up towards +X: 0 degrees is (0, 1, 0), while 85
    // is about (0.996, 0.087, 0), nearly a wall.
    const auto tilted = [](float degrees) {
        const float r = degrees * math::kDegToRad;
        return Vec3(std::sin(r), std::cos(r), 0.0f);
    };
    // This body's waist is at 1, so a contact at 1.5 is above it and one at 0.5 below. The last
    // two rows share a slope and differ only in that height.
    const struct {
        float degrees;
        float height;
        bool stuck;
        Actor::CollisionState state;
    } cases[] = {{0, 1.5f, false, Actor::CollisionState::Grounded},
                 {50, 1.5f, true, Actor::CollisionState::Grounded}, // 50 > 40 sticks, 50 <= 80 does not block
                 {85, 1.5f, true, Actor::CollisionState::Blocked},
                 {85, 0.5f, true, Actor::CollisionState::Grounded}}; // below the waist never blocks
    for (const auto& c : cases) {
        Contact contact;
        // The classification needs only the point and the normal, so the remaining members are
        // left zero or null.
        contact.points.push_back({Vec3(0.3f, c.height, 0), tilted(c.degrees), 0.0f, nullptr, nullptr});
        actor.OnContactStay(contact);
        EXPECT_EQ(actor.isStuck(), c.stuck) << c.degrees;
        EXPECT_EQ(actor.collisionState, c.state) << c.degrees << " at " << c.height;
        EXPECT_TRUE(actor.Colliding());
    }
    // Ending a contact resets the state even though the contact passed in has no points.
    actor.OnContactEnd(Contact{});
    EXPECT_EQ(actor.collisionState, Actor::CollisionState::None);
}

TEST_F(ActorTest, ContactsBelowTheWaistLeaveTheHighestContactAlone) {
    Mesh("Body", {0.6f, 2, 0.6f}, {0, 1, 0});
    Actor& actor = Start();
    actor.rigidbody->SetKinematic(true);
    character.transform().SetPosition({0, 0, 0});
    Contact high;
    high.points.push_back({Vec3(0, 1.4f, 0), Vec3(0, 1, 0), 0.0f, nullptr, nullptr});
    actor.OnContactStay(high);
    // Both points lie below the waist at 1. The lowest contact must move to the smaller of the
    // two, 0, while the highest keeps the 1.4 from the earlier call and is not replaced by 0.2.
    Contact low;
    low.points.push_back({Vec3(0, 0.2f, 0), Vec3(0, 1, 0), 0.0f, nullptr, nullptr});
    low.points.push_back({Vec3(0, 0.0f, 0), Vec3(0, 1, 0), 0.0f, nullptr, nullptr});
    actor.OnContactStay(low);
    EXPECT_FLOAT_EQ(actor.highestContact().point.y, 1.4f);
    EXPECT_FLOAT_EQ(actor.lowestContact().point.y, 0.0f);
    EXPECT_EQ(actor.collisionState, Actor::CollisionState::Grounded);
}

TEST_F(ActorTest, RealGroundContactGrounds) {
    // Centred at -0.5 and 1 thick, the ground has its top at 0. The character starts 0.05 above it
    // and, not being kinematic, drops onto it through the real simulation.
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20}, "ground");
    Mesh("Body", {0.6f, 1.8f, 0.6f}, {0, 0.9f, 0});
    character.transform().SetPosition({0, 0.05f, 0});
    Actor& actor = Start();
    host->RunFor(1.0);
    EXPECT_EQ(actor.collisionState, Actor::CollisionState::Grounded);
    EXPECT_NEAR(character.transform().position().y, 0.0f, 0.05f);
}

TEST_F(ActorTest, MassIsFivePercentOfTheColliderHalfSizeCappedAtTen) {
    Mesh("Body", {0.6f, 2, 0.6f}, {0, 1, 0});
    Actor& actor = Start();
    actor.rigidbody->SetKinematic(true);
    // A capsule along X with radius 1 and length 2·√7 has the half-size (√7, 1, 1): length 3.
    actor.collider->SetDirection(0);
    actor.collider->SetRadius(1.0f);
    actor.collider->SetHeight(2.0f * std::sqrt(7.0f));
    EXPECT_NEAR(actor.Mass(), 0.15f, 1e-4f);
    // The half-size is now (300, 250, 250), about 464 long. Five percent of that is about 23, so
    // the cap of 10 takes effect.
    actor.collider->SetRadius(250.0f);
    actor.collider->SetHeight(600.0f);
    EXPECT_FLOAT_EQ(actor.Mass(), 10.0f);
}

TEST_F(ActorTest, ResetLeavesAKinematicBodyNonKinematicAndIdle) {
    Mesh("Body", {0.6f, 2, 0.6f}, {0, 1, 0});
    Actor& actor = Start();
    actor.rigidbody->SetKinematic(true);
    actor.SetState("RunForward");
    // Pitch and roll are set along with the heading so the test can tell them apart: the reset
    // must level the character but keep its 70 degrees of yaw.
    character.transform().SetEuler({10, 70, 5});
    actor.SetEnabled(false);
    EXPECT_FALSE(actor.renderer->enabled());
    actor.Reset();
    EXPECT_FALSE(actor.rigidbody->IsKinematic());
    EXPECT_EQ(actor.State(), "Idle");
    const Vec3 e = character.transform().euler();
    EXPECT_NEAR(e.x, 0, 1e-3f);
    EXPECT_NEAR(e.y, 70, 1e-3f);
    EXPECT_NEAR(e.z, 0, 1e-3f);
    EXPECT_TRUE(actor.renderer->enabled());
}

TEST_F(ActorTest, BoundingRadiusLeavesOutParticlesAndLabels) {
    // A cube of side 2 has a half-diagonal of √3. The emitter's radius of 50 and the 500-character
    // label would both push the result far past that if they counted.
    Mesh("Body", {2, 2, 2}, {0, 0, 0});
    auto* sparks = rt().CreateObject("Sparks", &character).Add<ParticleEmitter>();
    sparks->radius = 50.0f;
    auto* label = rt().CreateObject("Tag", &character).Add<TextLabel>();
    label->text = std::string(500, 'x');
    Actor& actor = Start();
    actor.rigidbody->SetKinematic(true);
    character.transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(actor.RendererBoundingRadius(), std::sqrt(3.0f), 1e-4f);
    EXPECT_GT(actor.BoundingRadius(), 0.0f);
}

TEST_F(ActorTest, AnimationFollowsTheStateAndUnknownStatesPlayIdle) {
    Mesh("Body", {0.6f, 2, 0.6f}, {0, 1, 0});
    SceneObject& rig = rt().CreateObject("Rig", &character);
    auto* clips = rig.Add<Animation>();
    // Each clip holds the same position at both keys, so nothing visibly moves; only the name of
    // the playing clip matters here.
    for (const char* name : {"Idle", "Run", "Walk"}) {
        clips->AddClip(
            AnimationClip(name, AnimationClip::WrapMode::Loop).Position("", {{0, Vec3(0)}, {1, Vec3(0)}}));
    }
    Actor& actor = Start();
    EXPECT_EQ(actor.animation.get(), clips); // found on a direct child
    const struct {
        const char* state;
        const char* clip;
    } cases[] = {{"RunForward", "Run"}, {"StafeLeft", "Walk"}, {"Dancing", "Idle"}, {"RunBack", "Run"}};
    for (const auto& c : cases) {
        actor.SetState(c.state);
        // A frame has to run so the actor can carry the new state over to the animation before the
        // clip name is read.
        host->RunFrame();
        EXPECT_EQ(clips->currentClipName(), c.clip) << c.state;
    }
}

TEST_F(ActorTest, NameTagTextAndColourReachTheLabel) {
    Mesh("Body", {0.6f, 2, 0.6f}, {0, 1, 0});
    auto* label = rt().CreateObject("Tag", &character).Add<TextLabel>();
    Actor* actor = character.Add<Actor>();
    actor->nameTagColor = Vec4(1, 0, 0, 1);
    // The label and its colour are set before activation because the reset further down returns to
    // the colour present at the start, red, and not to the last one assigned.
    actor->nameTagMesh = label;
    character.SetActivated(true);
    host->RunFrame();
    actor->SetNameTag("Dad");
    actor->SetNameTagColor(Vec4(0, 0, 1, 1));
    EXPECT_EQ(label->text, "Dad");
    EXPECT_EQ(label->material()->color, Vec4(0, 0, 1, 1));
    actor->ResetNameTagColor(); // back to the colour the scene started with
    EXPECT_EQ(label->material()->color, Vec4(1, 0, 0, 1));
    actor->ShowNameTag(false);
    EXPECT_FALSE(actor->showNameTag);
    EXPECT_EQ(actor->GetNameTagMesh(), label);
}

TEST(StateMapTest, DefaultsLookUpsAndQueries) {
    StateMap map;
    EXPECT_EQ(map.map.size(), 12u);
    EXPECT_EQ(map.Name(), "Idle");
    map.state = "TurnLeft";
    EXPECT_EQ(map.Name(), "Shuffle");
    EXPECT_FALSE(map.Moving());
    map.state = "StafeLeft";
    EXPECT_TRUE(map.Moving());
    EXPECT_FALSE(map.MovingForward());
    map.state = "WalkBack";
    EXPECT_TRUE(map.MovingBack());
    EXPECT_TRUE(map.Walking());
    // A jump counts as moving only in the combined query, so code that must include jumps cannot
    // rely on Moving alone.
    map.state = "Jump";
    EXPECT_TRUE(map.Jumping());
    EXPECT_TRUE(map.MovingOrJumping());
    EXPECT_FALSE(map.Moving());
    // The first matching entry decides; removing it lets the next one show.
    map.state = "Idle";
    StateName& first = map.map.front();
    map.Add("Idle", "Breathe");
    EXPECT_EQ(map.Name(), "Idle");
    EXPECT_TRUE(map.Remove(first));
    EXPECT_EQ(map.Name(), "Breathe");
    // No entry matches, so the answer is the fixed fallback name. It is not looked up again as a
    // state, which would have given Breathe.
    map.state = "idle"; // case-sensitive
    EXPECT_EQ(map.Name(), "Idle");
    EXPECT_TRUE(map.IsState({"x", "idle"}));
}

} // namespace
