#include "platform/vehicle/VehicleController.h"
#include "engine/headless/HeadlessHost.h"
#include "engine/physics/BulletPhysicsWorld.h"
#include "platform/Keys.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "platform/controls/Gamepad.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A flat ground plate and a car of 1000 kg standing on its wheels at the origin, facing +Z.
class VehicleControllerTest : public ::testing::Test {
protected:
    VehicleControllerTest() {
        Log::Clear();
        Services::Install<PhysicsWorld>(world);
        host = std::make_unique<HeadlessHost>(1.0f / 50.0f);
        host->runtime().AddSystem(*world);
        SceneObject& ground = host->runtime().CreateObject("Ground");
        ground.SetTag("ground");
        ground.transform().SetPosition(Vec3(0.0f, -0.5f, 0.0f));
        ground.Add<BoxCollider>()->SetSize(Vec3(2000.0f, 1.0f, 2000.0f));
    }
    ~VehicleControllerTest() override {
        host.reset();
        Services::Install<PhysicsWorld>(nullptr);
    }

    VehicleController& Car(const Vec3& position = Vec3(0.0f, 0.7f, 0.0f)) {
        car = &host->runtime().CreateObject("PlayerCar");
        car->transform().SetPosition(position);
        body = car->Add<RigidBody>();
        body->SetMass(1000.0f);
        body->SetAngularDrag(0.5f);
        car->Add<BoxCollider>()->SetSize(Vec3(1.8f, 0.6f, 4.2f));
        controller = car->Add<VehicleController>();
        controller->engineRunning = true;
        controller->canControl = true;
        return *controller;
    }

    void Run(double seconds) { host->RunFor(seconds); }
    float Heading() const {
        const float h = car->transform().euler().y;
        return h > 180.0f ? h - 360.0f : h;
    }
    Vec3 Position() const { return car->transform().position(); }

    std::shared_ptr<BulletPhysicsWorld> world = std::make_shared<BulletPhysicsWorld>();
    std::unique_ptr<HeadlessHost> host;
    SceneObject* car = nullptr;
    RigidBody* body = nullptr;
    VehicleController* controller = nullptr;
};

TEST_F(VehicleControllerTest, StandsOnItsFourWheels) {
    Car();
    Run(2.0);
    ASSERT_TRUE(controller->HasWheels());
    for (std::size_t i = 0; i < VehicleController::kWheels; ++i) {
        Vec3 wheel;
        bool touching = false;
        ASSERT_TRUE(controller->WheelPosition(i, wheel, touching));
        EXPECT_TRUE(touching) << "wheel " << i;
        EXPECT_NEAR(wheel.y, controller->wheelRadius, 0.05f) << "wheel " << i;
    }
    // The box rides above the ground on its springs, not on its own bottom.
    EXPECT_GT(Position().y - 0.3f, 0.2f);
    EXPECT_LT(glm::length(body->velocity()), 0.05f);
}

TEST_F(VehicleControllerTest, AcceleratesToItsTopSpeedAndNoFurther) {
    Car();
    Run(1.0);
    controller->SetDriveInput(1.0f, 0.0f);
    float fastest = 0.0f;
    for (int i = 0; i < 30 * 50; ++i) {
        host->RunFrame();
        fastest = std::max(fastest, controller->ForwardSpeed());
    }
    EXPECT_GT(controller->ForwardSpeed(), 0.9f * controller->topSpeed);
    EXPECT_LE(fastest, 1.02f * controller->topSpeed);
    EXPECT_GT(Position().z, 200.0f); // it went forward, along +Z
    EXPECT_NEAR(Position().x, 0.0f, 2.0f);
}

TEST_F(VehicleControllerTest, BrakesToAStopAndAHeldBrakeKeepsItThere) {
    Car();
    Run(1.0);
    controller->SetDriveInput(1.0f, 0.0f);
    Run(6.0);
    ASSERT_GT(controller->ForwardSpeed(), 10.0f);
    // The brake wins over a throttle still held down.
    controller->brakePressed = true;
    Run(4.0);
    EXPECT_LT(std::abs(controller->ForwardSpeed()), 0.1f);
    const Vec3 stopped = Position();
    Run(2.0);
    EXPECT_LT(glm::distance(Position(), stopped), 0.05f);
    EXPECT_TRUE(controller->brakePressed); // game code's hold is not let go by itself
}

TEST_F(VehicleControllerTest, CoastingComesToRest) {
    Car();
    Run(1.0);
    controller->SetDriveInput(1.0f, 0.0f);
    Run(3.0);
    controller->SetDriveInput(0.0f, 0.0f);
    Run(20.0);
    EXPECT_LT(glm::length(body->velocity()), 0.05f);
}

TEST_F(VehicleControllerTest, SteeringTurnsBothWays) {
    struct Case {
        float steer;
        float sign;
    };
    for (const Case c : {Case{1.0f, 1.0f}, Case{-1.0f, -1.0f}}) {
        SCOPED_TRACE(c.steer);
        if (car != nullptr) {
            host->runtime().DestroyNow(*car);
        }
        Car();
        Run(1.0);
        controller->SetDriveInput(0.6f, c.steer);
        Run(3.0);
        // A positive heading is a turn to the right, towards +X.
        EXPECT_GT(Heading() * c.sign, 20.0f);
        EXPECT_GT(Position().x * c.sign, 1.0f);
        EXPECT_GT(car->transform().up().y, 0.95f); // and it stays on its wheels
    }
}

TEST_F(VehicleControllerTest, LessLockAtSpeed) {
    Car();
    Run(1.0);
    controller->SetDriveInput(0.0f, 1.0f);
    Run(1.0);
    const float standing = controller->wheelAngle();
    EXPECT_NEAR(standing, controller->steerAngle, 0.5f);
    controller->SetDriveInput(1.0f, 0.0f);
    Run(8.0);
    controller->SetDriveInput(1.0f, 1.0f);
    host->RunFrames(25);
    EXPECT_LT(controller->wheelAngle(), 0.5f * standing);
    EXPECT_GT(controller->wheelAngle(), 0.0f);
}

TEST_F(VehicleControllerTest, DoesNotDriveWithoutControlEngineOrWhileDisabled) {
    struct Case {
        const char* what;
        bool enabled;
        bool engine;
        bool control;
    };
    for (const Case c : {Case{"disabled", false, true, true}, Case{"engine off", true, false, true},
                         Case{"no control", true, true, false}}) {
        SCOPED_TRACE(c.what);
        if (car != nullptr) {
            host->runtime().DestroyNow(*car);
        }
        Car();
        Run(1.0);
        controller->engineRunning = c.engine;
        controller->canControl = c.control;
        controller->SetEnabled(c.enabled);
        const Vec3 start = Position();
        controller->SetDriveInput(1.0f, 1.0f);
        Run(3.0);
        EXPECT_LT(glm::distance(Position(), start), 0.05f);
        EXPECT_TRUE(controller->HasWheels()); // the car still stands on its wheels
        EXPECT_GT(Position().y - 0.3f, 0.2f);
    }
}

TEST_F(VehicleControllerTest, DisabledCarIsHeldByItsParkingBrake) {
    Car();
    Run(1.0);
    controller->SetEnabled(false);
    body->SetVelocity(Vec3(0.0f, 0.0f, 3.0f));
    Run(2.0);
    EXPECT_LT(glm::length(body->velocity()), 0.05f);
}

TEST_F(VehicleControllerTest, FrozenCarDoesNotMoveWhenPushedAndDrivesAgainAfter) {
    Car();
    Run(1.0);
    body->SetKinematic(true);
    const Vec3 frozen = Position();
    // A heavy box thrown at it and the engine at full throttle both leave it where it stands.
    SceneObject& crate = host->runtime().CreateObject("Crate");
    crate.transform().SetPosition(frozen + Vec3(0.0f, 0.0f, -5.0f));
    RigidBody* crateBody = crate.Add<RigidBody>();
    crateBody->SetMass(2000.0f);
    crate.Add<BoxCollider>()->SetSize(Vec3(1.0f));
    crateBody->SetVelocity(Vec3(0.0f, 0.0f, 15.0f));
    controller->SetDriveInput(1.0f, 0.0f);
    Run(3.0);
    EXPECT_EQ(Position(), frozen);
    EXPECT_EQ(body->velocity(), Vec3(0.0f));

    host->runtime().DestroyNow(crate);
    body->SetKinematic(false);
    Run(3.0);
    EXPECT_GT(controller->ForwardSpeed(), 5.0f);
}

TEST_F(VehicleControllerTest, SettlesUprightOnItsWheelsAfterADrop) {
    Car(Vec3(0.0f, 3.0f, 0.0f));
    car->transform().SetEuler(Vec3(8.0f, 0.0f, 6.0f));
    controller->engineRunning = false;
    Run(1.5);
    float lowest = 10.0f;
    for (int i = 0; i < 100; ++i) {
        host->RunFrame();
        lowest = std::min(lowest, Position().y);
    }
    Run(4.0);
    // No bouncing for ever: at rest, level, the box clear of the ground.
    EXPECT_LT(glm::length(body->velocity()), 0.05f);
    EXPECT_LT(glm::length(body->angularVelocity()), 0.05f);
    EXPECT_GT(car->transform().up().y, 0.995f);
    EXPECT_NEAR(Position().y, lowest, 0.02f);
    EXPECT_GT(Position().y - 0.3f, 0.2f);
}

TEST_F(VehicleControllerTest, FollowsItsBodyWhenTheBodyIsRebuilt) {
    Car();
    Run(1.0);
    // A collider added later makes the world build the body anew; the wheels must go with it.
    SceneObject& roof = host->runtime().CreateObject("Roof", car);
    roof.transform().SetLocalPosition(Vec3(0.0f, 0.6f, -0.3f));
    roof.Add<BoxCollider>()->SetSize(Vec3(1.6f, 0.6f, 2.0f));
    Run(1.0);
    controller->SetDriveInput(1.0f, 0.0f);
    Run(3.0);
    EXPECT_GT(controller->ForwardSpeed(), 5.0f);
    EXPECT_GT(Position().y - 0.3f, 0.2f);
}

} // namespace

namespace {

TEST_F(VehicleControllerTest, WheelLooksFollowTheWheelsAndTheSteering) {
    VehicleController& c = Car();
    std::array<SceneObject*, VehicleController::kWheels> looks{};
    for (std::size_t i = 0; i < looks.size(); ++i) {
        looks[i] = &host->runtime().CreateObject("Wheel" + std::to_string(i), car);
        c.wheelModels[i] = looks[i];
    }
    Run(1.0);
    c.SetDriveInput(0.0f, 1.0f);
    Run(1.0);
    for (std::size_t i = 0; i < looks.size(); ++i) {
        Vec3 wheel;
        bool touching = false;
        ASSERT_TRUE(c.WheelPosition(i, wheel, touching));
        EXPECT_LT(glm::distance(looks[i]->transform().position(), wheel), 1e-3f) << i;
        // The front wheels turn right with the steering, the rear ones stay straight.
        const float yaw = looks[i]->transform().euler().y;
        if (i < 2) {
            EXPECT_NEAR(yaw, c.steerAngle, 1.0f) << i;
        } else {
            EXPECT_TRUE(yaw < 0.5f || yaw > 359.5f) << i << ": " << yaw;
        }
    }
}

} // namespace

namespace {

void Keys(Runtime& runtime, std::vector<std::string> keys) {
    runtime.pendingInput().keysHeld = std::move(keys);
}

// The keys and the touch buttons drive only while the car has control; the brake button's state follows
// a finger's press and release, and game code may hold it in between.
TEST_F(VehicleControllerTest, KeysAndHeldButtonsDriveWhileItHasControl) {
    VehicleController& c = Car();
    SceneObject& canvas = host->runtime().CreateObject("vehicleCanvas");
    auto button = [&](const char* name) {
        return Ref<Button>(host->runtime().CreateObject(name, &canvas).Add<Button>());
    };
    c.throttleButton = button("Throttle");
    c.brakeButton = button("Brake");
    c.leftButton = button("SteerLeft");
    c.rightButton = button("SteerRight");
    Run(1.0);

    Keys(host->runtime(), {Keys::W, Keys::D});
    Run(2.0);
    EXPECT_GT(c.ForwardSpeed(), 4.0f);
    EXPECT_GT(Heading(), 5.0f);
    Keys(host->runtime(), {Keys::Space});
    host->RunFrames(2);
    EXPECT_TRUE(c.brakePressed);
    Run(1.0);
    EXPECT_LT(c.ForwardSpeed(), 1.0f) << "the brake stops the car";
    Keys(host->runtime(), {});
    Run(3.0);
    host->RunFrames(2);
    EXPECT_FALSE(c.brakePressed) << "letting go of the key lets go of the brake";

    // Game code's hold stays until a finger presses and releases the button.
    c.brakePressed = true;
    c.throttleButton->SetHeld(true);
    Run(1.0);
    EXPECT_TRUE(c.brakePressed);
    EXPECT_LT(std::abs(c.ForwardSpeed()), 0.1f);
    c.brakeButton->SetHeld(true);
    host->RunFrames(2);
    c.brakeButton->SetHeld(false);
    host->RunFrames(2);
    EXPECT_FALSE(c.brakePressed);
    const float before = Heading();
    c.leftButton->SetHeld(true);
    Run(2.0);
    EXPECT_GT(c.ForwardSpeed(), 4.0f) << "the held throttle button drives";
    EXPECT_LT(Heading(), before - 5.0f) << "the held left button turns left";

    // Without control the same buttons and keys do nothing; the car coasts to a stop.
    c.canControl = false;
    Keys(host->runtime(), {Keys::W, Keys::Up});
    Run(15.0);
    EXPECT_LT(std::abs(c.ForwardSpeed()), 0.1f);
    c.throttleButton->SetHeld(false);
    c.leftButton->SetHeld(false);
    Keys(host->runtime(), {});
}

// A car nosed into a wall backs out with whatever a person brakes with: held at a standstill, the brake
// reverses as S does. Held with the throttle it only brakes; set by game code alone it only holds.
TEST_F(VehicleControllerTest, BrakeHeldAtAStandstillReverses) {
    const struct {
        const char* name;
        std::vector<std::string> keys;
        bool button;
        bool reverses;
    } cases[] = {
        {"space", {Keys::Space}, false, true},
        {"s", {Keys::S}, false, true},
        {"down", {Keys::Down}, false, true},
        {"brake button", {}, true, true},
        {"space and w", {Keys::Space, Keys::W}, false, false},
        {"brake button and up", {Keys::Up}, true, false},
    };
    for (const auto& k : cases) {
        host = std::make_unique<HeadlessHost>(1.0f / 50.0f);
        host->runtime().AddSystem(*world);
        SceneObject& ground = host->runtime().CreateObject("Ground");
        ground.transform().SetPosition(Vec3(0.0f, -0.5f, 0.0f));
        ground.Add<BoxCollider>()->SetSize(Vec3(200.0f, 1.0f, 200.0f));
        SceneObject& wall = host->runtime().CreateObject("Wall");
        wall.transform().SetPosition(Vec3(0.0f, 0.5f, 8.0f));
        wall.Add<BoxCollider>()->SetSize(Vec3(20.0f, 1.0f, 1.0f));
        VehicleController& c = Car();
        c.brakeButton = Ref<Button>(host->runtime().CreateObject("Brake").Add<Button>());
        Run(1.0);
        Keys(host->runtime(), {Keys::W});
        Run(4.0);
        ASSERT_GT(Position().z, 4.5f) << k.name << ": drove up to the wall";
        ASSERT_LT(std::abs(c.ForwardSpeed()), 0.5f) << k.name << ": stands against it";
        const float against = Position().z;
        Keys(host->runtime(), k.keys);
        c.brakeButton->SetHeld(k.button);
        Run(2.0);
        if (k.reverses) {
            EXPECT_LT(c.ForwardSpeed(), -1.0f) << k.name;
            EXPECT_LT(Position().z, against - 1.5f) << k.name << ": backed out";
        } else {
            EXPECT_LT(std::abs(c.ForwardSpeed()), 0.2f) << k.name << ": held where it stands";
            EXPECT_NEAR(Position().z, against, 0.3f) << k.name;
        }
        c.brakeButton->SetHeld(false);
        Keys(host->runtime(), {});
        host.reset();
    }
    host = std::make_unique<HeadlessHost>(1.0f / 50.0f);
}

// A brake held while the car rolls forward stops it first, and only then backs it up.
TEST_F(VehicleControllerTest, HeldBrakeStopsARollingCarBeforeReversing) {
    VehicleController& c = Car();
    Run(1.0);
    Keys(host->runtime(), {Keys::Up});
    Run(3.0);
    ASSERT_GT(c.ForwardSpeed(), 8.0f);
    Keys(host->runtime(), {Keys::Space});
    float slowest = c.ForwardSpeed();
    int framesToStop = 0;
    while (c.ForwardSpeed() > VehicleController::kStandstillSpeed && framesToStop < 200) {
        host->RunFrames(1);
        EXPECT_LE(c.ForwardSpeed(), slowest + 1e-3f) << "never speeds up forward while braked";
        slowest = std::min(slowest, c.ForwardSpeed());
        ++framesToStop;
    }
    // At 9 m/s^2 from above 8 m/s: most of a second, not an instant reversal.
    EXPECT_GT(framesToStop, 35);
    EXPECT_LT(framesToStop, 100);
    Run(2.0);
    EXPECT_LT(c.ForwardSpeed(), -1.0f) << "then it reverses";
    Keys(host->runtime(), {});
}

// A game controller: the right trigger drives, the stick steers by how far it is pushed, the left
// trigger brakes the rolling car and then backs it up; nothing of it reaches a car without control.
TEST_F(VehicleControllerTest, AControllersTriggersDriveAndBrakeAndItsStickSteers) {
    VehicleController& c = Car();
    Run(1.0);
    auto& axes = host->runtime().pendingInput().axes;
    axes[Gamepad::kDrive] = 1.0f;
    axes[Gamepad::kStickX] = 0.6f;
    Run(2.0);
    EXPECT_GT(c.ForwardSpeed(), 4.0f);
    EXPECT_GT(Heading(), 5.0f) << "pushed right, it turns right";
    axes[Gamepad::kDrive] = 0.0f;
    axes[Gamepad::kStickX] = 0.0f;
    axes[Gamepad::kBrake] = 1.0f;
    const float rolling = c.ForwardSpeed();
    Run(0.5);
    EXPECT_LT(c.ForwardSpeed(), rolling - 2.0f) << "brakes first";
    Run(6.0);
    EXPECT_LT(c.ForwardSpeed(), -1.0f) << "then backs up";

    axes[Gamepad::kBrake] = 0.0f;
    Run(10.0);
    c.canControl = false;
    axes[Gamepad::kDrive] = 1.0f;
    Run(3.0);
    EXPECT_LT(std::abs(c.ForwardSpeed()), 0.1f);
    axes.clear();
}

} // namespace
