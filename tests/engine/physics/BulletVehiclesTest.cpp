#include "engine/physics/BulletPhysicsWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const Quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);

// A car's wheels read in the frame it is placed, before any step has cast its suspension: each hangs
// at its spring's rest length under where it meets the body, not touching anything. Reading Bullet's unset
// cast results there made a replay's wheels differ from the recorded run's with what other threads had
// allocated meanwhile.
TEST(BulletVehicles, WheelsReadBeforeTheFirstStepHangAtRest) {
    BulletPhysicsWorld world;
    BodySettings body;
    body.mass = 1000.0f;
    const Vec3 at(3.0f, 5.0f, -2.0f);
    const BodyId car = world.CreateBody(body, at, kIdentity);
    ColliderSettings shape;
    shape.shape = ColliderShape::Box(Vec3(1.8f, 0.6f, 4.2f));
    shape.body = car;
    world.CreateCollider(shape);
    VehicleSettings settings;
    settings.suspensionRest = 0.3f;
    for (int i = 0; i < 4; ++i) {
        WheelSettings wheel;
        wheel.connection = Vec3(i % 2 == 0 ? -0.8f : 0.8f, -0.1f, i < 2 ? 1.3f : -1.2f);
        wheel.steered = i < 2;
        wheel.driven = i >= 2;
        settings.wheels.push_back(wheel);
    }
    const VehicleId vehicle = world.CreateVehicle(car, settings);
    ASSERT_TRUE(vehicle.valid());
    for (std::size_t i = 0; i < settings.wheels.size(); ++i) {
        SCOPED_TRACE(i);
        WheelState state;
        ASSERT_TRUE(world.GetWheelState(vehicle, i, state));
        const Vec3 rest = at + settings.wheels[i].connection - Vec3(0.0f, settings.suspensionRest, 0.0f);
        EXPECT_NEAR(state.position.x, rest.x, 1e-4f);
        EXPECT_NEAR(state.position.y, rest.y, 1e-4f);
        EXPECT_NEAR(state.position.z, rest.z, 1e-4f);
        EXPECT_FALSE(state.touching);
        EXPECT_NEAR(state.suspensionLength, settings.suspensionRest, 1e-6f);
    }
}

} // namespace
