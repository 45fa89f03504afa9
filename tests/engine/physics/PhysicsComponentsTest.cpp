/*
 * Runs scene objects with colliders and rigid bodies against a real Bullet world and checks what
 * reaches components and queries. The fixture installs the world as a service, then drives it
 * through a headless host at one physics tick per frame, so a test changes objects, runs frames,
 * and reads the result from transforms, raycasts or a shared event log. EventLog components append
 * to that log through a raw pointer, and Take empties it between phases. Changes to a transform or
 * an object's layer are checked only after a frame has run, because the world picks them up at its
 * next step.
 */
#include "engine/headless/HeadlessHost.h"
#include "engine/physics/BulletPhysicsWorld.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Writes "<label>.<event>(<other object's tag>)" for every trigger and contact report it receives, and
// keeps the last contact.
class EventLog : public Component {
public:
    EventLog(std::vector<std::string>* log, std::string label) : m_log(log), m_label(std::move(label)) {}

    void OnBodyEnter(Collider& other) override { Note("enter", other); }
    void OnBodyStay(Collider& other) override { Note("stay", other); }
    void OnBodyLeave(Collider& other) override { Note("leave", other); }
    void OnContactBegin(const Contact& c) override { NoteContact("begin", c); }
    void OnContactStay(const Contact& c) override { NoteContact("contact-stay", c); }
    void OnContactEnd(const Contact& c) override { NoteContact("end", c); }

    // Begin, stay and end reports all overwrite the entry, so it has to be read before a later
    // report from an object with the same tag replaces it.
    std::map<std::string, Contact> lastContact; // by the other side's tag

private:
    void Note(const char* what, const Collider& other) {
        m_log->push_back(m_label + "." + what + "(" + other.object().tag() + ")");
    }
    void NoteContact(const char* what, const Contact& c) {
        // The report is seen from the receiving side.
        EXPECT_TRUE(c.thisCollider != nullptr && c.otherCollider != nullptr);
        for (const ContactPoint& p : c.points) {
            EXPECT_EQ(p.thisCollider, c.thisCollider);
            EXPECT_EQ(p.otherCollider, c.otherCollider);
        }
        // Stored as a copy, so a test can look at the contact after the callback has returned. The
        // collider pointers in it are still plain pointers and are good only while those colliders
        // exist.
        lastContact[c.otherCollider->object().tag()] = c;
        Note(what, *c.otherCollider);
    }

    // Not owned. It points at the fixture's log, which is declared before the host and so is
    // destroyed after it.
    std::vector<std::string>* m_log;
    std::string m_label;
};

// Deactivates its own object on the first entry, as a one-shot volume does.
class OneShot : public Component {
public:
    // Changes the scene from inside event delivery, while the world may still have the other side
    // of the same event to report.
    void OnBodyEnter(Collider&) override { object().SetActivated(false); }
};

class PhysicsComponentsTest : public ::testing::Test {
protected:
    PhysicsComponentsTest() {
        Log::Clear();
        // Installed before the host exists, so that colliders and bodies added later find a world.
        // Adding it to the runtime as a system is what makes RunFrame step it.
        Services::Install<PhysicsWorld>(world);
        host = std::make_unique<HeadlessHost>(1.0f / 50.0f); // one physics tick per frame
        host->runtime().AddSystem(*world);
    }
    ~PhysicsComponentsTest() override {
        // The host goes first so that its components are torn down while the world is still
        // installed. Clearing the service afterwards keeps this test's world from leaking into the
        // next one.
        host.reset();
        Services::Install<PhysicsWorld>(nullptr);
    }

    SceneObject& Object(const std::string& name, const std::string& tag, const Vec3& position,
                        SceneObject* parent = nullptr) {
        // The parent is set before the position, and SetPosition works in world space, so a
        // child's coordinates are not relative to its parent. The walker's "Body" at (-3.05, 1, 0)
        // under a root at (-3.05, 0, 0) ends up one unit above it.
        SceneObject& o = host->runtime().CreateObject(name, parent);
        o.SetTag(tag);
        o.transform().SetPosition(position);
        return o;
    }

    // Moves only the new entries of the log out.
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    std::vector<std::string> log; // outlives the host
    std::shared_ptr<BulletPhysicsWorld> world = std::make_shared<BulletPhysicsWorld>();
    std::unique_ptr<HeadlessHost> host;
};

TEST_F(PhysicsComponentsTest, WalkingThroughAVolumeReportsToBothSidesInOrder) {
    SceneObject& zone = Object("Zone", "Glow Trigger", Vec3(0, 1, 0));
    zone.Add<BoxCollider>()->SetSensor(true);
    zone.Get<BoxCollider>()->SetSize(Vec3(1, 2, 1));
    zone.Add<EventLog>(&log, "zone");
    // The body is the root, its capsule on a child: both objects hear about the child's overlaps.
    SceneObject& player = Object("Player", "Player", Vec3(-3.05f, 0, 0));
    RigidBody* body = player.Add<RigidBody>();
    body->SetKinematic(true);
    player.Add<EventLog>(&log, "root");
    SceneObject& mesh = Object("Body", "Player", Vec3(-3.05f, 1, 0), &player);
    CapsuleCollider* capsule = mesh.Add<CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(1.8f);
    mesh.Add<EventLog>(&log, "body");
    // The capsule has no body on its own object and finds the one on its parent.
    EXPECT_EQ(capsule->AttachedBody(), body);

    std::vector<std::string> kinds;
    for (int i = 1; i <= 60; ++i) {
        // Only the root moves, and the capsule's child object follows it. The 0.05 in the start
        // position keeps every step clear of the touching limit: x goes from -0.95 to -0.85 on the
        // way in and from 0.85 to 0.95 on the way out.
        player.transform().SetPosition(Vec3(-3.05f + 0.1f * static_cast<float>(i), 0, 0));
        host->RunFrame();
        for (const std::string& entry : Take()) {
            kinds.push_back(entry);
        }
    }
    // Touching while |x| <= 0.9: from step 22 (x = -0.85) to step 39 (x = 0.85).
    std::vector<std::string> expected;
    // Rebuilds the event sequence from the geometry: half the zone's width, 0.5, plus the
    // capsule's radius, 0.4, gives the limit of 0.9. That makes one enter, 17 stays and one leave
    // at step 40, with three lines each, so 57 entries.
    for (int i = 1; i <= 60; ++i) {
        const float x = -3.05f + 0.1f * static_cast<float>(i);
        const bool inside = std::abs(x) <= 0.9f;
        const bool wasInside = std::abs(x - 0.1f) <= 0.9f;
        const char* what = inside ? (wasInside ? "stay" : "enter") : (wasInside ? "leave" : nullptr);
        if (what != nullptr) {
            expected.push_back(std::string("zone.") + what + "(Player)");
            expected.push_back(std::string("body.") + what + "(Glow Trigger)");
            expected.push_back(std::string("root.") + what + "(Glow Trigger)");
        }
    }
    // The world orders the two sides by its own handles; compare each step's three lines as a set.
    ASSERT_EQ(kinds.size(), expected.size());
    // Both lists have the same length, a multiple of three, so each slice stays in range. Sorting
    // inside a slice drops the order of the listeners but keeps the order of the steps.
    for (std::size_t i = 0; i < kinds.size(); i += 3) {
        std::vector<std::string> got(kinds.begin() + i, kinds.begin() + i + 3);
        std::vector<std::string> want(expected.begin() + i, expected.begin() + i + 3);
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << "at entry " << i;
    }
    // Only the zone's own line ends in "(Player)", so this also pins that the zone hears of the
    // first entry before the body and the root do.
    EXPECT_EQ(kinds.front().substr(kinds.front().find('.')), ".enter(Player)") << kinds.front();
}

TEST_F(PhysicsComponentsTest, TriggerAgainstTriggerReportsBothWays) {
    SceneObject& zone = Object("Zone", "LevelTrigger", Vec3(0.0f));
    zone.Add<BoxCollider>()->SetSensor(true);
    zone.Add<EventLog>(&log, "zone");
    SceneObject& car = Object("Car", "Player", Vec3(0.3f, 0, 0));
    car.Add<RigidBody>()->SetKinematic(true);
    car.Add<SphereCollider>()->SetSensor(true);
    car.Add<EventLog>(&log, "car");
    host->RunFrame();
    auto got = Take();
    // Sorted because the test does not fix which of the two sides is told first.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"car.enter(LevelTrigger)", "zone.enter(Player)"}));
}

TEST_F(PhysicsComponentsTest, DeactivationMidOverlapEndsItWithoutLeave) {
    SceneObject& zone = Object("Zone", "Untagged", Vec3(0.0f));
    zone.Add<BoxCollider>()->SetSensor(true);
    zone.Add<EventLog>(&log, "zone");
    SceneObject& player = Object("Player", "Player", Vec3(0.0f));
    player.Add<RigidBody>()->SetKinematic(true);
    player.Add<SphereCollider>();
    host->RunFrames(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"zone.enter(Player)", "zone.stay(Player)"}));
    // Deactivating drops the overlap without a leave, and the world forgets the pair. That is why
    // the reactivated player gets an enter again and not a stay.
    player.SetActivated(false);
    host->RunFrames(3);
    EXPECT_TRUE(Take().empty());
    player.SetActivated(true);
    host->RunFrame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"zone.enter(Player)"}));
    // Disabling the zone's own collider does the same from the other side.
    zone.Get<BoxCollider>()->SetEnabled(false);
    host->RunFrames(2);
    EXPECT_TRUE(Take().empty());
    zone.Get<BoxCollider>()->SetEnabled(true);
    host->RunFrame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"zone.enter(Player)"}));
    host->runtime().DestroyNow(player);
    host->RunFrames(2);
    EXPECT_TRUE(Take().empty());
    // Destroying the player takes its body and its sphere out of the world. The one collider left
    // is the zone's box.
    EXPECT_EQ(world->scene().bodyCount(), 0u);
    EXPECT_EQ(world->scene().colliderCount(), 1u);
}

TEST_F(PhysicsComponentsTest, AVolumeThatDeactivatesItselfOnEntryIsSafe) {
    SceneObject& zone = Object("Zone", "Untagged", Vec3(0.0f));
    zone.Add<BoxCollider>()->SetSensor(true);
    zone.Add<OneShot>();
    SceneObject& player = Object("Player", "Player", Vec3(0.0f));
    player.Add<RigidBody>()->SetKinematic(true);
    player.Add<SphereCollider>();
    player.Add<EventLog>(&log, "player");
    host->RunFrames(3);
    EXPECT_FALSE(zone.IsActivatedSelf());
    const auto got = Take();
    // The volume switches itself off while the entry is being reported, so the player hears of it
    // once or not at all, depending on which side is told first. Three frames leave room for a
    // wrong stay or leave to show up.
    EXPECT_LE(got.size(), 1u) << "no report after the volume left, and never a leave";
    for (const std::string& entry : got) {
        EXPECT_EQ(entry, "player.enter(Untagged)");
    }
}

TEST_F(PhysicsComponentsTest, BoxRestingOnGroundAndAgainstAWall) {
    SceneObject& ground = Object("Ground", "ground", Vec3(0, -0.5f, 0));
    ground.Add<BoxCollider>()->SetSize(Vec3(40, 1, 40));
    EventLog* groundLog = ground.Add<EventLog>(&log, "ground");
    SceneObject& wall = Object("Wall", "Wall", Vec3(4, 2, 0));
    wall.Add<BoxCollider>()->SetSize(Vec3(1, 4, 10));
    SceneObject& crate = Object("Crate", "Crate", Vec3(0, 1, 0));
    crate.Add<RigidBody>();
    crate.Add<BoxCollider>();
    EventLog* crateLog = crate.Add<EventLog>(&log, "crate");

    // Two seconds are 100 frames. The ground's top is at -0.5 + 0.5 = 0, so the unit crate drops
    // from y = 1 and settles with its centre at 0.5.
    host->RunFor(2.0);
    auto entries = Take();
    // Ground and crate write to the same log, so the ground's lines are removed before the first
    // and last entries are checked.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const std::string& e) { return e.rfind("crate.", 0) != 0; }),
                  entries.end());
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front(), "crate.begin(ground)");
    EXPECT_EQ(entries.back(), "crate.contact-stay(ground)");
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f) << "the body's pose reaches its transform";
    // Indexing the map with an unseen tag creates an empty Contact, so a contact that was never
    // reported fails here; without the check the loop below would pass by doing nothing.
    ASSERT_FALSE(crateLog->lastContact["ground"].points.empty());
    for (const ContactPoint& p : crateLog->lastContact["ground"].points) {
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f) << "from the ground towards the crate";
        EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
    }
    ASSERT_FALSE(groundLog->lastContact["Crate"].points.empty());
    for (const ContactPoint& p : groundLog->lastContact["Crate"].points) {
        // The same contact seen from the ground: the normal points towards the receiver, so its
        // sign is the opposite of the crate's.
        EXPECT_NEAR(p.normal.y, -1.0f, 1e-3f);
    }

    // Slide it into the wall along the ground (no friction stops it at this speed before it arrives).
    RigidBody* body = crate.Get<RigidBody>();
    body->SetConstraints(BodyConstraints::kLockTurn);
    bool wallReached = false;
    for (int i = 0; i < 100 && !wallReached; ++i) {
        // Set again each frame so that friction cannot use the speed up, while the vertical part
        // is left to the simulation. At 5 units per second a frame covers 0.1, so the 3 units to
        // the wall take about 30 of the 100 frames allowed.
        body->SetVelocity(Vec3(5, body->velocity().y, 0));
        host->RunFrame();
        for (const std::string& entry : Take()) {
            wallReached |= entry == "crate.begin(Wall)";
        }
    }
    ASSERT_TRUE(wallReached);
    // The loop stopped in the frame of the first touch, so this is still the begin report. The
    // wall's near face is at 4 - 0.5 = 3.5, which is where the points must lie.
    const Contact& atWall = crateLog->lastContact["Wall"];
    ASSERT_EQ(atWall.otherCollider, wall.Get<BoxCollider>());
    ASSERT_EQ(atWall.thisCollider, crate.Get<BoxCollider>());
    ASSERT_FALSE(atWall.points.empty());
    for (const ContactPoint& p : atWall.points) {
        EXPECT_NEAR(p.normal.x, -1.0f, 1e-3f) << "from the wall towards the crate";
        EXPECT_NEAR(p.normal.y, 0.0f, 1e-3f);
        EXPECT_NEAR(p.point.x, 3.5f, 0.05f);
    }
}

TEST_F(PhysicsComponentsTest, KinematicFreezesAndTransformsMoveBodies) {
    SceneObject& ball = Object("Ball", "ball", Vec3(0, 10, 0));
    RigidBody* body = ball.Add<RigidBody>();
    ball.Add<SphereCollider>();
    host->RunFrames(10);
    const Vec3 falling = ball.transform().position();
    EXPECT_LT(falling.y, 9.9f);
    EXPECT_LT(body->velocity().y, -1.0f);
    body->SetKinematic(true);
    host->RunFrames(10);
    // Compared exactly: once kinematic, the body must not drift at all, and its falling speed is
    // dropped.
    EXPECT_EQ(ball.transform().position(), falling);
    EXPECT_EQ(body->velocity(), Vec3(0.0f));
    // A kinematic body follows its transform; queries see it there.
    ball.transform().SetPosition(Vec3(20, 1, 0));
    host->RunFrame();
    RayHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(20, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider, ball.Get<SphereCollider>());
    // The sphere's radius is 0.5 and its centre is now at y = 1, so the ray meets its top at 1.5.
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
    // Back to dynamic: it falls from where it stands, at rest.
    body->SetKinematic(false);
    // Neither the earlier fall nor the jump to x = 20 may turn into speed when the body becomes
    // dynamic again.
    EXPECT_EQ(body->velocity(), Vec3(0.0f));
    host->RunFrames(5);
    EXPECT_LT(ball.transform().position().y, 1.0f);
    EXPECT_NEAR(ball.transform().position().x, 20.0f, 1e-4f);
}

TEST_F(PhysicsComponentsTest, RayDownFindsTheGroundWhoseOriginIsAboveItsSurface) {
    SceneObject& ground = Object("Terrain", "ground", Vec3(0, 5, 0));
    ground.SetLayer(8);
    BoxCollider* box = ground.Add<BoxCollider>();
    box->SetSize(Vec3(100, 1, 100));
    // The offset puts the box's centre at 5 - 5.5 = -0.5, so it spans y = -1 to 0 and its surface
    // lies five units below the object's origin. No frame has run yet, so the raycast below also
    // shows that new sizes and centres take effect at once.
    box->SetCenter(Vec3(0, -5.5f, 0));
    RayHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(7, 30, -3), Vec3(0, -1, 0), hit, PhysicsWorld::kUnlimited,
                                 PhysicsLayers::Mask(8)));
    EXPECT_EQ(hit.collider, box);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_EQ(hit.collider->object().transform().position().y, 5.0f);
    // Same ray, but the mask asks for layer 9 while the ground is still on 8, so it finds nothing.
    EXPECT_FALSE(Physics::Raycast(Vec3(7, 30, -3), Vec3(0, -1, 0), hit, PhysicsWorld::kUnlimited,
                                  PhysicsLayers::Mask(9)));
    // The layer follows the object's at the next physics step.
    ground.SetLayer(9);
    host->RunFrame();
    EXPECT_TRUE(Physics::Raycast(Vec3(7, 30, -3), Vec3(0, -1, 0), hit, PhysicsWorld::kUnlimited,
                                 PhysicsLayers::Mask(9)));
    const Bounds b = box->bounds();
    EXPECT_NEAR(b.max.y, 0.0f, 1e-4f);
    EXPECT_NEAR(b.min.y, -1.0f, 1e-4f);
}

TEST_F(PhysicsComponentsTest, SphereCastAllReturnsHitsInDistanceOrder) {
    std::vector<Collider*> boxes;
    // Added out of order on purpose: boxes[0] is at z = 12, boxes[1] at 4 and boxes[2] at 8, so
    // hits in creation order would fail.
    for (float z : {12.0f, 4.0f, 8.0f}) {
        SceneObject& o = Object("Box" + std::to_string(static_cast<int>(z)), "Untagged", Vec3(0, 1, z));
        boxes.push_back(o.Add<BoxCollider>());
    }
    const auto hits = Physics::SphereSweepHits(Vec3(0, 1, 0), 0.25f, Vec3(0, 0, 1), 20.0f);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, boxes[1]);
    EXPECT_EQ(hits[1].collider, boxes[2]);
    EXPECT_EQ(hits[2].collider, boxes[0]);
    EXPECT_LT(hits[0].distance, hits[1].distance);
    EXPECT_LT(hits[1].distance, hits[2].distance);
    // The nearest box's face is at 4 - 0.5 = 3.5, and the sphere's centre stops its radius of 0.25
    // before that.
    EXPECT_NEAR(hits[0].distance, 3.25f, 0.01f);
    // Moving a static collider's object moves the collider.
    boxes[1]->object().transform().SetPosition(Vec3(5, 1, 4));
    host->RunFrame();
    EXPECT_EQ(Physics::SphereSweepHits(Vec3(0, 1, 0), 0.25f, Vec3(0, 0, 1), 20.0f).size(), 2u);
}

TEST_F(PhysicsComponentsTest, BodiesClaimTheirCollidersInEitherOrderAndCopiesJoinTheWorld) {
    SceneObject& crate = Object("Crate", "Untagged", Vec3(0, 5, 0));
    SceneObject& handle = Object("Handle", "Untagged", Vec3(0, 5.5f, 0), &crate);
    SphereCollider* knob = handle.Add<SphereCollider>();
    BoxCollider* box = crate.Add<BoxCollider>();
    // No body exists yet. Adding one to the crate then claims both the box beside it and the
    // sphere on its child.
    EXPECT_EQ(box->AttachedBody(), nullptr);
    RigidBody* body = crate.Add<RigidBody>();
    EXPECT_EQ(box->AttachedBody(), body);
    EXPECT_EQ(knob->AttachedBody(), body);
    host->RunFrames(10);
    EXPECT_LT(crate.transform().position().y, 5.0f);
    EXPECT_NEAR(handle.transform().position().y - crate.transform().position().y, 0.5f, 1e-4f);
    RayHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 20, 0), Vec3(0, -1, 0), hit));
    // The sphere reaches half a unit above the handle, and the handle is half a unit above the
    // crate, so its top is higher than the box's and the ray meets it first.
    EXPECT_EQ(hit.collider, knob) << "the child's collider rides on the body";
    EXPECT_NEAR(hit.point.y, handle.transform().position().y + 0.5f, 1e-3f);

    // Without its body the colliders stay where they are, static.
    body->SetEnabled(false);
    const float restY = crate.transform().position().y;
    host->RunFrames(5);
    EXPECT_EQ(box->AttachedBody(), nullptr);
    EXPECT_EQ(crate.transform().position().y, restY);
    EXPECT_EQ(world->scene().bodyCount(), 0u);

    // A copy of a static box is a box of its own in the world.
    SceneObject& copy = host->runtime().Clone(crate);
    // Moved well away from the original so that the rays below can only meet the copy.
    copy.transform().SetPosition(Vec3(30, 0, 0));
    host->RunFrame();
    ASSERT_TRUE(Physics::Raycast(Vec3(30, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(&hit.collider->object(), copy.FindChild("Handle"));
    // At y = -0.25 the ray runs under the copied sphere, which spans y = 0 to 1, and so meets only
    // the copied box.
    ASSERT_TRUE(Physics::Raycast(Vec3(30, -0.25f, -10), Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider, copy.Get<BoxCollider>());
    EXPECT_NE(hit.collider, box);
}

TEST_F(PhysicsComponentsTest, BadShapesAreLoggedAndHarmless) {
    SceneObject& wall = Object("Wall", "Untagged", Vec3(0.0f));
    wall.Add<MeshCollider>();
    // Merely adding a mesh collider without a mesh logs this; no frame is needed.
    EXPECT_TRUE(Log::Contains("mesh collider has no triangles"));
    SceneObject& actor = Object("Actor", "Player", Vec3(0, 3, 0));
    actor.Add<RigidBody>();
    CapsuleCollider* capsule = actor.Add<CapsuleCollider>();
    capsule->SetRadius(0.0f);
    EXPECT_TRUE(Log::Contains("capsule collider radius must be positive"));
    host->RunFrames(20);
    // A degenerate shape must not put NaN or infinity into the body's pose, and the check on y
    // shows that the body still falls.
    EXPECT_TRUE(math::IsFinite(actor.transform().position()));
    EXPECT_TRUE(math::IsFinite(actor.transform().rotation()));
    EXPECT_LT(actor.transform().position().y, 3.0f);
    RayHit hit;
    EXPECT_FALSE(Physics::Raycast(Vec3(0, -10, 0), Vec3(0, 1, 0), hit, 9.0f));
}

TEST_F(PhysicsComponentsTest, WithoutAWorldCollidersLogAndQueriesFindNothing) {
    // Replaces the service before any object is made. The host still holds the fixture's world as
    // a system, but colliders look it up through the service and get no valid id.
    Services::Install<PhysicsWorld>(nullptr);
    SceneObject& lone = Object("Lone", "Untagged", Vec3(0.0f));
    BoxCollider* box = lone.Add<BoxCollider>();
    EXPECT_TRUE(Log::Contains("Lone: no physics world"));
    EXPECT_FALSE(box->id().valid());
    RayHit hit;
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_TRUE(Physics::SphereSweepHits(Vec3(0, 10, 0), 1.0f, Vec3(0, -1, 0)).empty());
    // Tears the components down while no world is installed. The fixture's destructor resets the
    // host again, which does nothing on an empty pointer.
    host.reset();
}

// Counts only the stays it hears, or only the enters and leaves.
class StayCounter : public Component {
public:
    explicit StayCounter(int* stays) : m_stays(stays) {}
    void OnBodyStay(Collider&) override { ++*m_stays; }

private:
    // Not owned: the counter has to outlive the last frame in which this component can hear a
    // stay.
    int* m_stays;
};
// Adds no overrides of its own and hears everything EventLog hears, stays included, so events must
// also reach handlers inherited from a base class.
class CrossingCounter : public EventLog {
public:
    using EventLog::EventLog;
};

TEST_F(PhysicsComponentsTest, EachEventReachesEveryComponentThatHearsItOnBothObjects) {
    // The zone's stays go to a counter that hears nothing else; the body's root has one component for
    // stays and a log that hears everything through the class it derives from.
    SceneObject& zone = Object("Zone", "Zone", Vec3(0, 1, 0));
    zone.Add<BoxCollider>()->SetSensor(true);
    int zoneStays = 0;
    zone.Add<StayCounter>(&zoneStays);
    SceneObject& walker = Object("Walker", "Walker", Vec3(-3, 0, 0));
    walker.Add<RigidBody>()->SetKinematic(true);
    int rootStays = 0;
    walker.Add<StayCounter>(&rootStays);
    walker.Add<CrossingCounter>(&log, "root");
    SceneObject& shape = Object("Shape", "Walker", Vec3(-3, 1, 0), &walker);
    shape.Add<SphereCollider>();

    // Inside while |x| < 1: x = -0.5, 0, 0.5.
    for (const float x : {-1.5f, -0.5f, 0.0f, 0.5f, 1.5f}) {
        walker.transform().SetPosition(Vec3(x, 0, 0));
        host->RunFrame();
    }
    // The order can be compared directly because the root's log is the only one writing. The root
    // has no collider and hears these events as the object of the body that owns the child's
    // sphere.
    EXPECT_EQ(Take(), (std::vector<std::string>{"root.enter(Zone)", "root.stay(Zone)", "root.stay(Zone)",
                                                "root.leave(Zone)"}));
    EXPECT_EQ(zoneStays, 2);
    EXPECT_EQ(rootStays, 2);
}

TEST_F(PhysicsComponentsTest, ACollidersOwnBodyObjectTakesItsMovesScalesAndLayers) {
    // A kinematic body with its box on the same object; later the body goes and the box stays, static.
    SceneObject& crate = Object("Crate", "crate", Vec3(0, 0, 0));
    RigidBody* body = crate.Add<RigidBody>();
    body->SetKinematic(true);
    crate.Add<BoxCollider>();
    host->RunFrame();
    // Returns the height at which a ray straight down first hits something on the given layers, or
    // -100 for a miss, a value far below all the shapes in the test.
    const auto topAt = [](float x, std::uint32_t layers) {
        RayHit hit;
        return Physics::Raycast(Vec3(x, 20, 0), Vec3(0, -1, 0), hit, PhysicsWorld::kUnlimited, layers)
                   ? hit.point.y
                   : -100.0f;
    };
    struct Case {
        const char* what;
        void (*change)(SceneObject&);
        float x;
        std::uint32_t layers;
        float top;
    };
    // The rows build on each other and must keep their order: the move to x = 5 and the scale of
    // 2, which raises the top from 0.5 to 1, still hold in the rows that follow.
    const Case cases[] = {
        {"moves", [](SceneObject& o) { o.transform().SetPosition(Vec3(5, 0, 0)); }, 5,
         PhysicsLayers::kAllLayers, 0.5f},
        {"scales", [](SceneObject& o) { o.transform().SetLocalScale(Vec3(2, 2, 2)); }, 5,
         PhysicsLayers::kAllLayers, 1.0f},
        {"changes layer", [](SceneObject& o) { o.SetLayer(6); }, 5, PhysicsLayers::Mask(6), 1.0f},
        {"loses its body", [](SceneObject& o) { o.Get<RigidBody>()->SetEnabled(false); }, 5,
         PhysicsLayers::Mask(6), 1.0f},
        {"changes layer without a body", [](SceneObject& o) { o.SetLayer(7); }, 5, PhysicsLayers::Mask(7),
         1.0f},
        {"moves without a body", [](SceneObject& o) { o.transform().SetPosition(Vec3(-5, 0, 0)); }, -5,
         PhysicsLayers::Mask(7), 1.0f},
        {"gets its body back", [](SceneObject& o) { o.Get<RigidBody>()->SetEnabled(true); }, -5,
         PhysicsLayers::Mask(7), 1.0f},
        {"changes layer with its body again", [](SceneObject& o) { o.SetLayer(3); }, -5,
         PhysicsLayers::Mask(3), 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(crate);
        host->RunFrame();
        EXPECT_NEAR(topAt(c.x, c.layers), c.top, 1e-3f);
        // A ray for the other layers must miss, so the box has left its old layer as well as
        // joined the new one. The miss value is returned as it is and can be compared exactly.
        EXPECT_EQ(topAt(c.x, ~c.layers), -100.0f);
    }
    // Disabling and enabling the body again brings back the same component as the collider's
    // owner.
    EXPECT_EQ(crate.Get<BoxCollider>()->AttachedBody(), body);
}

} // namespace

TEST_F(PhysicsComponentsTest, CollidersFollowMovesMadeAnywhereUpTheirHierarchy) {
    // A static box two levels below a root, and a kinematic body whose collider sits on a child.
    SceneObject& root = Object("Root", "root", Vec3(0, 0, 0));
    SceneObject& middle = Object("Middle", "middle", Vec3(0, 0, 0), &root);
    SceneObject& box = Object("Box", "box", Vec3(0, 0, 0), &middle);
    box.Add<BoxCollider>();
    SceneObject& cart = Object("Cart", "cart", Vec3(-20, 0, 0));
    cart.Add<RigidBody>()->SetKinematic(true);
    SceneObject& seat = Object("Seat", "seat", Vec3(0, 0, 0), &cart);
    seat.transform().SetLocalPosition(Vec3(0, 0, 5));
    seat.Add<SphereCollider>();
    // Carries no collider; it is there to become the new parent at the end, in a column no other
    // shape uses.
    SceneObject& elsewhere = Object("Elsewhere", "elsewhere", Vec3(0, 0, 30));
    host->RunFrame();

    const auto topAt = [](float x, float z) {
        RayHit hit;
        return Physics::Raycast(Vec3(x, 20, z), Vec3(0, -1, 0), hit) ? hit.point.y : -100.0f;
    };
    EXPECT_NEAR(topAt(0, 0), 0.5f, 1e-3f);
    // The seat's local offset of 5 along z puts its sphere at (-20, 0, 5), away from the cart's
    // own origin.
    EXPECT_NEAR(topAt(-20, 5), 0.5f, 1e-3f);

    root.transform().SetPosition(Vec3(10, 0, 0));  // the grandparent moves
    cart.transform().SetPosition(Vec3(-20, 3, 0)); // the body's object moves its child collider
    host->RunFrame();
    // The old place must be empty as well, so the collider has moved and left nothing behind.
    EXPECT_EQ(topAt(0, 0), -100.0f);
    EXPECT_NEAR(topAt(10, 0), 0.5f, 1e-3f);
    EXPECT_NEAR(topAt(-20, 5), 3.5f, 1e-3f);

    middle.transform().SetLocalScale(Vec3(4, 4, 4)); // a parent scales
    host->RunFrame();
    // The unit box is now 4 high, and its centre stays at y = 0 because it sits at the scaled
    // parent's origin, so its top is at 2.
    EXPECT_NEAR(topAt(10, 0), 2.0f, 1e-3f);

    // A new parent with the same local values: nothing of the box's own transform changes.
    middle.SetParent(&elsewhere, false);
    host->RunFrame();
    EXPECT_EQ(topAt(10, 0), -100.0f);
    // The middle object's local position is still zero, so the box lands at its new parent's (0,
    // 0, 30), and the scale of 4 comes along, which keeps the top at 2.
    EXPECT_NEAR(topAt(0, 30), 2.0f, 1e-3f);
}
