#pragma once

// The private state of BulletPhysicsWorld, shared by its source files (the world and its bodies, shapes,
// pair collection, queries) and by other files of this backend that work on the same Bullet world. Not
// for game code: it sees the Bullet headers.

#include "engine/physics/BulletPhysicsWorld.h"
#include "engine/physics/PairEvents.h"
#include "engine/physics/PrimitiveOverlap.h"
#include "platform/physics/PhysicsLayers.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace bulletworld {

inline constexpr float kMinDimension = 0.001f;
inline constexpr float kMinMass = 0.001f;
inline constexpr float kBoxMargin = 0.04f;
// Manifold points further apart than this are not touching yet; Bullet keeps points a little beyond
// contact so that resting contacts do not flicker.
inline constexpr float kContactOffset = 0.01f;

// What a Bullet collision object stands for, kept in its user indices.
inline constexpr int kObjectCollider = 1; // one collider of ours: static, of a kinematic body, or a trigger
inline constexpr int kObjectBody = 2; // the rigid body of a dynamic body; its compound children are colliders

// What kind of object a broadphase proxy belongs to, in its collision filter group, so that the pair
// filter turns away most pairs without reading any record: only a pair with a trigger or a dynamic body
// in it can be wanted. Every group is one bit of Bullet's own, so the queries' default filters pass them.
inline constexpr int kGroupSolid = btBroadphaseProxy::StaticFilter; // static, or of a kinematic body
inline constexpr int kGroupTrigger = btBroadphaseProxy::SensorTrigger;
inline constexpr int kGroupDynamic = btBroadphaseProxy::DefaultFilter;

inline btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
inline bool Finite(float v) {
    return std::isfinite(v);
}

} // namespace bulletworld

struct BulletPhysicsWorld::Impl {
    struct ColliderRecord {
        std::uint32_t generation = 0;
        bool alive = false;
        ColliderSettings settings;
        // Built from settings.shape and settings.scale; null when the shape takes part in nothing.
        std::unique_ptr<btCollisionShape> shape;
        std::vector<btScalar> meshVertices;
        std::vector<int> meshIndices;
        std::unique_ptr<btTriangleIndexVertexArray> meshArray;
        PrimitiveOverlap::Primitive localPrimitive;          // in the shape's own frame
        bool primitive = false;                              // localPrimitive is usable
        btTransform shapeLocal = btTransform::getIdentity(); // shape frame in the body (or world) frame
        std::unique_ptr<btRigidBody> object;                 // own collision object, if it has one
        int childIndex = -1;                                 // index in the body's compound otherwise
        bool warnedMeshOnDynamic = false;
    };

    struct BodyRecord {
        std::uint32_t generation = 0;
        bool alive = false;
        BodySettings settings;
        btTransform pose = btTransform::getIdentity();
        std::vector<std::uint32_t> colliders;      // attached collider slots, in attach order
        std::vector<std::uint32_t> childColliders; // compound child index -> collider slot
        std::unique_ptr<btRigidBody> rigid;        // dynamic bodies only
        std::unique_ptr<btCompoundShape> compound;
        std::uint32_t layerBits = 0; // union over the compound's children
        std::uint32_t collideMask = 0;
        btVector3 linear{0, 0, 0}; // velocities while the rigid body is being rebuilt
        btVector3 angular{0, 0, 0};
        bool moved = false; // placed since its bounds were last brought up to date (in movedBodies)
        // The colliders with an own object that follows the body (RefreshFollowers): their count, and
        // when there is one, the object and its frame in the body, so that placing the commonest body,
        // one with a single collider, reads no collider record.
        int followerCount = 0;
        btCollisionObject* soleFollower = nullptr;
        btTransform soleFollowerLocal = btTransform::getIdentity();
    };

    // Which colliders a collision object stands for, and the pair rules the broadphase applies.
    struct Side {
        bool trigger = false;
        bool hasBody = false;
        bool dynamic = false;
        std::uint32_t bodySlot = 0;
        std::uint32_t layerBits = 0;
        std::uint32_t collideMask = 0;
    };

    class PairFilter final : public btOverlapFilterCallback {
    public:
        explicit PairFilter(Impl& impl) : m_impl(impl) {}
        bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
            const int groups = proxy0->m_collisionFilterGroup | proxy1->m_collisionFilterGroup;
            if ((groups & (bulletworld::kGroupTrigger | bulletworld::kGroupDynamic)) == 0) {
                return false;
            }
            Side a;
            Side b;
            if (!m_impl.DescribeObject(static_cast<const btCollisionObject*>(proxy0->m_clientObject), a) ||
                !m_impl.DescribeObject(static_cast<const btCollisionObject*>(proxy1->m_clientObject), b)) {
                return false;
            }
            return Impl::PairWanted(a, b);
        }

    private:
        Impl& m_impl;
    };

    // Bullet generates contacts only for solid pairs with a dynamic body; trigger pairs are ours.
    class Dispatcher final : public btCollisionDispatcher {
    public:
        Dispatcher(btCollisionConfiguration* config, Impl& impl)
            : btCollisionDispatcher(config), m_impl(impl) {}
        bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override {
            Side a;
            Side b;
            if (!m_impl.DescribeObject(body0, a) || !m_impl.DescribeObject(body1, b) || a.trigger ||
                b.trigger || !(a.dynamic || b.dynamic)) {
                return false;
            }
            return btCollisionDispatcher::needsCollision(body0, body1);
        }

    private:
        Impl& m_impl;
    };

    // The Bullet world with the per-step passes over every object that this backend makes needless. The
    // backend keeps every object's bounds current itself: static and kinematic objects when they are
    // placed, dynamic bodies when placed and after each step. A kinematic object is always placed with
    // its interpolation pose equal to its pose, so the velocity Bullet would save for it is zero, which
    // is what it already holds. Without these passes a step costs only what moved.
    class World final : public btDiscreteDynamicsWorld {
    public:
        using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
        void updateAabbs() override {}

    protected:
        void saveKinematicState(btScalar) override {}
    };

    // Bullet fills pools of 4096 contact manifolds and pair algorithms up front (about 4 MB, every page
    // written); a level keeps a few hundred, and past its pool Bullet takes more from the heap.
    static btDefaultCollisionConstructionInfo SmallPools() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 512;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
        return info;
    }
    btDefaultCollisionConfiguration config{SmallPools()};
    Dispatcher dispatcher{&config, *this};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world{&dispatcher, &broadphase, &solver, &config};
    PairFilter pairFilter{*this};
    btEmptyShape emptyShape;
    btVector3 gravity{0.0f, -9.81f, 0.0f};
    std::array<std::uint32_t, PhysicsLayers::kCount> layerMatrix{};

    std::vector<ColliderRecord> colliders;
    std::vector<BodyRecord> bodies;
    std::vector<std::uint32_t> freeColliders;
    std::vector<std::uint32_t> freeBodies;
    std::vector<std::uint32_t> dynamicBodies; // slots, for the per-step drag and sync passes
    // Bodies placed since the last bounds pass, in the order they were first placed. Placing a body
    // sets its pose at once; its bounds and its colliders' objects follow in one pass before anything
    // reads the broadphase, so a body placed several times a step costs one update.
    std::vector<std::uint32_t> movedBodies;

    // Trigger overlaps and solid contacts, tick to tick, and the events they make.
    PairEvents pairEvents;
    // Scratch of a step, kept to avoid allocating every step.
    std::vector<std::uint32_t> sideA;
    std::vector<std::uint32_t> sideB;

    std::vector<PhysicsEvent> events;
    std::vector<PhysicsContactPoint> eventPoints;

    Impl();

    ~Impl();

    // --- handles --------------------------------------------------------------------------------

    ColliderRecord* Find(ColliderId id);
    const ColliderRecord* Find(ColliderId id) const { return const_cast<Impl*>(this)->Find(id); }
    BodyRecord* Find(BodyId id);
    const BodyRecord* Find(BodyId id) const { return const_cast<Impl*>(this)->Find(id); }
    std::uint32_t SlotOf(const ColliderRecord& c) const;
    std::uint32_t SlotOf(const BodyRecord& b) const { return static_cast<std::uint32_t>(&b - bodies.data()); }
    ColliderId IdOf(std::uint32_t slot) const { return {slot, colliders[slot].generation}; }
    BodyRecord* BodyOf(const ColliderRecord& c) { return Find(c.settings.body); }
    // Changes one on/off setting of a live collider; a real change forgets its pairs and places it again,
    // so that its contacts and overlaps start afresh under the new setting.
    void SetColliderFlag(ColliderId id, bool ColliderSettings::*flag, bool value);
    // The rigid body whose velocity is read, or nullptr (no such body, or one that does not move by forces).
    const btRigidBody* RigidOf(BodyId id) const;
    // The rigid body a velocity may be set on, or nullptr: as RigidOf, and a `velocity` that is not finite is
    // refused with one warning naming `what`.
    btRigidBody* VelocityTarget(BodyId id, const Vec3& velocity, const char* what);

    // --- rules ----------------------------------------------------------------------------------

    std::uint32_t CollideMaskOf(int layer) const { return layerMatrix[static_cast<std::size_t>(layer)]; }

    bool DescribeObject(const btCollisionObject* object, Side& side) const;

    static bool PairWanted(const Side& a, const Side& b);

    bool LayersMeet(const ColliderRecord& a, const ColliderRecord& b) const;

    // --- shapes ---------------------------------------------------------------------------------

    // Builds the Bullet shape and the exact primitive of a collider from its settings, repairing bad
    // sizes with a log line.
    void BuildShape(ColliderRecord& c);

    void UpdateShapeLocal(ColliderRecord& c, const Vec3& scaledCenter);

    void RefreshShapeLocal(ColliderRecord& c);

    // World transform of a collider's shape.
    btTransform ShapeWorld(const ColliderRecord& c) const;

    PrimitiveOverlap::Primitive WorldPrimitive(const ColliderRecord& c, const btTransform& t) const;

    // --- placement in the Bullet world ----------------------------------------------------------

    void RemoveOwnObject(ColliderRecord& c);

    void AddOwnObject(ColliderRecord& c, const btTransform& bodyPose, bool moving);

    // Rebuilds a collider's shape. The Bullet objects point at the old shape, so they go first.
    void Reshape(ColliderRecord& c);

    // Re-creates the Bullet side of a static collider, or of the whole body the collider belongs to.
    void Place(ColliderRecord& c);

    // Takes every Bullet object of a body out of the world, keeping its pose and velocities in the
    // record; a kinematic body keeps no velocity.
    void TearDown(BodyRecord& b);

    void Rebuild(BodyRecord& b);

    void ApplyBodySettings(BodyRecord& b);

    void ApplyGravity(BodyRecord& b);

    // Keeps the own objects of a body's colliders (all of a kinematic body's, the triggers of a dynamic
    // one) on the body.
    void SyncFollowers(BodyRecord& b);
    // Counts the own objects of a body's colliders again; after any of them is made, dropped or moved on
    // the body.
    void RefreshFollowers(BodyRecord& b);

    // Brings the bounds and the colliders' objects of every body in movedBodies up to date. Called
    // before a step, a query or a look at the Bullet world.
    void UpdateMoved();

    // Drops a collider's overlaps and contacts without reporting them.
    void ForgetPairs(std::uint32_t slot);

    void DetachFromBody(ColliderRecord& c);

    // --- stepping -------------------------------------------------------------------------------

    // The colliders a collision object stands for.
    void CollidersOf(const btCollisionObject* object, std::vector<std::uint32_t>& out) const;

    std::uint32_t ColliderAt(const btCollisionObject* object, int index) const;

    // Exact overlap of two colliders at their current poses.
    bool Touching(const ColliderRecord& a, const ColliderRecord& b);

    // Meshes go through Bullet's closest-point algorithms.
    bool BulletTouching(const ColliderRecord& a, const btTransform& ta, const ColliderRecord& b,
                        const btTransform& tb);

    const btCollisionObject* ObjectFor(const ColliderRecord& c) const;

    // The trigger pairs that touch at the poses after the step, into pairEvents.
    void CollectTriggers();
    // The touching points of Bullet's contact manifolds, into pairEvents.
    void CollectContacts();

    // Drag, the simulation, bounds and pairs brought up to date, then the step's events.
    void Step(float dt);

    void RefreshDynamicList();

    // --- queries --------------------------------------------------------------------------------

    // How far an unlimited cast needs to reach to leave everything in the world behind.
    float Reach(const btVector3& origin) const;

    bool CastSetup(const Vec3& origin, const Vec3& direction, float maxDistance, btVector3& from,
                   btVector3& dir, float& length) const;

    bool QuerySees(std::uint32_t slot, std::uint32_t layerMask) const;

    bool ObjectMaybeSeen(const btCollisionObject* object, std::uint32_t layerMask) const;

    RayHit MakeHit(std::uint32_t slot, const btVector3& point, const btVector3& normal, float distance) const;

    void RayHits(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t layerMask,
                 bool all, std::vector<RayHit>& out) const;

    // One hit per collider (a mesh reports a hit per triangle), nearest first.
    static void SortAndDedupe(std::vector<RayHit>& hits);

    std::vector<RayHit> SphereHits(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                                   std::uint32_t layerMask) const;
};
