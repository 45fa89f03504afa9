/*
 * Passes scene queries to the installed PhysicsWorld, looked up afresh on each call. The yes-or-no
 * queries answer false without a world and the list queries return an empty vector, so callers can
 * loop over the result without a check.
 */
#include "platform/physics/Physics.h"

#include "platform/Services.h"

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RayHit& hit, float maxDistance,
                      std::uint32_t layerMask) {
    const PhysicsWorld* world = Services::Get<PhysicsWorld>();
    // The null test short-circuits, so without a world `hit` keeps whatever the caller had in it.
    return world != nullptr && world->Raycast(origin, direction, hit, maxDistance, layerMask);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask) {
    // The world's query needs somewhere to write its hit; this one is dropped and only the answer
    // is kept.
    RayHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask);
}

std::vector<RayHit> Physics::RaycastHits(const Vec3& origin, const Vec3& direction, float maxDistance,
                                         std::uint32_t layerMask) {
    const PhysicsWorld* world = Services::Get<PhysicsWorld>();
    return world != nullptr ? world->RaycastHits(origin, direction, maxDistance, layerMask)
                            : std::vector<RayHit>{};
}

bool Physics::SegmentCast(const Vec3& start, const Vec3& end, RayHit& hit, std::uint32_t layerMask) {
    const PhysicsWorld* world = Services::Get<PhysicsWorld>();
    return world != nullptr && world->SegmentCast(start, end, hit, layerMask);
}

bool Physics::SegmentCast(const Vec3& start, const Vec3& end, std::uint32_t layerMask) {
    // Same throwaway hit as in the short Raycast, so both SegmentCast forms agree on what counts
    // as blocked.
    RayHit hit;
    return SegmentCast(start, end, hit, layerMask);
}

std::vector<RayHit> Physics::SphereSweepHits(const Vec3& origin, float radius, const Vec3& direction,
                                             float maxDistance, std::uint32_t layerMask) {
    const PhysicsWorld* world = Services::Get<PhysicsWorld>();
    return world != nullptr ? world->SphereSweepHits(origin, radius, direction, maxDistance, layerMask)
                            : std::vector<RayHit>{};
}

std::vector<RayHit> Physics::SphereSweepHits(const Vec3& origin, float radius, const Vec3& direction,
                                             float maxDistance, const CastFilter& filter) {
    const PhysicsWorld* world = Services::Get<PhysicsWorld>();
    // Here the filter's own layerMask replaces the separate mask argument, and its `ignored` span
    // has to stay alive until this call returns.
    return world != nullptr ? world->SphereCastFiltered(origin, radius, direction, maxDistance, filter)
                            : std::vector<RayHit>{};
}
