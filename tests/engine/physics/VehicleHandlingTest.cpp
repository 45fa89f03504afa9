#include "engine/headless/HeadlessHost.h"
#include "engine/physics/BulletPhysicsWorld.h"
#include "platform/Keys.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "platform/controls/Gamepad.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// A car of 1000 kg on a wide flat plate, driven with the keys at `framesPerSecond`.
struct Track {
    explicit Track(int framesPerSecond) : host(1.0f / static_cast<float>(framesPerSecond)) {
        fps = framesPerSecond;
        Services::Install<PhysicsWorld>(world);
        host.runtime().AddSystem(*world);
        SceneObject& ground = host.runtime().CreateObject("Ground");
        ground.transform().SetPosition(Vec3(0.0f, -0.5f, 0.0f));
        ground.Add<BoxCollider>()->SetSize(Vec3(2000.0f, 1.0f, 2000.0f));
        car = &host.runtime().CreateObject("PlayerCar");
        car->transform().SetPosition(Vec3(0.0f, 0.7f, 0.0f));
        body = car->Add<RigidBody>();
        body->SetMass(1000.0f);
        body->SetDrag(0.05f);
        body->SetAngularDrag(0.8f);
        car->Add<BoxCollider>()->SetSize(Vec3(1.5f, 0.8f, 4.2f));
        controller = car->Add<VehicleController>();
        controller->engineRunning = true;
        controller->canControl = true;
    }
    ~Track() { Services::Install<PhysicsWorld>(nullptr); }
    Track(const Track&) = delete;
    Track& operator=(const Track&) = delete;

    // Holds `keys` for `seconds` of game time, a whole number of frames.
    void Hold(std::vector<std::string> keys, double seconds) {
        host.runtime().pendingInput().keysHeld = std::move(keys);
        host.RunFrames(static_cast<int>(std::lround(seconds * fps)));
    }
    float Heading() const {
        const float h = car->transform().euler().y;
        return h > 180.0f ? h - 360.0f : h;
    }
    Vec3 Position() const { return car->transform().position(); }
    float YawRate() const { return glm::degrees(body->angularVelocity().y); }

    std::shared_ptr<BulletPhysicsWorld> world = std::make_shared<BulletPhysicsWorld>();
    HeadlessHost host;
    int fps = 60;
    SceneObject* car = nullptr;
    RigidBody* body = nullptr;
    VehicleController* controller = nullptr;
};

struct Circle {
    float speed = 0.0f;
    float radius = 0.0f;
    // Degrees between where the car points and where its rear axle goes: rolling tyres go where they
    // point, a car in a spin does not.
    float slip = 0.0f;
    bool upright = true;
};

// Up to speed with the throttle held, then `keys` (or the stick at `stick`) held too until the car has
// settled on its circle; the circle's radius is its speed over its rate of turn, over a second.
Circle Settle(Track& t, std::vector<std::string> keys, float stick) {
    t.Hold({Keys::W}, 6.0);
    t.host.runtime().pendingInput().axes[Gamepad::kStickX] = stick;
    keys.emplace_back(Keys::W);
    t.Hold(keys, 6.0);
    Circle c;
    float turn = 0.0f;
    for (int i = 0; i < t.fps; ++i) {
        t.Hold(keys, 1.0 / t.fps);
        const Vec3 forward = t.car->transform().forward();
        const Vec3 spin = t.body->angularVelocity();
        const Vec3 rear = t.body->velocity() + glm::cross(spin, forward * t.controller->rearAxle);
        c.speed += glm::length(t.body->velocity()) / static_cast<float>(t.fps);
        turn += std::abs(spin.y) / static_cast<float>(t.fps);
        const float along = glm::dot(glm::normalize(Vec3(rear.x, 0.0f, rear.z)),
                                     glm::normalize(Vec3(forward.x, 0.0f, forward.z)));
        c.slip = std::max(c.slip, glm::degrees(std::acos(std::clamp(along, -1.0f, 1.0f))));
        c.upright = c.upright && t.car->transform().up().y > 0.95f;
    }
    c.radius = turn > 0.0f ? c.speed / turn : 1e9f;
    return c;
}

// A held key at a crawl turns the car round in a street: a circle of at most 8 m (a street and its
// pavements are 14 m across, a parking aisle 8 m). At 16 m/s the same key draws a curve of at least 25 m
// (tighter would pull 1 g sideways, more than a family car's tyres hold and a spin to a player) and at
// most 60 m, so the country road's bend, 8 m wide, is still taken at speed. The stick has the same
// limit on the lock at speed; whatever steers, the car stays on its wheels and goes where it points.
TEST(VehicleHandling, TheTurningCircleWidensWithSpeedForEveryWayOfSteering) {
    const struct {
        const char* what;
        float speed;
        std::vector<std::string> keys;
        float stick;
        float atLeast;
        float atMost;
    } cases[] = {
        {"d at a crawl", 3.0f, {Keys::D}, 0.0f, 3.0f, 8.0f},
        {"left at a crawl", 3.0f, {Keys::Left}, 0.0f, 3.0f, 8.0f},
        {"d at town speed", 8.0f, {Keys::D}, 0.0f, 6.0f, 16.0f},
        {"d at 16 m/s", 16.0f, {Keys::D}, 0.0f, 25.0f, 60.0f},
        {"a at 16 m/s", 16.0f, {Keys::A}, 0.0f, 25.0f, 60.0f},
        {"the stick at 16 m/s", 16.0f, {}, 1.0f, 25.0f, 60.0f},
        {"the stick at a crawl", 3.0f, {}, -1.0f, 3.0f, 8.0f},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Track t(60);
        // The car settles at its top speed with the throttle held.
        t.controller->topSpeed = k.speed;
        t.Hold({}, 1.0);
        const Circle c = Settle(t, k.keys, k.stick);
        EXPECT_NEAR(c.speed, k.speed, 0.15f * k.speed);
        EXPECT_GE(c.radius, k.atLeast);
        EXPECT_LE(c.radius, k.atMost);
        EXPECT_TRUE(c.upright);
        EXPECT_LT(c.slip, 6.0f) << "it goes round, it does not slide";
    }
}

// Held, a key swings the steering over in a fraction of a second rather than snapping to full lock; let
// go, it comes back a little quicker. The stick is proportional and not ramped.
TEST(VehicleHandling, AHeldKeySwingsTheSteeringOverAndBackInGameTime) {
    for (const int fps : {30, 144}) {
        SCOPED_TRACE(fps);
        Track t(fps);
        t.Hold({}, 1.0);
        const float full = t.controller->LockAt(0.0f);
        t.Hold({Keys::D}, 0.1);
        EXPECT_GT(t.controller->wheelAngle(), 0.1f * full);
        EXPECT_LT(t.controller->wheelAngle(), 0.4f * full);
        t.Hold({Keys::D}, 0.5);
        EXPECT_NEAR(t.controller->wheelAngle(), full, 0.5f);
        // Over to the other side: back through the middle, then out again.
        t.Hold({Keys::A}, 0.1);
        EXPECT_GT(t.controller->wheelAngle(), 0.3f * full);
        t.Hold({Keys::A}, 0.7);
        EXPECT_NEAR(t.controller->wheelAngle(), -full, 0.5f);
        t.Hold({}, 0.3);
        EXPECT_NEAR(t.controller->wheelAngle(), 0.0f, 0.5f);

        t.host.runtime().pendingInput().axes[Gamepad::kStickX] = 0.5f;
        t.Hold({}, 0.3);
        EXPECT_NEAR(t.controller->wheelAngle(), 0.5f * full, 0.5f);
        t.host.runtime().pendingInput().axes.clear();
    }
}

// In level 8 the road glow leaves the car's drag at 3 for good: with the throttle held it still drives
// on at a walk, so the last few metres into the bay take seconds, not a minute.
TEST(VehicleHandling, AtDragThreeTheHeldThrottleStillDrivesAtAWalk) {
    Track t(60);
    t.Hold({}, 1.0);
    t.body->SetDrag(3.0f);
    const Vec3 start = t.Position();
    t.Hold({Keys::W}, 3.0);
    EXPECT_GT(t.controller->ForwardSpeed(), 1.2f);
    t.Hold({Keys::W}, 6.0);
    EXPECT_GT(glm::distance(t.Position(), start), 10.0f);
    // Steered, it still turns into a bay.
    const float before = t.Heading();
    t.Hold({Keys::W, Keys::A}, 3.0);
    EXPECT_LT(t.Heading(), before - 30.0f);
}

struct Pose {
    Vec3 position;
    float heading;
};

Pose Drive(int fps) {
    Track t(fps);
    t.Hold({}, 1.0);
    t.Hold({Keys::W}, 3.0);
    t.Hold({Keys::W, Keys::D}, 2.0);
    t.Hold({Keys::W}, 1.0);
    t.Hold({Keys::W, Keys::A}, 1.5);
    t.Hold({Keys::Space}, 1.0);
    t.Hold({Keys::W, Keys::Right}, 2.5);
    t.Hold({Keys::Left}, 0.5);
    t.Hold({}, 2.0);
    t.body->SetDrag(3.0f);
    t.Hold({Keys::W, Keys::D}, 3.0);
    return {t.Position(), t.Heading()};
}

// The same keys held over the same game time drive the same path whether the window draws 30, 60 or
// 144 frames a second, or only 4 on a machine so loaded that every frame is the longest the window lets
// through: the physics steps at a fixed rate over the accumulated time and the steering swings in game
// time. The drag of level 8's road glow too acts per physics step, not per frame.
TEST(VehicleHandling, TheSameHeldKeysDriveTheSamePathAtAnyFrameRate) {
    const Pose reference = Drive(60);
    ASSERT_GT(glm::length(reference.position), 50.0f) << "it drove somewhere";
    for (const int fps : {30, 144, 4}) {
        SCOPED_TRACE(fps);
        const Pose pose = Drive(fps);
        EXPECT_LT(glm::distance(pose.position, reference.position), 0.05f);
        EXPECT_NEAR(pose.heading, reference.heading, 0.2f);
    }
}

} // namespace
