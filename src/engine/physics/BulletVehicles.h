#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/PhysicsIds.h"
#include "platform/physics/VehicleSettings.h"

class BulletPhysicsWorld;
class btRaycastVehicle;
class btRigidBody;
class btVehicleRaycaster;

// The raycast vehicles of a BulletPhysicsWorld. A vehicle remembers its body by handle, not by pointer:
// the world rebuilds a body's btRigidBody whenever its shape or type changes, so every step looks the
// body up again and builds the wheels anew on a new rigid body. The vehicles are updated by hand just
// before the world steps instead of being registered as actions, so nothing in the Bullet world ever
// points at a vehicle. Main thread only.
class BulletVehicles {
public:
    explicit BulletVehicles(BulletPhysicsWorld& world);
    ~BulletVehicles();
    BulletVehicles(const BulletVehicles&) = delete;
    BulletVehicles& operator=(const BulletVehicles&) = delete;

    VehicleId Create(BodyId body, const VehicleSettings& settings);
    void Destroy(VehicleId vehicle);
    void SetInput(VehicleId vehicle, const VehicleInput& input);
    bool GetWheel(VehicleId vehicle, std::size_t wheel, WheelState& state);

    // Suspension, engine, brakes and tyre friction of every vehicle whose body is dynamic, as impulses
    // on the bodies for the step of `step` seconds that follows.
    void Update(float step);

private:
    struct Record;

    Record* Find(VehicleId id);
    // Builds the wheels on the body's current rigid body when it changed; false while it has none.
    bool Bind(Record& record);

    BulletPhysicsWorld& m_world;
    std::vector<std::unique_ptr<Record>> m_records;
    std::vector<std::uint32_t> m_free;
};
