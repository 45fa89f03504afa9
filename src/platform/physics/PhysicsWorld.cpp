/*
 * Gives the world its component scene and the default answers a backend inherits: vehicle calls
 * that create nothing and report nothing, and a filtered sphere cast built on the backend's own
 * SphereSweepHits and GetColliderSettings.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/Log.h"
#include "platform/physics/PhysicsScene.h"

#include <algorithm>

// The backend's part of the object does not exist yet, so the scene's constructor must not call
// the world's virtual functions.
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

std::vector<RayHit> PhysicsWorld::SphereCastFiltered(const Vec3& origin, float radius, const Vec3& direction,
                                                     float maxDistance, const CastFilter& filter) const {
    std::vector<RayHit> hits = SphereSweepHits(origin, radius, direction, maxDistance, filter.layerMask);
    std::erase_if(hits, [this, &filter](const RayHit& hit) {
        ColliderSettings settings;
        // Only a confirmed sensor is dropped: when the settings cannot be read, the hit stays.
        return filter.Ignores(hit.colliderId) ||
               (filter.solidOnly && GetColliderSettings(hit.colliderId, settings) && settings.isSensor);
    });
    return hits;
}
