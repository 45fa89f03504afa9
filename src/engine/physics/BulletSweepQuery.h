#pragma once

#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/physics/CastFilter.h"
#include "platform/physics/RayHit.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// The filtered sphere sweep of the Bullet world. Left-out colliders are refused in the sweep's
// needsCollision, before Bullet's narrow phase: a sweep that starts inside its caster's own capsule would
// otherwise pay a full GJK and EPA penetration solve against it on every step of the cast, only for the
// hit to be thrown away afterwards. The hits are those of the world's SphereSweepHits less the left-out
// colliders.
//
// A template over the world's private records (BulletPhysicsWorld::Impl), instantiated where they are
// defined; it uses their object description, collider lookup and the cast helpers of SphereSweepHits.
namespace bulletsweep {

template <class World>
std::vector<RayHit> SphereHits(const World& world, const Vec3& origin, float radius, const Vec3& direction,
                               float maxDistance, const CastFilter& filter) {
    std::vector<RayHit> out;
    if (!std::isfinite(radius) || radius <= 0.0f) {
        Log::Warning("Physics: sphere cast radius must be positive");
        return out;
    }
    btVector3 from;
    btVector3 dir;
    float length = 0.0f;
    if (!world.CastSetup(origin, direction, maxDistance, from, dir, length)) {
        return out;
    }
    // As SphereSweepHits: an unlimited sweep must also get past the world by its radius.
    length = std::min(maxDistance, length + radius);

    struct Callback final : public btCollisionWorld::ConvexResultCallback {
        const World* world = nullptr;
        const CastFilter* filter = nullptr;
        float length = 0.0f;
        std::vector<RayHit>* out = nullptr;

        bool Ignored(std::uint32_t slot) const {
            return slot != UINT32_MAX && filter->Ignores(world->IdOf(slot));
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            typename World::Side side;
            if (!world->DescribeObject(object, side) || !world->ObjectMaybeSeen(object, filter->layerMask) ||
                (filter->solidOnly && side.trigger)) {
                return false;
            }
            if (!side.dynamic) {
                return !Ignored(world->ColliderAt(object, -1));
            }
            // A dynamic body's solid colliders share one compound: passed over when all of them are left
            // out, otherwise the hits of the left-out children are dropped below.
            for (int child = 0;; ++child) {
                const std::uint32_t slot = world->ColliderAt(object, child);
                if (slot == UINT32_MAX) {
                    return false;
                }
                if (!Ignored(slot)) {
                    return true;
                }
            }
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            const int index = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
            const std::uint32_t slot = world->ColliderAt(r.m_hitCollisionObject, index);
            // As SphereSweepHits: a shape the sweep starts in is not hit.
            if (!world->QuerySees(slot, filter->layerMask) || Ignored(slot) || r.m_hitFraction <= 0.0f) {
                return m_closestHitFraction;
            }
            const btVector3 normal =
                normalInWorldSpace
                    ? r.m_hitNormalLocal
                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            out->push_back(world->MakeHit(slot, r.m_hitPointLocal, normal, r.m_hitFraction * length));
            return m_closestHitFraction;
        }
    } callback;
    callback.world = &world;
    callback.filter = &filter;
    callback.length = length;
    callback.out = &out;
    btSphereShape sphere(radius);
    const btTransform start(btQuaternion::getIdentity(), from);
    const btTransform end(btQuaternion::getIdentity(), from + dir * length);
    world.world.convexSweepTest(&sphere, start, end, callback, 0.0f);
    World::SortAndDedupe(out);
    return out;
}

} // namespace bulletsweep
