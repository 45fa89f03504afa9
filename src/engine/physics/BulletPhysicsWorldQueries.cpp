/*
 * Turns ray, segment and sphere casts into RayHit lists sorted by distance with one entry per
 * collider. Each cast goes through CastSetup, which validates the input and cuts the length to
 * what the world can hold, then through a Bullet callback that filters twice: whole objects by
 * ObjectMaybeSeen before the narrow phase, and the collider actually hit by QuerySees afterwards.
 * MakeHit builds the result and SortAndDedupe orders it. The public methods call UpdateMoved
 * before casting, SegmentCast by way of Raycast.
 */
#include "engine/physics/BulletPhysicsWorldImpl.h"
#include "engine/physics/BulletSweepQuery.h"

#include "platform/Log.h"

#include <algorithm>
#include <string>

using namespace bulletworld;

// Ray, segment and sphere casts.

float BulletPhysicsWorld::Impl::Reach(const btVector3& origin) const {
    // Gives a length that is sure to pass everything in the broadphase's bounds from this origin,
    // so that an unlimited cast gets a finite end point.
    btVector3 lo;
    btVector3 hi;
    broadphase.getBroadphaseAabb(lo, hi);
    // Inverted bounds mean there is nothing to hit; the zero makes CastSetup refuse the cast.
    if (lo.x() > hi.x()) {
        return 0.0f;
    }
    float farthest = 0.0f;
    // The three low bits of i choose low or high on x, y and z: i = 5 takes high x, low y, high z.
    // With bounds from (0,0,0) to (3,4,0) and the origin at zero, the farthest corner is 5 away
    // and the result is 6.
    for (int i = 0; i < 8; ++i) {
        const btVector3 corner((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(),
                               (i & 4) ? hi.z() : lo.z());
        farthest = std::max(farthest, (corner - origin).length());
    }
    return farthest + 1.0f;
}

bool BulletPhysicsWorld::Impl::CastSetup(const Vec3& origin, const Vec3& direction, float maxDistance,
                                         btVector3& from, btVector3& dir, float& length) const {
    // An infinite maxDistance is allowed, as Reach cuts it below; NaN needs its own test because
    // it compares false with everything.
    if (!math::IsFinite(origin) || !math::IsFinite(direction) || std::isnan(maxDistance) ||
        maxDistance < 0.0f) {
        return false;
    }
    const float len = glm::length(direction);
    // Too short to give a direction; dividing by it would blow up.
    if (len < 1e-9f) {
        return false;
    }
    from = ToBt(origin);
    dir = ToBt(direction / len);
    // from must be set before this, since Reach measures from it.
    length = std::min(maxDistance, Reach(from));
    // False for a zero maxDistance or an empty world, so callers never cast a segment of no
    // length.
    return length > 0.0f;
}

bool BulletPhysicsWorld::Impl::QuerySees(std::uint32_t slot, std::uint32_t layerMask) const {
    // The slot test must come first, as UINT32_MAX is no index into colliders.
    return slot != UINT32_MAX && (PhysicsLayers::Mask(colliders[slot].settings.layer) & layerMask) != 0;
}

// A coarse test on the layer bits of the whole object. It may let through an object whose hit
// collider is on another layer, which QuerySees then refuses.
bool BulletPhysicsWorld::Impl::ObjectMaybeSeen(const btCollisionObject* object,
                                               std::uint32_t layerMask) const {
    Side side;
    if (object->getUserIndex2() == kObjectBody) {
        // For a body object the user index is its place in bodies, so the bits come straight from
        // the record.
        const BodyRecord& b = bodies[static_cast<std::size_t>(object->getUserIndex())];
        return (b.layerBits & layerMask) != 0;
    }
    return DescribeObject(object, side) && (side.layerBits & layerMask) != 0;
}

RayHit BulletPhysicsWorld::Impl::MakeHit(std::uint32_t slot, const btVector3& point, const btVector3& normal,
                                         float distance) const {
    RayHit hit;
    hit.point = ToGlm(point);
    // A zero normal is passed on as it is, since normalizing it would divide by zero.
    hit.normal = ToGlm(normal.length2() > 0.0f ? normal.normalized() : normal);
    hit.distance = distance;
    hit.colliderId = IdOf(slot);
    hit.collider = colliders[slot].settings.owner;
    return hit;
}

void BulletPhysicsWorld::Impl::RayHits(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       std::uint32_t layerMask, bool all, std::vector<RayHit>& out) const {
    // Cleared before the checks, so a refused cast leaves no hits from an earlier use of the
    // vector.
    out.clear();
    btVector3 from;
    btVector3 dir;
    float length = 0.0f;
    if (!CastSetup(origin, direction, maxDistance, from, dir, length)) {
        return;
    }
    // Serves both modes. Collecting all hits leaves the closest fraction alone so that Bullet
    // keeps reporting farther ones; looking for the nearest lowers it with each accepted hit, so
    // later reports can only be nearer.
    struct Callback final : public btCollisionWorld::RayResultCallback {
        const Impl* impl = nullptr;
        std::uint32_t mask = 0;
        bool all = false;
        btVector3 from;
        btVector3 dir;
        float length = 0.0f;
        std::vector<RayHit>* out = nullptr;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return impl->ObjectMaybeSeen(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            // Without shape info there is no part index, and -1 stands for the object as a whole.
            const int index = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
            const std::uint32_t slot = impl->ColliderAt(r.m_collisionObject, index);
            if (!impl->QuerySees(slot, mask)) {
                // Returning the fraction unchanged drops this hit without shortening the ray, so
                // colliders behind an unseen one are still found.
                return m_closestHitFraction;
            }
            const btVector3 normal =
                normalInWorldSpace ? r.m_hitNormalLocal
                                   : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            // dir has unit length, so the fraction scales straight to distance: 0.25 of a length
            // of 20 is 5.
            const float distance = r.m_hitFraction * length;
            RayHit hit = impl->MakeHit(slot, from + dir * distance, normal, distance);
            if (all) {
                out->push_back(hit);
                return m_closestHitFraction;
            }
            // Replaces the earlier, farther hit, so out holds at most one.
            out->assign(1, hit);
            m_collisionObject = r.m_collisionObject;
            m_closestHitFraction = r.m_hitFraction;
            return r.m_hitFraction;
        }
    } callback;
    callback.impl = this;
    callback.mask = layerMask;
    callback.all = all;
    callback.from = from;
    callback.dir = dir;
    callback.length = length;
    callback.out = &out;
    world.rayTest(from, from + dir * length, callback);
    SortAndDedupe(out);
}

// Sorting by slot, then distance, puts each collider's nearest hit first in its run, and unique
// keeps that one. Hits (slot 7, 3.0), (slot 2, 5.0), (slot 7, 1.5) become (2, 5.0), (7, 1.5), then
// (7, 1.5), (2, 5.0). The last sort is stable, so equal distances stay in slot order.
void BulletPhysicsWorld::Impl::SortAndDedupe(std::vector<RayHit>& hits) {
    std::stable_sort(hits.begin(), hits.end(), [](const RayHit& x, const RayHit& y) {
        return x.colliderId.slot != y.colliderId.slot ? x.colliderId.slot < y.colliderId.slot
                                                      : x.distance < y.distance;
    });
    hits.erase(std::unique(hits.begin(), hits.end(),
                           [](const RayHit& x, const RayHit& y) { return x.colliderId == y.colliderId; }),
               hits.end());
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RayHit& x, const RayHit& y) { return x.distance < y.distance; });
}

std::vector<RayHit> BulletPhysicsWorld::Impl::SphereHits(const Vec3& origin, float radius,
                                                         const Vec3& direction, float maxDistance,
                                                         std::uint32_t layerMask) const {
    std::vector<RayHit> out;
    btVector3 from;
    btVector3 dir;
    float length = 0.0f;
    if (!Finite(radius) || radius <= 0.0f) {
        Log::Warning("Physics: sphere cast radius must be positive");
        return out;
    }
    // The length returned is already cut to maxDistance, so adding the radius below needs a second
    // cut. With a reach of 51 and a radius of 2, a maxDistance of 100 sweeps 53, while one of 52
    // sweeps 52.
    if (!CastSetup(origin, direction, maxDistance, from, dir, length)) {
        return out;
    }
    // An unlimited sweep must also get past the world by its radius.
    length = std::min(maxDistance, length + radius);
    struct Callback final : public btCollisionWorld::ConvexResultCallback {
        const Impl* impl = nullptr;
        std::uint32_t mask = 0;
        btVector3 from;
        btVector3 dir;
        float length = 0.0f;
        std::vector<RayHit>* out = nullptr;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return impl->ObjectMaybeSeen(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            const int index = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
            const std::uint32_t slot = impl->ColliderAt(r.m_hitCollisionObject, index);
            // A sweep that starts inside a shape does not hit it (Bullet reports some such starts
            // at fraction 0 with a meaningless point, and misses others).
            if (!impl->QuerySees(slot, mask) || r.m_hitFraction <= 0.0f) {
                return m_closestHitFraction;
            }
            const btVector3 normal =
                normalInWorldSpace
                    ? r.m_hitNormalLocal
                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            // m_hitPointLocal is used as a world position despite its name. The distance is how
            // far the sphere's centre travelled, not how far the hit point lies from the origin.
            out->push_back(impl->MakeHit(slot, r.m_hitPointLocal, normal, r.m_hitFraction * length));
            // Never lowered, so the sweep goes on past each hit and reports the colliders behind
            // it too.
            return m_closestHitFraction;
        }
    } callback;
    callback.impl = this;
    callback.mask = layerMask;
    callback.from = from;
    callback.dir = dir;
    callback.length = length;
    callback.out = &out;
    btSphereShape sphere(radius);
    const btTransform start(btQuaternion::getIdentity(), from);
    const btTransform end(btQuaternion::getIdentity(), from + dir * length);
    world.convexSweepTest(&sphere, start, end, callback, 0.0f);
    SortAndDedupe(out);
    return out;
}

// --- public API ---------------------------------------------------------------------------------

bool BulletPhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RayHit& hit, float maxDistance,
                                 std::uint32_t layerMask) const {
    m_impl->UpdateMoved();
    std::vector<RayHit> hits;
    // With all set to false there is at most one hit, the nearest. On a miss the caller's hit is
    // left untouched.
    m_impl->RayHits(origin, direction, maxDistance, layerMask, false, hits);
    if (hits.empty()) {
        return false;
    }
    hit = hits.front();
    return true;
}

std::vector<RayHit> BulletPhysicsWorld::RaycastHits(const Vec3& origin, const Vec3& direction,
                                                    float maxDistance, std::uint32_t layerMask) const {
    m_impl->UpdateMoved();
    std::vector<RayHit> hits;
    m_impl->RayHits(origin, direction, maxDistance, layerMask, true, hits);
    return hits;
}

bool BulletPhysicsWorld::SegmentCast(const Vec3& start, const Vec3& end, RayHit& hit,
                                     std::uint32_t layerMask) const {
    if (!math::IsFinite(start) || !math::IsFinite(end)) {
        return false;
    }
    // The direction need not be of unit length, as CastSetup normalizes it. If start and end
    // coincide, it is refused there and the cast reports no hit.
    return Raycast(start, end - start, hit, glm::length(end - start), layerMask);
}

std::vector<RayHit> BulletPhysicsWorld::SphereSweepHits(const Vec3& origin, float radius,
                                                        const Vec3& direction, float maxDistance,
                                                        std::uint32_t layerMask) const {
    m_impl->UpdateMoved();
    return m_impl->SphereHits(origin, radius, direction, maxDistance, layerMask);
}

std::vector<RayHit> BulletPhysicsWorld::SphereCastFiltered(const Vec3& origin, float radius,
                                                           const Vec3& direction, float maxDistance,
                                                           const CastFilter& filter) const {
    m_impl->UpdateMoved();
    return bulletsweep::SphereHits(*m_impl, origin, radius, direction, maxDistance, filter);
}
