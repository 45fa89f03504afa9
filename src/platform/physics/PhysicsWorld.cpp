#include "platform/physics/PhysicsWorld.h"

#include "platform/Log.h"
#include "platform/physics/PhysicsScene.h"

PhysicsWorld::PhysicsWorld() : m_scene(std::make_unique<PhysicsScene>(*this)) {}

PhysicsWorld::~PhysicsWorld() = default;

VehicleId PhysicsWorld::CreateVehicle(BodyId /*body*/, const VehicleSettings& /*settings*/) {
    Log::Warning("Physics: this world has no vehicles");
    return {};
}

void PhysicsWorld::DestroyVehicle(VehicleId /*vehicle*/) {}

void PhysicsWorld::SetVehicleInput(VehicleId /*vehicle*/, const VehicleInput& /*input*/) {}

bool PhysicsWorld::GetWheelState(VehicleId /*vehicle*/, std::size_t /*wheel*/, WheelState& /*state*/) const {
    return false;
}
