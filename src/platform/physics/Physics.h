#pragma once

#include "platform/Math.h"
#include "platform/physics/CastFilter.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RayHit.h"

#include <cstdint>
#include <vector>

// Scene queries for game code, answered by the PhysicsWorld installed in Services. Without a world
// every query finds nothing. Main thread only; hits are ordered by distance. See PhysicsWorld for what
// a query sees.
class Physics {
public:
    static bool Raycast(const Vec3& origin, const Vec3& direction, RayHit& hit,
                        float maxDistance = PhysicsWorld::kUnlimited,
                        std::uint32_t layerMask = PhysicsLayers::kDefaultCastLayers);
    static bool Raycast(const Vec3& origin, const Vec3& direction,
                        float maxDistance = PhysicsWorld::kUnlimited,
                        std::uint32_t layerMask = PhysicsLayers::kDefaultCastLayers);
    static std::vector<RayHit> RaycastHits(const Vec3& origin, const Vec3& direction,
                                           float maxDistance = PhysicsWorld::kUnlimited,
                                           std::uint32_t layerMask = PhysicsLayers::kDefaultCastLayers);
    static bool SegmentCast(const Vec3& start, const Vec3& end, RayHit& hit,
                            std::uint32_t layerMask = PhysicsLayers::kDefaultCastLayers);
    static bool SegmentCast(const Vec3& start, const Vec3& end,
                            std::uint32_t layerMask = PhysicsLayers::kDefaultCastLayers);
    static std::vector<RayHit> SphereSweepHits(const Vec3& origin, float radius, const Vec3& direction,
                                               float maxDistance = PhysicsWorld::kUnlimited,
                                               std::uint32_t layerMask = PhysicsLayers::kDefaultCastLayers);
    // The same, leaving out what `filter` names (PhysicsWorld::SphereCastFiltered).
    static std::vector<RayHit> SphereSweepHits(const Vec3& origin, float radius, const Vec3& direction,
                                               float maxDistance, const CastFilter& filter);
};
