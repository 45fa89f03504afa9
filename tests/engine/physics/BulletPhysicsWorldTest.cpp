/*
 * Runs small physics scenes against a BulletPhysicsWorld and checks the events, poses and query
 * results that come out. A typical test creates colliders and bodies, places them, calls Step and
 * then reads Events, while the ray and sweep tests query the world directly, in part before a step
 * has run. Trigger and contact kinds are turned into words, so a whole run of steps can be
 * compared as text or as a short list. Event order matters throughout: the expectations describe
 * the latest step, so they have to be read before the world is stepped again.
 */
#include "engine/physics/BulletPhysicsWorld.h"

#include "platform/Log.h"
#include "platform/physics/PhysicsLayers.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Kind = PhysicsEvent::Kind;

// 0.02 s per step, so 50 steps make one second; a body at speed 4 moves 0.08 in one step.
constexpr float kStep = 1.0f / 50.0f;
// The scalar part comes first: w = 1 and a zero vector part mean no turn.
const Quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);

// Trigger and contact kinds get different words, "stay" against "contact-stay", so a trace also
// shows which sort of event was sent. The switch has no default, which lets compilers warn when a
// new kind is added; a value outside the list falls through to "?".
const char* Name(Kind kind) {
    switch (kind) {
    case Kind::TriggerEnter:
        return "enter";
    case Kind::TriggerStay:
        return "stay";
    case Kind::TriggerLeave:
        return "leave";
    case Kind::ContactBegin:
        return "begin";
    case Kind::ContactStay:
        return "contact-stay";
    case Kind::ContactEnd:
        return "end";
    }
    return "?";
}

// GoogleTest builds a new fixture object for each test, so colliders, bodies, layer settings and
// events do not carry over from one test to the next.
class BulletPhysicsWorldTest : public ::testing::Test {
protected:
    // The log is shared by the whole process. Without clearing it, a message from an earlier test
    // could satisfy a Log::Contains check here.
    void SetUp() override { Log::Clear(); }

    // Leaves the body handle unset, which makes the collider static and its position a world
    // position. Size is the full edge length: a box 1 high at y = -0.5 has its top at y = 0.
    ColliderId StaticBox(const Vec3& position, const Vec3& size, bool trigger = false, int layer = 0) {
        ColliderSettings s;
        s.shape = ColliderShape::Box(size);
        s.position = position;
        s.isSensor = trigger;
        s.layer = layer;
        return world.CreateCollider(s);
    }

    // The body has no shape yet, so it cannot touch anything or be hit by a ray until Attach gives
    // it a collider.
    BodyId Body(BodyType type, const Vec3& position, bool gravity = true) {
        BodySettings b;
        b.type = type;
        b.usesGravity = gravity;
        return world.CreateBody(b, position, kIdentity);
    }

    // With a body set, the collider's position is an offset from that body. For a body at (5, 0,
    // 0) and offset (0, 1, 0) the shape's centre is at (5, 1, 0).
    ColliderId Attach(BodyId body, const ColliderShape& shape, bool trigger = false,
                      const Vec3& offset = Vec3(0.0f)) {
        ColliderSettings s;
        s.shape = shape;
        s.body = body;
        s.isSensor = trigger;
        s.position = offset;
        return world.CreateCollider(s);
    }

    // The event kinds of the last step that concern the pair (a, b), in order.
    std::vector<std::string> PairEvents(ColliderId a, ColliderId b) const {
        // Reads the events without stepping, so several pairs can be examined after one Step.
        std::vector<std::string> out;
        for (const PhysicsEvent& e : world.Events()) {
            // Which collider of a pair is reported as a is not assumed, so both orders match.
            if ((e.a == a && e.b == b) || (e.a == b && e.b == a)) {
                out.emplace_back(Name(e.kind));
            }
        }
        return out;
    }

    // Steps once and returns the kinds for the pair as one word per step ("-" for none).
    std::string StepPair(ColliderId a, ColliderId b) {
        // Advances the whole world, not just this pair. Calling it for two pairs in a row would
        // look at two different steps.
        world.Step(kStep);
        const auto events = PairEvents(a, b);
        // EXPECT rather than ASSERT, because the fatal form can only be used in functions that
        // return void.
        EXPECT_LE(events.size(), 1u) << "one event per pair and step";
        return events.empty() ? "-" : events.front();
    }

    // Takes the first event of the kind whichever pair it belongs to, so it suits scenes where one
    // pair can produce it. The pointer leads into the world's event list and has to be used before
    // the next Step.
    const PhysicsEvent* FindEvent(Kind kind) const {
        for (const PhysicsEvent& e : world.Events()) {
            if (e.kind == kind) {
                return &e;
            }
        }
        return nullptr;
    }

    BulletPhysicsWorld world;
};

// Moves a kinematic capsule through a static trigger in 61 placements and compares the complete
// trace with one computed from the distances alone.
TEST_F(BulletPhysicsWorldTest, BodyWalkingThroughAVolumeEntersStaysAndLeavesInOrder) {
    const ColliderId zone = StaticBox(Vec3(0, 1, 0), Vec3(1, 2, 1), true);
    const BodyId walker = Body(BodyType::Kinematic, Vec3(-3, 1, 0));
    const ColliderId capsule = Attach(walker, ColliderShape::Capsule(0.4f, 1.8f));
    std::string trace;
    for (int i = 0; i <= 60; ++i) {
        // The pose is set before the step, so the event of step i belongs to position i. Starting
        // at -3.05 keeps the samples 0.05 away from the touching limit of 0.9, where rounding
        // could decide the result.
        world.SetBodyPose(walker, Vec3(-3.05f + 0.1f * static_cast<float>(i), 1, 0), kIdentity);
        trace += StepPair(zone, capsule) + " ";
    }
    // Touching while |x| <= 0.9 (box face 0.5 + radius 0.4): from x = -0.85 to x = 0.85.
    std::string expected;
    // Worked through: i = 22 gives x = -0.85 and "enter", i = 23 to 39 give "stay", and i = 40
    // gives x = 0.95 and "leave". The other steps give "-".
    for (int i = 0; i <= 60; ++i) {
        const float x = -3.05f + 0.1f * static_cast<float>(i);
        const bool inside = std::abs(x) <= 0.9f;
        // The previous position is x - 0.1. The first step has no predecessor, so it counts as
        // coming from outside.
        const bool wasInside = i > 0 && std::abs(x - 0.1f) <= 0.9f;
        expected += inside ? (wasInside ? "stay " : "enter ") : (wasInside ? "leave " : "- ");
    }
    EXPECT_EQ(trace, expected);
}

// Overlapping pairs with at least one trigger send an enter event when one side hangs on a body;
// two static colliders stay silent even if both are triggers.
TEST_F(BulletPhysicsWorldTest, PairsReportOnlyWhenOneSideHasABody) {
    struct Case {
        const char* name;
        bool firstTrigger;
        bool secondTrigger;
        bool secondOnBody;
        bool reports;
    };
    // The columns after the name are first is a trigger, second is a trigger, second is on a body,
    // and an enter event is expected.
    const Case cases[] = {
        {"static trigger vs static solid", true, false, false, false},
        {"static trigger vs static trigger", true, true, false, false},
        {"static trigger vs body solid", true, false, true, true},
        {"static trigger vs body trigger", true, true, true, true},
        {"static solid vs body trigger", false, true, true, true},
    };
    for (const Case& c : cases) {
        // A separate world per case keeps the colliders of earlier rows, which stand in the same
        // place, out of the result.
        BulletPhysicsWorld w;
        ColliderSettings first;
        first.shape = ColliderShape::Box(Vec3(2.0f));
        first.isSensor = c.firstTrigger;
        const ColliderId a = w.CreateCollider(first);
        ColliderSettings second;
        second.shape = ColliderShape::Sphere(0.5f);
        second.isSensor = c.secondTrigger;
        // The first box reaches from -1 to 1, so a sphere of radius 0.5 centred at x = 0.5
        // overlaps it from the first step.
        second.position = Vec3(0.5f, 0, 0);
        if (c.secondOnBody) {
            BodySettings kinematic;
            kinematic.type = BodyType::Kinematic;
            second.body = w.CreateBody(kinematic, Vec3(0.5f, 0, 0), kIdentity);
            // The body already stands at x = 0.5. Keeping that value as the offset would put the
            // sphere at x = 1, so it is reset and both variants test the same placement.
            second.position = Vec3(0.0f);
        }
        const ColliderId b = w.CreateCollider(second);
        w.Step(kStep);
        bool entered = false;
        for (const PhysicsEvent& e : w.Events()) {
            entered |= e.kind == Kind::TriggerEnter && ((e.a == a && e.b == b) || (e.a == b && e.b == a));
        }
        EXPECT_EQ(entered, c.reports) << c.name;
    }
}

// Disabling either side ends the overlap without a leave event, and the world forgets the pair:
// after enabling, the next step says "enter" and not "stay". Code that counts enters against
// leaves must allow for this.
TEST_F(BulletPhysicsWorldTest, DisablingEndsOverlapSilentlyAndEnablingEntersAgain) {
    const ColliderId zone = StaticBox(Vec3(0.0f), Vec3(2.0f), true);
    const BodyId body = Body(BodyType::Kinematic, Vec3(0.0f));
    const ColliderId sphere = Attach(body, ColliderShape::Sphere(0.5f));
    EXPECT_EQ(StepPair(zone, sphere), "enter");
    EXPECT_EQ(StepPair(zone, sphere), "stay");
    world.SetColliderEnabled(sphere, false);
    EXPECT_EQ(StepPair(zone, sphere), "-");
    EXPECT_EQ(StepPair(zone, sphere), "-");
    world.SetColliderEnabled(sphere, true);
    EXPECT_EQ(StepPair(zone, sphere), "enter");
    // The same holds for the trigger side, and for destroying.
    world.SetColliderEnabled(zone, false);
    EXPECT_EQ(StepPair(zone, sphere), "-");
    world.SetColliderEnabled(zone, true);
    EXPECT_EQ(StepPair(zone, sphere), "enter");
    world.DestroyCollider(sphere);
    world.Step(kStep);
    // The zone and the body still exist, but with the sphere gone there is no pair left to report,
    // not even as a leave.
    EXPECT_TRUE(world.Events().empty());
    EXPECT_EQ(world.GetColliderOwner(sphere), nullptr);
}

// The "-" after the switch covers contact words as well: the pair sends no leave, and the
// kinematic sphere inside the now solid static box begins no contact.
TEST_F(BulletPhysicsWorldTest, TriggerSwitchedToSolidStopsReportingWithoutLeave) {
    const ColliderId gate = StaticBox(Vec3(0.0f), Vec3(2.0f), true);
    const BodyId body = Body(BodyType::Kinematic, Vec3(0.0f));
    const ColliderId sphere = Attach(body, ColliderShape::Sphere(0.5f));
    EXPECT_EQ(StepPair(gate, sphere), "enter");
    world.SetColliderSensor(gate, false);
    EXPECT_EQ(StepPair(gate, sphere), "-");
}

// Turning a layer pair off before the first step keeps the overlap silent. Turning it off during
// an overlap sends a leave, unlike disabling a collider.
TEST_F(BulletPhysicsWorldTest, LayerMatrixSilencesPairs) {
    const ColliderId zone = StaticBox(Vec3(0.0f), Vec3(2.0f), true, 8);
    const BodyId body = Body(BodyType::Kinematic, Vec3(0.0f));
    const ColliderId sphere = Attach(body, ColliderShape::Sphere(0.5f));
    world.SetLayerCollision(8, 0, false);
    // Set as (8, 0) and read as (0, 8): the matrix is symmetric.
    EXPECT_FALSE(world.GetLayerCollision(0, 8));
    EXPECT_EQ(StepPair(zone, sphere), "-");
    world.SetLayerCollision(8, 0, true);
    EXPECT_EQ(StepPair(zone, sphere), "enter");
    // Layers 8 and 0 still collide at this point. Moving the sphere to layer 9 makes the next
    // line's setting apply to this pair.
    world.SetColliderLayer(sphere, 9);
    world.SetLayerCollision(8, 9, false);
    EXPECT_EQ(StepPair(zone, sphere), "leave");
}

// Drops a unit box from 0.3 above the ground, lets it settle for 100 steps and checks the order of
// events, the contact points and the final height.
TEST_F(BulletPhysicsWorldTest, BoxRestingOnGroundHasUpwardContactNormal) {
    const ColliderId ground = StaticBox(Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    const BodyId body = Body(BodyType::Dynamic, Vec3(0, 0.8f, 0));
    const ColliderId box = Attach(body, ColliderShape::Box(Vec3(1.0f)));
    std::vector<std::string> trace;
    for (int i = 0; i < 100; ++i) {
        world.Step(kStep);
        for (const auto& name : PairEvents(ground, box)) {
            // Records a word when it differs from the last one, so a long rest is a single
            // "contact-stay". A bounce that broke the contact would add further words and fail the
            // comparison.
            if (trace.empty() || trace.back() != name) {
                trace.push_back(name);
            }
        }
    }
    EXPECT_EQ(trace, (std::vector<std::string>{"begin", "contact-stay"}));
    const PhysicsEvent* stay = FindEvent(Kind::ContactStay);
    ASSERT_NE(stay, nullptr);
    ASSERT_GE(stay->pointCount, 3u) << "a resting face touches at its corners";
    // Normals point from b to a: up when the box is a.
    const float sign = stay->a == box ? 1.0f : -1.0f;
    for (std::uint32_t i = 0; i < stay->pointCount; ++i) {
        // The contact points of all events share one array; an event owns the pointCount entries
        // that start at firstPoint.
        const PhysicsContactPoint& p = world.EventPoints()[stay->firstPoint + i];
        EXPECT_NEAR(p.normal.y * sign, 1.0f, 1e-3f);
        EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
        EXPECT_LE(p.separation, 0.01f);
    }
    Vec3 position;
    Quat rotation;
    ASSERT_TRUE(world.GetBodyPose(body, position, rotation));
    EXPECT_NEAR(position.y, 0.5f, 0.05f);
    // Lifted away, the contact ends.
    world.SetBodyPose(body, Vec3(0, 5, 0), kIdentity);
    world.Step(kStep);
    EXPECT_EQ(PairEvents(ground, box), (std::vector<std::string>{"end"}));
}

// The wall's near face is at x = 2.5 and the box's front starts at x = 0.5. At 0.08 per step the
// gap of 2 closes in about 25 steps, well inside the limit of 50.
TEST_F(BulletPhysicsWorldTest, BoxPushedIntoWallHasHorizontalContactNormal) {
    const ColliderId wall = StaticBox(Vec3(3, 0, 0), Vec3(1, 10, 10));
    const BodyId body = Body(BodyType::Dynamic, Vec3(0.0f), false);
    const ColliderId box = Attach(body, ColliderShape::Box(Vec3(1.0f)));
    const PhysicsEvent* begin = nullptr;
    // Stops at the first begin event, so the pointer is not carried over another Step. The
    // velocity is set again before each step to keep the box pushing at full speed.
    for (int i = 0; i < 50 && begin == nullptr; ++i) {
        world.SetVelocity(body, Vec3(4, 0, 0));
        world.Step(kStep);
        begin = FindEvent(Kind::ContactBegin);
    }
    ASSERT_NE(begin, nullptr);
    const float sign = begin->a == box ? 1.0f : -1.0f;
    ASSERT_GT(begin->pointCount, 0u);
    for (std::uint32_t i = 0; i < begin->pointCount; ++i) {
        const PhysicsContactPoint& p = world.EventPoints()[begin->firstPoint + i];
        // From the wall towards the box: -X.
        EXPECT_NEAR(p.normal.x * sign, -1.0f, 1e-3f);
        EXPECT_NEAR(p.normal.y, 0.0f, 1e-3f);
        EXPECT_NEAR(p.point.x, 2.5f, 0.05f);
    }
    EXPECT_TRUE((begin->a == box && begin->b == wall) || (begin->a == wall && begin->b == box));
}

// A falling, spinning body made kinematic must stop exactly where it is, and its old motion must
// not come back when it is made dynamic again.
TEST_F(BulletPhysicsWorldTest, SwitchingToKinematicFreezesTheBody) {
    const BodyId body = Body(BodyType::Dynamic, Vec3(0, 10, 0));
    Attach(body, ColliderShape::Sphere(0.5f));
    world.SetAngularVelocity(body, Vec3(0, 3, 0));
    for (int i = 0; i < 10; ++i) {
        world.Step(kStep);
    }
    Vec3 before;
    Quat rotationBefore;
    world.GetBodyPose(body, before, rotationBefore);
    EXPECT_LT(before.y, 10.0f);
    BodySettings settings;
    // The current settings are read first and one field is changed, because SetBodySettings takes
    // the whole set.
    ASSERT_TRUE(world.GetBodySettings(body, settings));
    settings.type = BodyType::Kinematic;
    world.SetBodySettings(body, settings);
    for (int i = 0; i < 10; ++i) {
        world.Step(kStep);
    }
    Vec3 after;
    Quat rotationAfter;
    world.GetBodyPose(body, after, rotationAfter);
    // Exact comparison on purpose: a frozen body may not drift at all over the ten steps.
    EXPECT_EQ(after, before);
    EXPECT_EQ(world.GetVelocity(body), Vec3(0.0f));
    // Back to dynamic, it starts from rest.
    settings.type = BodyType::Dynamic;
    world.SetBodySettings(body, settings);
    EXPECT_EQ(world.GetVelocity(body), Vec3(0.0f));
    EXPECT_EQ(world.GetAngularVelocity(body), Vec3(0.0f));
    // One more step must lower the body, which shows that gravity acts on it again.
    world.Step(kStep);
    world.GetBodyPose(body, after, rotationAfter);
    EXPECT_LT(after.y, before.y);
}

// One step is enough to check three things: drag slows the free axis, the locked Y axis ignores
// its velocity of 10, and the turn lock ignores the spin.
TEST_F(BulletPhysicsWorldTest, DragGravityAndLocks) {
    BodySettings settings;
    settings.usesGravity = false;
    settings.drag = 5.0f;
    settings.constraints = BodyConstraints::kLockMoveY | BodyConstraints::kLockTurn;
    const BodyId body = world.CreateBody(settings, Vec3(0.0f), kIdentity);
    Attach(body, ColliderShape::Sphere(0.5f));
    world.SetVelocity(body, Vec3(10, 10, 0));
    world.SetAngularVelocity(body, Vec3(0, 5, 0));
    world.Step(kStep);
    const Vec3 v = world.GetVelocity(body);
    // Drag divides the speed by 1 + drag * step: 10 / (1 + 5 * 0.02) = 9.09.
    EXPECT_NEAR(v.x, 10.0f / (1.0f + 5.0f * kStep), 1e-3f);
    Vec3 position;
    Quat rotation;
    world.GetBodyPose(body, position, rotation);
    EXPECT_FLOAT_EQ(position.y, 0.0f);
    EXPECT_GT(position.x, 0.0f);
    // A quaternion and its negative describe the same rotation, so w may be 1 or -1 for no turn.
    EXPECT_NEAR(std::abs(rotation.w), 1.0f, 1e-6f);
}

TEST_F(BulletPhysicsWorldTest, RayDownFindsGroundSurfaceNotItsOrigin) {
    // The ground object's origin is at y = 5, its box hangs below it with its top at y = 0.
    ColliderSettings ground;
    // The shape has its own offset besides the collider's position: 5 - 5.5 puts the centre at y =
    // -0.5, and half the height of 1 puts the top at y = 0.
    ground.shape = ColliderShape::Box(Vec3(100, 1, 100), Vec3(0, -5.5f, 0));
    ground.position = Vec3(0, 5, 0);
    const ColliderId id = world.CreateCollider(ground);
    RayHit hit;
    ASSERT_TRUE(world.Raycast(Vec3(3, 40, 2), Vec3(0, -1, 0), hit, PhysicsWorld::kUnlimited,
                              PhysicsLayers::kDefaultCastLayers));
    EXPECT_EQ(hit.colliderId, id);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 3.0f, 1e-4f);
    EXPECT_NEAR(hit.distance, 40.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    ColliderSettings read;
    ASSERT_TRUE(world.GetColliderSettings(id, read));
    // The settings give back the position as it was set, not the centre of the shifted box at
    // -0.5.
    EXPECT_EQ(read.position.y, 5.0f);
    // Too short, masked out, or on the ignored layer: no hit.
    EXPECT_FALSE(world.Raycast(Vec3(3, 40, 2), Vec3(0, -1, 0), hit, 39.0f, PhysicsLayers::kAllLayers));
    // The surface is 40 away, so a ray of 39 ends short of it. This mask has bit 4 alone, and the
    // ground was left on its default layer.
    EXPECT_FALSE(world.Raycast(Vec3(3, 40, 2), Vec3(0, -1, 0), hit, PhysicsWorld::kUnlimited, 1u << 4));
    world.SetColliderLayer(id, PhysicsLayers::kIgnoreRaycast);
    EXPECT_FALSE(world.Raycast(Vec3(3, 40, 2), Vec3(0, -1, 0), hit, PhysicsWorld::kUnlimited,
                               PhysicsLayers::kDefaultCastLayers));
    EXPECT_TRUE(world.Raycast(Vec3(3, 40, 2), Vec3(0, -1, 0), hit, PhysicsWorld::kUnlimited,
                              PhysicsLayers::kAllLayers));
}

// Sweeps and rays that return all hits sort them by distance, whatever the creation order, and
// include static and dynamic colliders alike.
TEST_F(BulletPhysicsWorldTest, CastsReportEveryColliderNearestFirst) {
    // Boxes at z = 15, 5 and 10 (created out of order), one on another layer, one on a dynamic body.
    const ColliderId far = StaticBox(Vec3(0, 0, 15), Vec3(2.0f));
    const ColliderId near = StaticBox(Vec3(0, 0, 5), Vec3(2.0f));
    const BodyId body = Body(BodyType::Dynamic, Vec3(0, 0, 10), false);
    const ColliderId middle = Attach(body, ColliderShape::Box(Vec3(2.0f)));
    const ColliderId other = StaticBox(Vec3(0, 0, 20), Vec3(2.0f), false, 5);
    const ColliderId beside = StaticBox(Vec3(3, 0, 25), Vec3(2.0f));

    // The mask drops the box on layer 5, and the box at x = 3 starts at x = 2, out of reach of a
    // radius of 0.5. Three of the five boxes remain.
    const auto spheres = world.SphereSweepHits(Vec3(0.0f), 0.5f, Vec3(0, 0, 1), PhysicsWorld::kUnlimited,
                                               PhysicsLayers::kAllLayers & ~PhysicsLayers::Mask(5));
    ASSERT_EQ(spheres.size(), 3u);
    EXPECT_EQ(spheres[0].colliderId, near);
    EXPECT_EQ(spheres[1].colliderId, middle);
    EXPECT_EQ(spheres[2].colliderId, far);
    // The box face is at z = 4 and the sphere's radius is 0.5, so its centre travels 3.5. The
    // distance is that of the centre, while the hit point lies on the face.
    EXPECT_NEAR(spheres[0].distance, 3.5f, 0.01f);
    EXPECT_NEAR(spheres[1].distance, 8.5f, 0.01f);
    EXPECT_NEAR(spheres[0].normal.z, -1.0f, 1e-3f);
    EXPECT_NEAR(spheres[0].point.z, 4.0f, 0.01f);

    // Casts that start inside a shape do not report it.
    const auto fromInside =
        world.SphereSweepHits(Vec3(0, 0, 5), 0.5f, Vec3(0, 0, 1), 30.0f, PhysicsLayers::kAllLayers);
    ASSERT_FALSE(fromInside.empty());
    EXPECT_EQ(fromInside.front().colliderId, middle);
    EXPECT_EQ(
        world.RaycastHits(Vec3(0, 0, 5), Vec3(0, 0, 1), 30.0f, PhysicsLayers::kAllLayers).front().colliderId,
        middle);

    // A wide sphere grazes the box beside the path; a ray does not.
    const auto wide =
        world.SphereSweepHits(Vec3(0.0f), 2.5f, Vec3(0, 0, 1), 30.0f, PhysicsLayers::kAllLayers);
    // A radius of 2.5 reaches past x = 2, where the side box begins, and this mask lets layer 5
    // through, so all five are hit.
    EXPECT_EQ(wide.size(), 5u);
    EXPECT_EQ(wide.back().colliderId, beside);

    // The direction has length 2 on purpose. Distances still come out in world units: the middle
    // box's face at z = 9 is reported at 9, not 4.5.
    const auto rays =
        world.RaycastHits(Vec3(0.0f), Vec3(0, 0, 2), PhysicsWorld::kUnlimited, PhysicsLayers::kAllLayers);
    ASSERT_EQ(rays.size(), 4u);
    EXPECT_EQ(rays[0].colliderId, near);
    EXPECT_EQ(rays[1].colliderId, middle);
    EXPECT_EQ(rays[2].colliderId, far);
    EXPECT_EQ(rays[3].colliderId, other);
    EXPECT_NEAR(rays[1].distance, 9.0f, 1e-3f);

    RayHit hit;
    // Runs backwards from z = 12, between the middle and the far box, so the first surface met is
    // the middle box's rear face at z = 11.
    ASSERT_TRUE(world.SegmentCast(Vec3(0, 0, 12), Vec3(0, 0, 0), hit, PhysicsLayers::kAllLayers));
    EXPECT_EQ(hit.colliderId, middle);
    EXPECT_NEAR(hit.point.z, 11.0f, 1e-3f);
    // Ends at z = 3.9, just before the near box's face at z = 4: a segment does not reach beyond
    // its end point.
    EXPECT_FALSE(world.SegmentCast(Vec3(0, 0, 2), Vec3(0, 0, 3.9f), hit, PhysicsLayers::kAllLayers));
}

// Three colliders on one body have to be told apart by rays, bounds and events. With the body at y
// = 3 the sphere is centred at y = 4, the box at y = 2 and the trigger at (2, 1.8, 0).
TEST_F(BulletPhysicsWorldTest, CompoundBodyTellsItsCollidersApart) {
    const ColliderId ground = StaticBox(Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    const BodyId body = Body(BodyType::Dynamic, Vec3(0, 3, 0), false);
    const ColliderId upper = Attach(body, ColliderShape::Sphere(0.5f), false, Vec3(0, 1, 0));
    const ColliderId lower = Attach(body, ColliderShape::Box(Vec3(1.0f)), false, Vec3(0, -1, 0));
    const ColliderId sensor = Attach(body, ColliderShape::Sphere(0.5f), true, Vec3(2, -1.2f, 0));
    RayHit hit;
    ASSERT_TRUE(world.Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), hit, PhysicsWorld::kUnlimited,
                              PhysicsLayers::kAllLayers));
    EXPECT_EQ(hit.colliderId, upper);
    ASSERT_TRUE(world.Raycast(Vec3(0, 2, 5), Vec3(0, 0, -1), hit, PhysicsWorld::kUnlimited,
                              PhysicsLayers::kAllLayers));
    EXPECT_EQ(hit.colliderId, lower);
    ASSERT_TRUE(world.Raycast(Vec3(2, 10, 0), Vec3(0, -1, 0), hit, PhysicsWorld::kUnlimited,
                              PhysicsLayers::kAllLayers));
    // This mask does not leave triggers out: rays hit them like solids. The top of the trigger is
    // at 1.8 + 0.5 = 2.3.
    EXPECT_EQ(hit.colliderId, sensor);
    EXPECT_NEAR(hit.point.y, 2.3f, 1e-3f);
    Vec3 lo;
    Vec3 hi;
    ASSERT_TRUE(world.GetColliderBounds(lower, lo, hi));
    EXPECT_NEAR(lo.y, 1.5f, 1e-4f);
    EXPECT_NEAR(hi.y, 2.5f, 1e-4f);

    BodySettings settings;
    world.GetBodySettings(body, settings);
    // Gravity was off so that the queries above found the body at its starting height. From here
    // it may fall.
    settings.usesGravity = true;
    world.SetBodySettings(body, settings);
    bool lowerTouched = false;
    bool upperTouched = false;
    bool sensorEntered = false;
    for (int i = 0; i < 120; ++i) {
        world.Step(kStep);
        // One Step, then three reads: the pairs are compared within the same step. The box's
        // underside starts at 1.5 and the trigger's at 1.3, so the trigger is about 0.2 inside the
        // ground when the box lands.
        lowerTouched |= !PairEvents(ground, lower).empty();
        upperTouched |= !PairEvents(ground, upper).empty();
        sensorEntered |= PairEvents(ground, sensor) == std::vector<std::string>{"enter"};
    }
    EXPECT_TRUE(lowerTouched);
    EXPECT_FALSE(upperTouched);
    EXPECT_TRUE(sensorEntered) << "a body's trigger reports the static ground it sinks into";
}

// Feeds unusable shapes, poses, masses, rays and step lengths to one world and checks that each is
// refused or clamped while the rest keeps working.
TEST_F(BulletPhysicsWorldTest, BadInputIsLoggedAndHarmless) {
    ColliderSettings empty;
    // Two vertices and no indices: a handle still comes back, but there is no geometry, so asking
    // for bounds fails.
    empty.shape = ColliderShape::Mesh({Vec3(0.0f), Vec3(1, 0, 0)}, {});
    const ColliderId mesh = world.CreateCollider(empty);
    EXPECT_TRUE(Log::Contains("mesh collider has no triangles"));
    Vec3 lo;
    Vec3 hi;
    EXPECT_FALSE(world.GetColliderBounds(mesh, lo, hi));

    const BodyId body = Body(BodyType::Kinematic, Vec3(0.0f));
    const ColliderId capsule = Attach(body, ColliderShape::Capsule(0.0f, 2.0f));
    EXPECT_TRUE(Log::Contains("capsule collider radius must be positive"));
    const ColliderId zone = StaticBox(Vec3(0.0f), Vec3(1.0f), true);
    EXPECT_EQ(StepPair(zone, capsule), "enter") << "the clamped capsule is a thin rod";

    // Cleared so that the next check can only be met by the message about the pose.
    Log::Clear();
    const float nan = std::nanf("");
    world.SetBodyPose(body, Vec3(nan, 0, 0), kIdentity);
    EXPECT_TRUE(Log::Contains("not finite"));
    Vec3 position;
    Quat rotation;
    world.GetBodyPose(body, position, rotation);
    // The pose is refused as a whole, and the body keeps its last valid position.
    EXPECT_EQ(position, Vec3(0.0f));
    world.SetVelocity(body, Vec3(nan));
    BodySettings massless;
    massless.mass = 0.0f;
    // A zero mass and a zero quaternion, which is no rotation, arrive together. After a step the
    // pose must still consist of finite numbers.
    const BodyId dynamic = world.CreateBody(massless, Vec3(0, 5, 0), Quat(0, 0, 0, 0));
    EXPECT_TRUE(Log::Contains("body mass must be positive"));
    world.Step(kStep);
    world.GetBodyPose(dynamic, position, rotation);
    EXPECT_TRUE(math::IsFinite(position) && math::IsFinite(rotation));
    RayHit hit;
    // A zero direction cannot be normalised, so the cast reports no hit.
    EXPECT_FALSE(world.Raycast(Vec3(0.0f), Vec3(0.0f), hit, 10.0f, PhysicsLayers::kAllLayers));
    EXPECT_FALSE(world.Raycast(Vec3(nan), Vec3(0, 1, 0), hit, 10.0f, PhysicsLayers::kAllLayers));
    EXPECT_TRUE(
        world.SphereSweepHits(Vec3(0.0f), 0.0f, Vec3(0, 1, 0), 1.0f, PhysicsLayers::kAllLayers).empty());
    world.Step(nan);
    world.Step(-1.0f);
    // The zone and the capsule still overlap, yet the list is empty: a refused step reports
    // nothing and leaves no events of the step before.
    EXPECT_TRUE(world.Events().empty());
    EXPECT_TRUE(Log::Contains("Physics: a step must be finite and 0 s or more"));
    // Stale handles are ignored.
    world.DestroyBody(dynamic);
    world.SetBodyPose(dynamic, Vec3(1.0f), kIdentity);
    EXPECT_FALSE(world.GetBodyPose(dynamic, position, rotation));
}

TEST_F(BulletPhysicsWorldTest, MeshColliderIsHitAndTouched) {
    // Two triangles forming a 4 x 4 square at y = 0.
    ColliderSettings floor;
    // Both index triples are wound so that their normals point up, towards the ray. They share the
    // diagonal x = z, and the ray at (1, 1) lands on that seam.
    floor.shape = ColliderShape::Mesh({Vec3(-2, 0, -2), Vec3(2, 0, -2), Vec3(2, 0, 2), Vec3(-2, 0, 2)},
                                      {0, 2, 1, 0, 3, 2});
    const ColliderId mesh = world.CreateCollider(floor);
    RayHit hit;
    ASSERT_TRUE(world.Raycast(Vec3(1, 5, 1), Vec3(0, -1, 0), hit, PhysicsWorld::kUnlimited,
                              PhysicsLayers::kAllLayers));
    EXPECT_EQ(hit.colliderId, mesh);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    // The plane has no thickness. A sphere of radius 0.5 centred at 0.4 cuts it by 0.1, and at 0.6
    // it clears it by 0.1.
    const BodyId body = Body(BodyType::Kinematic, Vec3(0, 0.4f, 0));
    const ColliderId sensor = Attach(body, ColliderShape::Sphere(0.5f), true);
    EXPECT_EQ(StepPair(mesh, sensor), "enter");
    world.SetBodyPose(body, Vec3(0, 0.6f, 0), kIdentity);
    EXPECT_EQ(StepPair(mesh, sensor), "leave");
}

// The collider outlives its body. Its offset (0, 1, 0) is turned into the world position (5, 1,
// 0), so the shape does not jump when the parent goes away.
TEST_F(BulletPhysicsWorldTest, DestroyingABodyLeavesItsCollidersStaticWhereTheyWere) {
    const BodyId body = Body(BodyType::Kinematic, Vec3(5, 0, 0));
    const ColliderId sphere = Attach(body, ColliderShape::Sphere(0.5f), false, Vec3(0, 1, 0));
    world.DestroyBody(body);
    ColliderSettings read;
    ASSERT_TRUE(world.GetColliderSettings(sphere, read));
    EXPECT_FALSE(read.body.valid());
    EXPECT_EQ(read.position, Vec3(5, 1, 0));
    RayHit hit;
    ASSERT_TRUE(world.Raycast(Vec3(5, 10, 0), Vec3(0, -1, 0), hit, PhysicsWorld::kUnlimited,
                              PhysicsLayers::kAllLayers));
    EXPECT_EQ(hit.colliderId, sphere);
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
}

// Bounds, rays and sweeps must use the latest pose set on a body, without waiting for Step to
// carry it over.
TEST_F(BulletPhysicsWorldTest, QueriesSeeBodiesWhereTheyWereLastPlacedBeforeAnyStep) {
    // A kinematic body with a sphere on an offset, a dynamic one (no gravity) whose trigger follows it,
    // and a kinematic body with two colliders; each placed twice since the last step.
    const BodyId kinematic = Body(BodyType::Kinematic, Vec3(0, 0, 0));
    const ColliderId sphere = Attach(kinematic, ColliderShape::Sphere(0.5f), false, Vec3(0, 1, 0));
    const BodyId dynamic = Body(BodyType::Dynamic, Vec3(0, 0, 20), false);
    const ColliderId solid = Attach(dynamic, ColliderShape::Sphere(0.5f));
    const ColliderId trigger = Attach(dynamic, ColliderShape::Sphere(0.5f), true, Vec3(0, 3, 0));
    const BodyId pair = Body(BodyType::Kinematic, Vec3(0, 0, 40));
    const ColliderId left = Attach(pair, ColliderShape::Sphere(0.5f), false, Vec3(-1, 0, 0));
    const ColliderId right = Attach(pair, ColliderShape::Sphere(0.5f), false, Vec3(1, 0, 0));
    // Puts the shapes into the world at x = 0 first, so that old positions exist which could
    // wrongly be found later.
    world.Step(kStep);
    // Two placements without a step between them: the second has to win, and the first, at x = 7,
    // must leave no trace.
    for (const float x : {7.0f, 10.0f}) {
        world.SetBodyPose(kinematic, Vec3(x, 0, 0), kIdentity);
        world.SetBodyPose(dynamic, Vec3(x, 0, 20), kIdentity);
        world.SetBodyPose(pair, Vec3(x, 0, 40), kIdentity);
    }
    struct Case {
        ColliderId collider;
        Vec3 centre;
    };
    // Expected centres are the last body position plus the collider's offset, such as 10 - 1 = 9
    // for the left sphere.
    for (const Case& c :
         {Case{sphere, Vec3(10, 1, 0)}, Case{solid, Vec3(10, 0, 20)}, Case{trigger, Vec3(10, 3, 20)},
          Case{left, Vec3(9, 0, 40)}, Case{right, Vec3(11, 0, 40)}}) {
        SCOPED_TRACE(c.collider.slot);
        Vec3 min;
        Vec3 max;
        ASSERT_TRUE(world.GetColliderBounds(c.collider, min, max));
        EXPECT_NEAR((min.x + max.x) * 0.5f, c.centre.x, 1e-4f);
        EXPECT_NEAR((min.y + max.y) * 0.5f, c.centre.y, 1e-4f);
        EXPECT_NEAR((min.z + max.z) * 0.5f, c.centre.z, 1e-4f);
        RayHit hit;
        ASSERT_TRUE(world.Raycast(c.centre + Vec3(0, 0, -5), Vec3(0, 0, 1), hit, PhysicsWorld::kUnlimited,
                                  PhysicsLayers::kAllLayers));
        EXPECT_EQ(hit.colliderId, c.collider);
        // The ray starts 5 in front of the centre and meets the sphere's surface half a unit
        // before it.
        EXPECT_NEAR(hit.point.z, c.centre.z - 0.5f, 1e-3f);
        // Where it stood at the last step and in between, nothing is left.
        for (const float x : {0.0f, 7.0f}) {
            // Shifts the expected centre back by the body's movement: the left sphere, now at x =
            // 9, was at -1 and then at 6. A sphere left there would be met at 4.5, within the
            // ray's 4.8.
            const Vec3 old(c.centre.x - 10.0f + x, c.centre.y, c.centre.z);
            EXPECT_FALSE(
                world.Raycast(old + Vec3(0, 0, -5), Vec3(0, 0, 1), hit, 4.8f, PhysicsLayers::kAllLayers))
                << "at x " << old.x;
        }
        const std::vector<RayHit> swept =
            world.SphereSweepHits(c.centre + Vec3(0, 5, 0), 0.1f, Vec3(0, -1, 0), PhysicsWorld::kUnlimited,
                                  PhysicsLayers::kAllLayers);
        // Searches all hits instead of the first, because the sweep down to the solid sphere
        // passes through the trigger 3 above it.
        EXPECT_TRUE(std::any_of(swept.begin(), swept.end(),
                                [&c](const RayHit& h) { return h.colliderId == c.collider; }));
    }
    // A body placed and destroyed before the step, its slot taken by a new body: the step is sound and
    // the new body stands where it was made.
    world.SetBodyPose(kinematic, Vec3(50, 0, 0), kIdentity);
    world.DestroyCollider(sphere);
    world.DestroyBody(kinematic);
    const BodyId reused = Body(BodyType::Kinematic, Vec3(-30, 0, 0));
    // The test depends on the new body getting the same slot; otherwise a pose still waiting for
    // the old body could not reach it.
    EXPECT_EQ(reused.slot, kinematic.slot);
    const ColliderId fresh = Attach(reused, ColliderShape::Sphere(0.5f));
    world.Step(kStep);
    RayHit hit;
    ASSERT_TRUE(world.Raycast(Vec3(-30, 10, 0), Vec3(0, -1, 0), hit, PhysicsWorld::kUnlimited,
                              PhysicsLayers::kAllLayers));
    EXPECT_EQ(hit.colliderId, fresh);
    // Nothing may stand at x = 50: the pose set before the destruction must not be applied to the
    // body that took over the slot.
    EXPECT_FALSE(world.Raycast(Vec3(50, 10, 0), Vec3(0, -1, 0), hit, PhysicsWorld::kUnlimited,
                               PhysicsLayers::kAllLayers));
}

} // namespace
