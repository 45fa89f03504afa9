/*
 * Feeds pairEvents from two sources. CollectTriggers walks the broadphase's cached pairs, narrows
 * them by bounds, trigger flag and layers, and settles what is left with Touching; CollectContacts
 * reads the contact manifolds the dispatcher already holds. Touching picks an exact primitive test
 * when both colliders have one and otherwise runs Bullet's narrow phase on just those two shapes.
 * Both collectors report collider slots rather than Bullet objects, so one object pair can yield
 * several entries.
 */
#include "engine/physics/BulletPhysicsWorldImpl.h"

#include "platform/Log.h"

#include <algorithm>
#include <string>

using namespace bulletworld;

// Which trigger pairs overlap and which solid pairs touch in a step, as PairEvents takes them.

bool BulletPhysicsWorld::Impl::Touching(const ColliderRecord& a, const ColliderRecord& b) {
    const btTransform ta = ShapeWorld(a);
    const btTransform tb = ShapeWorld(b);
    if (a.primitive && b.primitive) {
        return PrimitiveOverlap::Overlap(WorldPrimitive(a, ta), WorldPrimitive(b, tb));
    }
    return BulletTouching(a, ta, b, tb);
}

// Asks Bullet for the closest points of two shapes outside the normal step. The wrappers pair each
// collider's own shape with the pose passed in, so a collider is tested alone even where its
// object carries other shapes.
bool BulletPhysicsWorld::Impl::BulletTouching(const ColliderRecord& a, const btTransform& ta,
                                              const ColliderRecord& b, const btTransform& tb) {
    // Keeps the smallest distance reported and stores no points. It starts at BT_LARGE_FLOAT, so a
    // run that reports nothing ends as not touching.
    struct Deepest final : public btManifoldResult {
        Deepest(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1)
            : btManifoldResult(w0, w1) {}
        void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
            deepest = std::min(deepest, depth);
        }
        btScalar deepest = BT_LARGE_FLOAT;
    };
    const btCollisionObject* oa = ObjectFor(a);
    const btCollisionObject* ob = ObjectFor(b);
    if (oa == nullptr || ob == nullptr) {
        return false;
    }
    btCollisionObjectWrapper wa(nullptr, a.shape.get(), oa, ta, -1, -1);
    btCollisionObjectWrapper wb(nullptr, b.shape.get(), ob, tb, -1, -1);
    btCollisionAlgorithm* algorithm =
        dispatcher.findAlgorithm(&wa, &wb, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
    if (algorithm == nullptr) {
        return false;
    }
    Deepest result(&wa, &wb);
    // Points further apart than this are of no interest, as only a distance of zero or less counts
    // as touching.
    result.m_closestPointDistanceThreshold = 0.0f;
    algorithm->processCollision(&wa, &wb, world.getDispatchInfo(), &result);
    // The algorithm was built in memory owned by the dispatcher, so it is destroyed by hand and
    // its block handed back; delete would be wrong here.
    algorithm->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(algorithm);
    return result.deepest <= 0.0f;
}

void BulletPhysicsWorld::Impl::CollectTriggers() {
    btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        const btBroadphaseProxy* p0 = pairs[i].m_pProxy0;
        const btBroadphaseProxy* p1 = pairs[i].m_pProxy1;
        // The broadphase keeps a pair while its grown bounds meet; the proxies' own bounds, kept
        // current for every placed object and enclosing all of its shapes, rule most of those out
        // before the exact tests.
        if (!TestAabbAgainstAabb2(p0->m_aabbMin, p0->m_aabbMax, p1->m_aabbMin, p1->m_aabbMax)) {
            continue;
        }
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        Side s0;
        Side s1;
        if (!DescribeObject(o0, s0) || !DescribeObject(o1, s1) || !(s0.trigger || s1.trigger)) {
            continue;
        }
        CollidersOf(o0, sideA);
        CollidersOf(o1, sideB);
        for (std::uint32_t a : sideA) {
            for (std::uint32_t b : sideB) {
                const ColliderRecord& ca = colliders[a];
                const ColliderRecord& cb = colliders[b];
                // The object test above passes if either object has a trigger; this repeats it per
                // collider, as an object may hold several.
                if (!(ca.settings.isSensor || cb.settings.isSensor) || !LayersMeet(ca, cb)) {
                    continue;
                }
                if (Touching(ca, cb)) {
                    pairEvents.AddOverlap(a, b);
                }
            }
        }
    }
}

void BulletPhysicsWorld::Impl::CollectContacts() {
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // Positive distance is a gap, negative is penetration. Points with a gap of up to
            // kContactOffset still count as contact.
            if (point.getDistance() > kContactOffset) {
                continue;
            }
            // The point's index says which part of the object was hit, which leads to the single
            // collider there.
            const std::uint32_t a = ColliderAt(o0, point.m_index0);
            const std::uint32_t b = ColliderAt(o1, point.m_index1);
            if (a == UINT32_MAX || b == UINT32_MAX || a == b || !LayersMeet(colliders[a], colliders[b])) {
                continue;
            }
            // The event's collider a is the lower slot; its normal points from b towards a, and
            // Bullet's normal on body 1 points towards body 0.
            const btVector3 normal = a < b ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
            PhysicsContactPoint contact;
            // Halfway between the two surfaces: points at heights 0 and 0.02 give 0.01.
            contact.point = ToGlm((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            contact.normal = ToGlm(normal);
            contact.separation = point.getDistance();
            pairEvents.AddContactPoint(a, b, contact);
        }
    }
}
